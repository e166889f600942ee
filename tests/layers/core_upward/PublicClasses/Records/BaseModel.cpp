#include "PublicClasses/State/Session.h"

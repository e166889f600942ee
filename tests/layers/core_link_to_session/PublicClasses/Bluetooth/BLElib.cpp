#include "PublicClasses/State/AppScreens.h"

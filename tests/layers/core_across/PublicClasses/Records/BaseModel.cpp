#include "PublicClasses/Backend/RequestManager.h"

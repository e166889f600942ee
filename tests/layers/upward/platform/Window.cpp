#include "PublicClasses/Screens/MainScreen.h"

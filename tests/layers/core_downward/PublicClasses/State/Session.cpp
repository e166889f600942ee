#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Backend/RequestManager.h"

#include "PublicClasses/Bluetooth/BLEModel.h"

#pragma once
#include "PublicClasses/Records/BaseModel.h"

#pragma once
#include "PublicClasses/Constants/PublicConstants.h"

#pragma once
#include "PublicClasses/Store/CoreDataManager.h"

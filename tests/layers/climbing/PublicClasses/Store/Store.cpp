#include "../Widgets/Bar.h"

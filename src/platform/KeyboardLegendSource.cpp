#include "KeyboardLegendSource.h"

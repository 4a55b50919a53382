#include "KroZHS2009Flag.h"

bool KroZHS2009Flag::ms_bHS2009 = true;

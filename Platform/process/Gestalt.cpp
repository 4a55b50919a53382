#include "Gestalt.h"

OSErr Gestalt(OSType, SInt32*)
{
    return gestaltUndefSelectorErr;
}

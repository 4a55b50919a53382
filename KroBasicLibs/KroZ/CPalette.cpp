#include "CPalette.h"

bool CPalette::CreatePalette(tagLOGPALETTE*)
{
    return false;
}

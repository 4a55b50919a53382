#include "BlockMoveData2.h"

#include <cstring>

void BlockMoveData2(const void* source, void* destination, int count)
{
    if (count > 0)
        std::memmove(destination, source, size_t(count));
}

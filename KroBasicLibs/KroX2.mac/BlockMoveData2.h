#pragma once
// Copies count bytes from source to destination; overlapping ranges are copied as if through a
// buffer, and a count of 0 or less copies nothing.
void BlockMoveData2(const void* source, void* destination, int count);

#include "KroYTccbFileIO.h"

KroYTccbFileIO::KroYTccbFileIO() = default;

KroYTccbFileIO::~KroYTccbFileIO() = default;

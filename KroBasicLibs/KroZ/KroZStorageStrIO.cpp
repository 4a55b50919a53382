#include "KroZStorageStrIO.h"

#include <string>

#include "KroZNoThrowAlloc.h"
#include "KroZString.h"

namespace {

bool EndsLine(int32_t c) { return c == 0 || c == '\n' || c == '\r'; }

}  // namespace

KroZStorageStrIO::KroZStorageStrIO(KroZStorage* pStorage, int32_t sizeKiB, unsigned char bAutoDelete)
    : KroZStorageCache(pStorage, sizeKiB, bAutoDelete != 0)
{
}

int32_t KroZStorageStrIO::GetString(KroZString& text)
{
    int32_t c = GetC();
    while (c >= 0 && EndsLine(c)) {
        c = GetC();
    }
    if (c < 0) {
        return 0;
    }
    const bool bFitted = KroZTryAllocate([&] {
        std::string line;
        line.reserve(ms_nBufAllocLength);
        while (c >= 0 && !EndsLine(c)) {
            line += static_cast<char>(c);
            c = GetC();
        }
        text = line.c_str();
    });
    return bFitted ? 1 : 0;
}

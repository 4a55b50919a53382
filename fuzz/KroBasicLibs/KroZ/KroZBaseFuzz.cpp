// The number-list, rectangle and point parsers of the engine base and its hexadecimal reader, on
// texts from outside (settings, command lines). The first byte sets the list capacity given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "KroZBase.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    const int max = input.TakeByte() % 40;
    const std::string text = input.Text();
    char const* p = text.c_str();

    // Each parser stores at most max values, into arrays of exactly that size.
    std::vector<double> doubles(static_cast<size_t>(max));
    std::vector<int> ints(static_cast<size_t>(max));
    std::vector<unsigned int> words(static_cast<size_t>(max));
    const int stored[] = {
        KroZBase::Str2FLT64Array(p, doubles.data(), max),
        KroZBase::Str2INT32SArray(p, ints.data(), max),
        KroZBase::Str2INT32UArray(p, words.data(), max),
        KroZBase::Str2INT32SArraySpaceTab(p, ints.data(), max),
        KroZBase::Str2IntArray(p, ints.data(), max),
    };
    for (int count : stored) {
        if (count < 0 || count > max)
            std::abort();
    }
    KroZListTemplate<int> list;
    KroZBase::Str2INT32SList(p, &list);
    const _KROZRECT fallback{1, 2, 3, 4};
    KroZBase::Str2Rect(p, &fallback);
    KroZBase::Str2Rect(p, nullptr);
    const _KROZPOINT origin{5, 6};
    KroZBase::Str2Point(p, &origin);
    unsigned int value = 0;
    KroZBase::StrHex2INT32U(&value, p, max);
    return 0;
}

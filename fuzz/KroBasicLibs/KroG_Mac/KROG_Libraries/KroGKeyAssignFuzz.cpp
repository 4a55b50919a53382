// Arbitrary bytes as the two key-assignment texts (split at the first newline). Reading must
// store only codes 0-999, and what an assignment writes must read back into one that writes the
// same texts (a key held by several functions is written once, for the highest).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KroGKeyAssign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    KroZString assigned(text.substr(0, cut).c_str());
    KroZString deleted(cut == std::string::npos ? "" : text.substr(cut + 1).c_str());

    KroGKeyAssign assign;
    assign.Read(assigned, deleted);
    for (int k = 0; k < KroGEnvironmentBase::FUNCTION_KEY_NUM; ++k) {
        const int function = assign.GetDelKeys(static_cast<KroGEnvironmentBase::FUNCTION_KEY>(k));
        if (function < -1 || function >= KroGEnvironmentBase::FUNCTION_NUM)
            std::abort();
    }

    KroZString a;
    KroZString d;
    if (assign.Write(a, d) != 0)
        return 0;
    KroGKeyAssign back;
    if (back.Read(a, d) != 0)
        std::abort();
    KroZString a2;
    KroZString d2;
    back.Write(a2, d2);
    if (!(a2 == a) || !(d2 == d))
        std::abort();
    return 0;
}

#include "KroZDivU.h"

#include "KroZDebug.h"

#include <cstdlib>

namespace {

uint32_t Random32()
{
    return (static_cast<uint32_t>(std::rand()) << 16) ^ static_cast<uint32_t>(std::rand());
}

} // namespace

bool KroZDivU::TestCode(int64_t randomPairs)
{
    KroZDebug::TraceR("KroZDivU::TestCode() : Check INT16U Space ... ");
    for (uint32_t d = 1; d < 65536; ++d) {
        const KroZDivU div(d);
        for (uint32_t n = 0; n < 65536; ++n)
            if (div.Div(n) != n / d) {
                KroZDebug::TraceR("failed. %d/%d=%d Div()=%d ", n, d, n / d, div.Div(n));
                KroZDebug::TraceR("NG.\n");
                return false;
            }
    }
    KroZDebug::TraceR("OK.\n");

    KroZDebug::TraceR("KroZDivU::TestCode() : Check Random ... ");
    int cntEqual = 0, cntPlus1 = 0;
    for (int64_t i = 0; i < randomPairs; ++i) {
        const uint32_t d = Random32();
        const uint32_t n = Random32();
        if (d == 0)
            continue;
        const uint32_t q = KroZDivU(d).Div(n);
        const uint32_t exact = n / d;
        const bool mayBeOver = static_cast<uint64_t>(n) * (d - 1) >= (uint64_t(1) << 32);
        if (q == exact) {
            ++cntEqual;
        } else if (q == exact + 1 && mayBeOver) {
            ++cntPlus1;
        } else {
            KroZDebug::TraceR("NG. (cntEqual=%d cntPlus1=%d)\n", cntEqual, cntPlus1);
            return false;
        }
    }
    KroZDebug::TraceR("OK. (cntEqual=%d cntPlus1=%d)\n", cntEqual, cntPlus1);
    return true;
}

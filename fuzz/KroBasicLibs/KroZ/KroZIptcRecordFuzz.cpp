// An IPTC-IIM record as it lies in a Photoshop IPTC resource block: parsed, copied, written back
// and parsed again, which must give the same data sets.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "KroZIptcRecord.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    KroZIptcRecord record;
    if (record.ReadFromMemory(data, static_cast<int32_t>(size)) != 0)
        return 0;
    std::unique_ptr<KroZIptcRecord> copy(record.Dup());

    const int32_t total = record.TotalLength();
    if (total <= 0)
        return 0;
    std::vector<uint8_t> written(static_cast<size_t>(total));
    if (record.WriteToMemory(written.data(), total) != 0)
        std::abort();
    KroZIptcRecord again;
    if (again.ReadFromMemory(written.data(), total) != 0 || again.GetIPTCCount() != record.GetIPTCCount())
        std::abort();
    for (int32_t i = 0; i < record.GetIPTCCount(); ++i) {
        KroZIptcElem const* a = record.NthTag(i);
        KroZIptcElem const* b = again.NthTag(i);
        if (a->m_nRecord != b->m_nRecord || a->m_nDataSet != b->m_nDataSet || a->m_nLength != b->m_nLength)
            std::abort();
    }
    return 0;
}

// The scan-result reader, with and without taking the measurements as targets, over a chart of
// a few patches; whatever reads is written, and that text must read back and write unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "KroZColorChart.h"
#include "KroZStorageMemory.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t options = input.TakeByte();
    KroZColorChart chart;
    KroZColorPatch patches[3] = {};
    chart.SetColorPatchs(patches, 1 + options % 3);
    KroZStorageMemBrowse source(input.Data(), static_cast<uint32_t>(input.Size()));
    if (chart.ReadScanResult(&source, (options >> 2) & 1) != 0 || chart.m_Scans.empty())
        return 0;
    KroZStorageMemoryWrite out;
    if (chart.WriteScanResult(&out) != 0)
        std::abort();
    out.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    KroZColorChart back;
    KroZStorageMemoryWrite again;
    if (back.ReadScanResult(&out, 0) != 0 || back.WriteScanResult(&again) != 0 ||
        again.GetLength() != out.GetLength() ||
        std::memcmp(again.GetPointer(), out.GetPointer(), size_t(out.GetLength())) != 0)
        std::abort();
    return 0;
}

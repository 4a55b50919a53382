// A Photoshop document's leading sections as the PSD reader walks them: header, colour-mode data,
// image resources, then the layer-and-mask section and the layer-information head inside it.
#include <cstdint>
#include <vector>

#include "KroZEndian.h"
#include "KroZIptcRecord.h"
#include "KroZPSFileHead.h"
#include "KroZPSImageResource.h"
#include "KroZStorageMemory.h"

namespace {

// The big-endian section length at the marker; false when fewer than four bytes remain.
bool ReadLength(KroZStorage& storage, int32_t* pLength)
{
    uint8_t bytes[4];
    int32_t count = 4;
    if (storage.Read(bytes, count) != 0 || count != 4)
        return false;
    *pLength = static_cast<int32_t>(KroZEndianBig::GetDWORD(bytes));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    KroZPSFileHead head;
    if (head.Read(&storage) != 0)
        return 0;
    (void)(head.ImageWidth() + head.ImageHeight() + head.NumberOfChannel() + head.Depth() + head.ColorMode());

    int32_t length = 0;
    if (!ReadLength(storage, &length) || KroZPSColorModeData().Read(&storage, length) != 0)
        return 0;
    if (!ReadLength(storage, &length))
        return 0;
    KroZPSImageResource resources;
    if (length > 0 && resources.Read(&storage, length) == 0) {
        delete resources.GetIptcRecord();
    }
    if (!ReadLength(storage, &length))
        return 0;
    const int32_t at = storage.GetMarker();
    if (KroZPSLayerMaskInformation().Read(&storage, length) != 0 || length <= 0)
        return 0;
    // The layer-information head is parsed from a copy of the section's own bytes.
    std::vector<uint8_t> section(static_cast<size_t>(length));
    storage.SetMarker(at, KroZStorage::EStorageFrom_Begin);
    int32_t count = length;
    if (storage.Read(section.data(), count) == 0 && count == length)
        KroZPSLayerInfo().Read(section.data(), length);
    return 0;
}

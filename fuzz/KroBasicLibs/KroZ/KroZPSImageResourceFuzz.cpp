// The "8BIM" blocks of a PSD image-resource section or of a JPEG APP13 segment (the input may
// start with the segment's "Photoshop 3.0" signature): parsed, written back and parsed again, and
// the IPTC record among them taken out and put back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "KroZIptcRecord.h"
#include "KroZPSImageResource.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    size_t skip = 0;
    if (size >= size_t(KroZPSImageResource::kJpegSignatureBytes) &&
        std::memcmp(data, KroZPSImageResource::kJpegSignature, KroZPSImageResource::kJpegSignatureBytes) == 0)
        skip = KroZPSImageResource::kJpegSignatureBytes;
    if (size - skip > INT32_MAX)
        return 0;
    KroZPSImageResource resources;
    if (resources.ReadFromMemory(data + skip, static_cast<int32_t>(size - skip)) != 0)
        return 0;

    // What was written back parses into as many blocks.
    KroZBuffer<uint8_t> written;
    if (resources.WriteToMemory(&written) == 0) {
        KroZPSImageResource again;
        if (again.ReadFromMemory(written.GetBuffer(), resources.TotalLength()) != 0 ||
            again.GetSize() != resources.GetSize())
            std::abort();
    }
    KroZBuffer<uint8_t> jpeg;
    resources.WriteToMemoryJpeg(&jpeg);

    std::unique_ptr<KroZIptcRecord> record(resources.GetIptcRecord());
    resources.SetIptcRecord(record.get());
    return 0;
}

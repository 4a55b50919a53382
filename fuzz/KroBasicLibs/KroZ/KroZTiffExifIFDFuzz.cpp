// A TIFF block: the directory at the header's offset (or at 0 without a header) read strictly and
// leniently, every tag dumped, then written and read back.

#include "KroZStorageMemory.h"
#include "KroZString.h"
#include "KroZTiffExifIFD.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    uint8_t bBig = size > 0 && (data[0] & 1) != 0;
    uint32_t start = 0;
    if (size >= 8 && (data[0] == 'I' || data[0] == 'M') && data[1] == data[0]) {
        bBig = data[0] == 'M';
        start = KroZTiffExifBasicFunctions::Cnv_LongToINT32U(data + 4, bBig);
    }
    if (start >= size) {
        start = 0;
    }
    for (uint8_t lenient : {uint8_t{0}, uint8_t{1}}) {
        KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
        storage.SetMarker(static_cast<int32_t>(start), KroZStorage::EStorageFrom_Begin);
        KroZTiffExifIFD ifd;
        ifd.m_nMaxBindBytes = lenient != 0 ? INT_MAX : 4096;
        ifd.Read(&storage, bBig, 0, lenient, 0, 1, INT_MAX);
        int length = 0;
        ifd.GetValidDataLangth(&length);
        for (int i = 0; i < ifd.m_nTagCount; ++i) {
            KroZTiffExifTag tag;
            ifd.GetTag(&tag, i);
            KroZString line;
            tag.FormatStr(&line, nullptr);
            double value = 0;
            tag.GetSingleValue(&value, 0);
        }
        KroZBuffer<unsigned char> written;
        if (ifd.Write(&written, bBig, 0, 1, 0) == 0) {
            KroZStorageMemBrowse again(written.GetBuffer(), static_cast<uint32_t>(written.GetCount()));
            KroZTiffExifIFD back;
            back.Read(&again, bBig, 0, 0, 0, 1, INT_MAX);
        }
    }
    return 0;
}

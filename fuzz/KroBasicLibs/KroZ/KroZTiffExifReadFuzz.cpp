// A JPEG stream or TIFF structure read into a document, plain and with the thumbnail loaded, then
// the directory getters over what was read; the same bytes through the validity test and the light
// chain reader.

#include "KroZStorageMemory.h"
#include "KroZTiffExif.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    for (uint8_t customize : {uint8_t{0}, uint8_t{1}}) {
        KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
        KroZTiffExif doc;
        doc.SetCustomize(customize);
        doc.Read(&storage);
        for (int n = 0; n < doc.GetIFDCount(); ++n) {
            KroZBuffer<unsigned int> strips;
            doc.GetStripOffsets(&strips, n);
            doc.GetImageWidth(n);
            doc.GetOrientation(n);
        }
        KroZBuffer<unsigned char> thumbnail;
        int width = 0;
        int height = 0;
        doc.GetIFD1UncompressedImage(&thumbnail, &width, &height);
        doc.GetIFD1JpegImage(&thumbnail);
        doc.GetExif_AvTvSvBvEv(nullptr, nullptr, nullptr, nullptr, nullptr);
        doc.GetExif_ExposureTime();
        doc.GetExif_FNumber();
        doc.JudgeColorSpace();
        doc.GetExifFlash(nullptr, nullptr, nullptr);
        doc.GetExifVersion();
        doc.GetIOIndex();
        KroZBuffer<unsigned char> note;
        doc.GetExifMakerNote(&note, nullptr);
        int mean = 0;
        doc.AnalizeImageY(&mean, {0, 0, 64, 64});
    }
    for (uint8_t exif : {uint8_t{0}, uint8_t{1}}) {
        KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
        KroZTiffExif doc;
        doc.Read4IFDCheck(&storage, exif, exif);
        int length = 0;
        doc.GetValidDataLangth(&length);
    }
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    KroZTiffExif doc;
    int length = 0;
    if (doc.IsValidTIFF(&storage, &length) == 0 && (length < 1 || static_cast<size_t>(length) > size)) {
        std::abort();
    }
    return 0;
}

#include "PngTestSupport.h"

#include <cstdio>
#include <png.h>

Png ReadPng(const std::string& path)
{
    Png out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        out.width = static_cast<int>(png_get_image_width(png, info));
        out.height = static_cast<int>(png_get_image_height(png, info));
        out.pixelBytes = png_get_channels(png, info) * png_get_bit_depth(png, info) / 8;
        png_bytepp rows = png_get_rows(png, info);
        const size_t rowBytes = static_cast<size_t>(out.width) * out.pixelBytes;
        for (int y = 0; y < out.height; ++y)
            out.bytes.insert(out.bytes.end(), rows[y], rows[y] + rowBytes);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

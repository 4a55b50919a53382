#include "PinnedFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>

#include "FontMaps.h"
#include "PlatformFileTempTree.h"

namespace {

constexpr char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

struct Face {
    explicit Face(const std::string& file)
    {
        if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, DejaVuFontPath(file).c_str(), 0, &face) != 0)
            face = nullptr;
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

} // namespace

std::string DejaVuFontPath(const std::string& file)
{
    return std::string(kDejaVuFolder) + "/" + file;
}

void PinDejaVuFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static PlatformFileTempTree tree;
        tree.MakeFolder("cache");
        tree.WriteFile("fonts.conf", std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>") + kDejaVuFolder +
                                         "</dir>\n  <cachedir>" + tree.Path("cache") +
                                         "</cachedir>\n"
                                         "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family>"
                                         "</prefer></alias>\n</fontconfig>\n");
        ASSERT_TRUE(CoreTextLoadFontConfiguration(tree.Path("fonts.conf").c_str()));
    });
}

FaceMetrics ReadFaceMetrics(const std::string& file, double size)
{
    Face f(file);
    FaceMetrics m;
    EXPECT_NE(f.face, nullptr) << file;
    if (!f.face)
        return m;
    const double scale = size / f.face->units_per_EM;
    m.ascender = f.face->ascender * scale;
    m.descender = f.face->descender * scale;
    m.bboxXMin = f.face->bbox.xMin * scale;
    m.bboxYMin = f.face->bbox.yMin * scale;
    m.bboxXMax = f.face->bbox.xMax * scale;
    m.bboxYMax = f.face->bbox.yMax * scale;
    return m;
}

double SumOfAdvances(const std::string& file, const std::u32string& text, double size)
{
    Face f(file);
    EXPECT_NE(f.face, nullptr) << file;
    if (!f.face)
        return 0.0;
    double sum = 0.0;
    for (char32_t c : text) {
        EXPECT_EQ(FT_Load_Char(f.face, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        sum += f.face->glyph->advance.x;
    }
    return sum * size / f.face->units_per_EM;
}

// fontconfig 2.14 loses a few hundred bytes parsing the system's configuration files, which pango
// loads once per process; the leak checker of the sanitizer builds is told to expect it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The text stack (glib's slice allocator, cairo's and pango's caches, fontconfig, FreeType,
// HarfBuzz) synchronises with atomics the thread checker cannot see in libraries built without
// it; what it reports inside them is not ours to judge. Races in our own code stay reported.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libcairo.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangocairo-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libfontconfig.so\n"
           "race:libfreetype.so\n"
           "race:libharfbuzz.so\n"
           "race:libpixman-1.so\n";
}

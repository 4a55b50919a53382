// A path set from text, plain and in the serialised record form, then written in both forms and
// read back, and taken apart as its users do. The first byte picks the display width. Only
// lookups reach the file system: nothing is created, renamed or opened.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "KroYPathSpecA.h"

namespace {

void Use(KroYPathSpecA const& path, int width)
{
    path.IsValid();
    path.GetDisplayString(width);
    path.GetDisplayString(-1);
    path.GetFullpathString();
    path.getDirectoryStr();
    path.GetFileName();
    path.GetBaseName(1);
    path.GetKindString();
    path.GetCacheManKey();
    path.GetAttribute();
    path.CompareBaseName(path);
    for (unsigned char serialized = 0; serialized < 2; ++serialized) {
        KroZString text;
        if (path.Write(&text, serialized) != 0)
            continue;
        KroYPathSpecA again;
        again.Read(text, serialized);
        (void)(again == path);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    const int width = input.TakeByte();
    const std::string text = input.Text();
    for (unsigned char serialized = 0; serialized < 2; ++serialized) {
        KroYPathSpecA path;
        if (path.Read(text.c_str(), serialized) == 0)
            Use(path, width);
    }
    KroYPathSpecA named;
    named.Set("/tmp/");
    named.SetFileName(text.c_str());
    named.SetKindString(text.c_str());
    Use(named, width);
    return 0;
}

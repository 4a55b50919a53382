// Path text set from outside (settings, drops, command lines) in each code page a path object can
// latch: set in every form, turned into a system string and back, compared and displayed. The
// first byte picks the code page.
#include <cstdint>
#include <string>

#include "CFBase.h"
#include "FuzzInput.h"
#include "KroYPathSpecString.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    static const int kCodePages[] = {65001, -1, 932};
    KroYPathSpecUnicode::ms_DefaultCodePage = kCodePages[input.TakeByte() % 3];
    const std::string text = input.Text();
    char const* p = text.c_str();

    KroYPathSpecString path;
    path.SetString(p);
    path.SetStringWithSlush(p);
    KroYPathSpecString raw;
    raw.SetStringNoConvertSlash(p);
    (void)(path == raw);
    KroZString shiftJis(p, 0x7FFFFFFF, KroZStringTypeDefine::CODEPAGE_SHIFT_JIS);
    KroYPathSpecString labelled;
    labelled.SetString(shiftJis);

    for (KroYPathSpecString* one : {&path, &raw, &labelled}) {
        one->IsValid();
        one->GetDisplayString(20);
        KroZString written;
        one->Write(&written);
        if (CFStringRef made = one->CreateFromMBSCString())
            CFRelease(made);
        one->GetStringRef(1);
        KroYPathSpecString copy(*one);
        (void)(copy != *one);
        // Only the system string is left: the text comes back from it.
        KroYPathSpecString fromString;
        fromString.SetStringRef(one->GetStringRef(0));
        fromString.GetString();
    }
    ConvAscii2Hex4PathSpec(p);
    KroYPathSpecUnicode::ms_DefaultCodePage = 65001;
    return 0;
}

// One ICC profile as it arrives embedded in an image: opened for reading, every tag made into its
// element and exercised with its dumps, the description read in two code pages, and both
// recognitions run. Every tag's bytes must lie inside the profile.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "KroZcmsElement.h"
#include "KroZcmsElementExercise.h"
#include "KroZcmsProfile.h"
#include "KroZcmsProfileData.h"
#include "KroZcmsProfileHead.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    KroZcmsProfileData const bytes(data, static_cast<int>(size));
    KroZcmsProfile profile(bytes);
    if (profile.Open(KroZcmsProfile::kModeRead) != 0)
        return 0;
    KroZcmsProfileData const* held = static_cast<KroZcmsProfile const&>(profile).ProfileData();
    uint8_t const* begin = held->Bytes();
    uint8_t const* end = begin + held->Length();
    if (profile.GetHeader() == nullptr)
        std::abort();
    for (unsigned i = 0; i < profile.CountElement(); ++i) {
        uint8_t const* tag = profile.dataAddressFor(i);
        if (tag < begin || tag + profile.dataLengthFor(i) > end)
            std::abort();
        unsigned length = 0;
        std::unique_ptr<uint8_t[]> copy(profile.GetNthElementData(static_cast<int>(i), length));
        if (copy != nullptr && std::memcmp(copy.get(), tag, length) != 0)
            std::abort();
        KroZcmsProfile::ElementHolder holder;
        if (profile.GetNthElement(static_cast<int>(i), holder) == 0)
            KroZcmsExerciseElement(*holder.Get());
        KroZString text;
        profile.ReadTagString(profile.GetElementTagSignature(i), text);
    }
    for (auto codePage : {KroZStringTypeDefine::CODEPAGE_UTF8, KroZStringTypeDefine::CODEPAGE_UNISHIFTJIS}) {
        KroZString::ms_DefaultCodePage = codePage;
        KroZString const description = profile.GetProfileDescription();
        (void)description.GetLength();
    }
    (void)profile.Is_sRGB();
    (void)profile.Is_AdobeRGB();
    profile.Close();
    return 0;
}

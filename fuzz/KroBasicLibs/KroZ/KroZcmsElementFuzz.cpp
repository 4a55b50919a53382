// One ICC tag as the profile reader hands it to the element factory: attached, every accessor and
// dump run, written back (which must give the tag's bytes unchanged) and, for a text description,
// rebuilt through its setters.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "KroZcmsElementExercise.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    auto* block = new uint8_t[size == 0 ? 1 : size];
    if (size != 0)
        std::memcpy(block, data, size);
    bool taken = false;
    std::unique_ptr<KroZcmsProfile::KroZcmsElement> element(
        KroZcmsProfile::KroZcmsElement::Attach(block, static_cast<uint32_t>(size), &taken));
    if (!taken)
        delete[] block;
    if (element == nullptr)
        return 0;
    if (taken != element->Holds(block))
        std::abort();
    KroZcmsExerciseElement(*element);

    std::vector<uint8_t> written(element->GetSize());
    if (!element->WriteNativeData(written.data(), element->GetSize()))
        std::abort();
    if (taken && (written.size() != size || std::memcmp(written.data(), data, size) != 0))
        std::abort();

    if (auto* desc = dynamic_cast<KroZcmsProfile::KroZcmsElementTxtDesc*>(element.get())) {
        uint16_t const unicode[] = {'i', 'c', 'c', 0};
        desc->SetDesc("description");
        desc->SetScript("script");
        desc->SetUniCode(unicode, 0);
        KroZcmsExerciseElement(*element);
        std::vector<uint8_t> rebuilt(element->GetSize());
        if (!element->WriteNativeData(rebuilt.data(), element->GetSize()))
            std::abort();
        bool again = false;
        uint8_t* copy = new uint8_t[rebuilt.size()];
        std::memcpy(copy, rebuilt.data(), rebuilt.size());
        std::unique_ptr<KroZcmsProfile::KroZcmsElement> back(
            KroZcmsProfile::KroZcmsElement::Attach(copy, static_cast<uint32_t>(rebuilt.size()), &again));
        if (!again)
            delete[] copy;
        auto* reread = dynamic_cast<KroZcmsProfile::KroZcmsElementTxtDesc*>(back.get());
        if (reread == nullptr || reread->ReferDesc() == nullptr || std::strcmp(reread->ReferDesc(), "description") != 0)
            std::abort();
    }
    return 0;
}

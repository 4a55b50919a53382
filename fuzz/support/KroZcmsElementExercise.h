#pragma once
// Runs every accessor and dump of an ICC tag element, whatever its class, so that a read outside
// its block shows under the sanitizers. Shared by the element fuzz target and the corrupt-input
// tests. Answers a sum of what was read, so nothing is optimised away.

#include <cstdint>
#include <cstring>
#include <memory>

#include "KroZcmsElement.h"
#include "KroZcmsElementCrdInfo.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementDateTime.h"
#include "KroZcmsElementFixed16Array.h"
#include "KroZcmsElementLut.h"
#include "KroZcmsElementMeasurement.h"
#include "KroZcmsElementMultiUnicode.h"
#include "KroZcmsElementNamedColor2.h"
#include "KroZcmsElementProfileSequenceDesc.h"
#include "KroZcmsElementScreening.h"
#include "KroZcmsElementSignature.h"
#include "KroZcmsElementText.h"
#include "KroZcmsElementTxtDesc.h"
#include "KroZcmsElementUIArray.h"
#include "KroZcmsElementUcrBg.h"
#include "KroZcmsElementView.h"
#include "KroZcmsElementXYZ.h"
#include "KroZcmsValueGamma.h"

namespace KroZcmsElementExerciseDetail {

inline uint64_t TextSum(char const* text)
{
    return text != nullptr ? std::strlen(text) + 1 : 0;
}

inline uint64_t UnitsSum(uint16_t* units)
{
    std::unique_ptr<uint16_t[]> owned(units);
    uint64_t sum = 0;
    for (uint16_t const* p = units; p != nullptr && *p != 0; ++p)
        sum += *p;
    return sum;
}

inline uint64_t DescriptionSum(KroZcmsValueTextDescription const* text)
{
    if (text == nullptr)
        return 0;
    return text->GetCount() + TextSum(text->ReferDesc()) + text->GetUCLangCode() + UnitsSum(text->GetUniCode()) +
           text->GetScCode() + text->GetScCount() + TextSum(text->ReferScript()) + text->TotalBytes();
}

// Indices worth probing for a count read from the data: the ends and a few beyond.
template <class Visit>
void Probe(uint64_t count, Visit&& visit)
{
    uint64_t const limit = count < 64 ? count : 64;
    for (uint64_t i = 0; i < limit; ++i)
        visit(static_cast<uint32_t>(i));
    for (uint64_t i : {count - 1, count, count + 1, uint64_t{0x7FFFFFFF}, uint64_t{0xFFFFFFFF}})
        visit(static_cast<uint32_t>(i));
}

} // namespace KroZcmsElementExerciseDetail

inline uint64_t KroZcmsExerciseElement(KroZcmsProfile::KroZcmsElement& element)
{
    using namespace KroZcmsElementExerciseDetail;
    using P = KroZcmsProfile;
    uint64_t sum = element.TagType() + element.GetSize() + element.IsValidData();
    {
        KroZString text("x");
        element.DumpTo(text);
        sum += static_cast<uint64_t>(text.GetLength());
        element.DumpDetail(text);
        sum += static_cast<uint64_t>(text.GetLength());
    }
    if (auto* e = dynamic_cast<P::KroZcmsElementCurve*>(&element)) {
        Probe(e->m_nCount, [&](uint32_t i) { sum += e->Get(i); });
        sum += static_cast<uint64_t>(e->GetGammaValue());
        std::unique_ptr<KroZcmsValueGamma> table(e->GetGammaTbl(256));
        sum += table != nullptr ? table->GetCount() : 0;
    } else if (auto* e = dynamic_cast<P::KroZcmsElementFixed16Array*>(&element)) {
        Probe(e->GetNum(), [&](uint32_t i) { sum += static_cast<uint64_t>(e->Get(i) != 0.0) + (e->ptr(i) != nullptr); });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementUI8Array*>(&element)) {
        Probe(e->GetNum(), [&](uint32_t i) { sum += e->Get(i); });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementUI16Array*>(&element)) {
        Probe(e->GetNum(), [&](uint32_t i) { sum += e->Get(i); });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementUI32Array*>(&element)) {
        Probe(e->GetNum(), [&](uint32_t i) { sum += e->Get(i); });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementLut*>(&element)) {
        sum += e->InputChannel() + e->OutputChannel() + e->ClutNum() + e->InputEntry() + e->OutputEntry();
        double matrix[9];
        e->e_matrix(matrix);
        sum += static_cast<uint64_t>(matrix[0] != 0.0) + static_cast<uint64_t>(e->e(3, 3));
        Probe(e->InputChannel(), [&](uint32_t c) {
            Probe(e->InputEntry(), [&](uint32_t i) { sum += e->InputTableOf(c, i); });
        });
        Probe(e->OutputChannel(), [&](uint32_t c) {
            Probe(e->OutputEntry(), [&](uint32_t i) { sum += e->OutputTableOf(c, i); });
        });
        Probe(e->ClutNum(), [&](uint32_t g) {
            Probe(e->OutputChannel(), [&](uint32_t d) { sum += e->CLUTof(g, g, g, d) + e->CLUTof(0, g, 1, d); });
        });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementTxtDesc*>(&element)) {
        sum += DescriptionSum(e);
    } else if (auto* e = dynamic_cast<P::KroZcmsElementProfileSequenceDesc*>(&element)) {
        sum += e->getCount();
        Probe(e->GetCount(), [&](uint32_t i) {
            KroZcmsValueDescStruct const* desc = e->GetDesc(i);
            if (desc != nullptr)
                sum += desc->MfgSig() + desc->ModelSig() + desc->AttribH() + desc->AttribL() + desc->TechSig() +
                       desc->TotalBytes() + DescriptionSum(desc->MfgDesc()) + DescriptionSum(desc->ModelDesc());
        });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementView*>(&element)) {
        sum += e->StdIluminant() + (e->Iluminant() != nullptr ? e->Iluminant()->GetXDirect() : 0) +
               (e->Surround() != nullptr ? e->Surround()->GetZDirect() : 0);
    } else if (auto* e = dynamic_cast<P::KroZcmsElementDateTime*>(&element)) {
        sum += e->Year() + e->Month() + e->Day() + e->Hours() + e->Minutes() + e->Seconds();
    } else if (auto* e = dynamic_cast<P::KroZcmsElementUcrBg*>(&element)) {
        Probe(e->GetUcrNum(), [&](uint32_t i) { sum += e->GetUcr(i); });
        Probe(e->GetBgNum(), [&](uint32_t i) { sum += e->GetBg(i); });
        sum += TextSum(e->GetDescription());
    } else if (auto* e = dynamic_cast<P::KroZcmsElementCrdInfo*>(&element)) {
        for (uint32_t intent = 0; intent < 6; ++intent) {
            uint8_t const* name = e->Name(intent);
            sum += name != nullptr ? name[0] + name[3] : 0;
        }
        sum += e->ProductName() != nullptr;
    } else if (auto* e = dynamic_cast<P::KroZcmsElementXYZ*>(&element)) {
        sum += e->Xdirect() + e->Ydirect() + e->Zdirect() + static_cast<uint64_t>(e->X() != 0.0);
    } else if (auto* e = dynamic_cast<P::KroZcmsElementText*>(&element)) {
        sum += TextSum(e->GetText());
    } else if (auto* e = dynamic_cast<P::KroZcmsElementSignature*>(&element)) {
        sum += e->GetSignature();
    } else if (auto* e = dynamic_cast<P::KroZcmsElementMeasurement*>(&element)) {
        sum += uint64_t{e->StdObserver()} + e->Geometry() + e->Flare() + e->Illuminant() +
               (e->Backing() != nullptr ? e->Backing()->GetYDirect() : 0);
    } else if (auto* e = dynamic_cast<P::KroZcmsElementScreening*>(&element)) {
        sum += e->ScreeningFlag();
        Probe(e->Channels(), [&](uint32_t i) {
            uint8_t const* record = e->ScreeningData(i);
            sum += record != nullptr ? record[0] + record[11] : 0;
        });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementNamedColor2*>(&element)) {
        sum += TextSum(e->Prefix()) + TextSum(e->Suffix());
        Probe(e->GetCount(), [&](uint32_t i) {
            sum += TextSum(e->ColorName(i)) + (e->topOf(i) != nullptr);
            for (uint32_t c = 0; c < 4; ++c)
                sum += e->PCSCoords(i, c);
            Probe(e->GetDeviceCoordinates(), [&](uint32_t c) { sum += e->DeviceCoords(i, c); });
        });
    } else if (auto* e = dynamic_cast<P::KroZcmsElementMultiUnicode*>(&element)) {
        sum += e->GetItemSize();
        Probe(e->GetCount(), [&](uint32_t i) {
            sum += e->LanguageCodeOf(i) + e->CountryCodeOf(i) + e->LengthOf(i) + UnitsSum(e->StringOf(i));
        });
        unsigned length = 0;
        sum += UnitsSum(e->GetStringFor(0x656E, &length)) + UnitsSum(e->GetStringForCountry(0x5553)) + length;
    }
    return sum;
}

#include "LPrintSpec.h"

#include "StPrintSession.h"
#include "TestPrintBackend.h"
#include "UPrinting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

PMOrientation OrientationOf(const LPrintSpec& spec)
{
    PMOrientation orientation = 0;
    PMGetOrientation(spec.GetPageFormat(), &orientation);
    return orientation;
}

std::string PaperOf(const LPrintSpec& spec)
{
    PMPaper paper = nullptr;
    CFStringRef id = nullptr;
    char buffer[256] = {};
    if (PMGetPageFormatPaper(spec.GetPageFormat(), &paper) != noErr || PMPaperGetID(paper, &id) != noErr ||
        !CFStringGetCString(id, buffer, sizeof buffer, kCFStringEncodingUTF8))
        return "<none>";
    return buffer;
}

std::string CurrentPrinterOf(const LPrintSpec& spec)
{
    PMPrinter printer = nullptr;
    char buffer[256] = {};
    if (PMSessionGetCurrentPrinter(spec.GetPrintSession(), &printer) != noErr ||
        !CFStringGetCString(PMPrinterGetID(printer), buffer, sizeof buffer, kCFStringEncodingUTF8))
        return "<none>";
    return buffer;
}

// Two printers: "office" (default, 300 and 600 x 1200 dpi) and "studio" (1440 x 720 dpi).
std::vector<PrintBackendPrinter> TwoPrinters()
{
    return {TestPrinter("office", true, {{300, 300}, {600, 1200}}), TestPrinter("studio", false, {{1440, 720}})};
}

} // namespace

TEST(LPrintSpec, WithoutABackendNoSessionOpens)
{
    LPrintSpec spec;
    {
        StPrintSession session(spec);
        EXPECT_FALSE(spec.IsInSession());
        EXPECT_EQ(spec.ValidatePrinterSetting(), -1);
        EXPECT_FALSE(spec.IsValidToPrint());
        EXPECT_EQ(spec.GetError(), noErr);
        Rect rect{1, 2, 3, 4};
        spec.GetPageRect(rect);
        EXPECT_EQ(rect.bottom, 0);
        PMRect pmRect{1, 2, 3, 4};
        EXPECT_EQ(spec.GetPageRect(pmRect), noErr);  // no page format: zeroed
        EXPECT_EQ(pmRect.right, 0);
        EXPECT_EQ(spec.GetAdjustedPageRect(nullptr), -1);
    }
    EXPECT_FALSE(UPrinting::sAppPrintSpec.IsInSession());
    EXPECT_FALSE(UPrinting::AskPageSetup(spec));
    EXPECT_FALSE(UPrinting::AskPrintJob(spec));
    EXPECT_EQ(spec.GetFlatPageFormat(), nullptr);
}

TEST(LPrintSpec, WithNoPrintersNothingIsValidToPrint)
{
    ScopedTestPrintBackend backend;
    LPrintSpec spec;
    StPrintSession session(spec);
    ASSERT_TRUE(spec.IsInSession());
    EXPECT_NE(spec.GetPageFormat(), nullptr);
    EXPECT_NE(spec.GetPrintSettings(), nullptr);
    EXPECT_EQ(spec.ValidatePrinterSetting(), 1);
    EXPECT_FALSE(spec.IsValidToPrint());
    KroZString printer("unchanged");
    KroZString paper("unchanged");
    unsigned int landscape = 7;
    EXPECT_EQ(spec.SavePrinterSetting(printer, paper, landscape), -1);  // no printer chosen
    EXPECT_EQ(std::string(printer), "unchanged");
    EXPECT_EQ(std::string(paper), "unchanged");
}

TEST(LPrintSpec, BestResolution)
{
    const struct Case {
        const char* name;
        std::vector<PMResolution> resolutions;
        OSStatus status;
        int result;
        PMResolution best;
    } cases[] = {
        {"higher across wins", {{300, 300}, {600, 300}}, noErr, 0, {600, 300}},
        {"higher down wins", {{600, 300}, {300, 1200}}, noErr, 0, {300, 1200}},
        {"first of equals", {{360, 360}, {360, 360}}, noErr, 0, {360, 360}},
        {"none listed", {}, noErr, -1, {-1, -1}},
        {"not implemented", {{300, 300}}, kPMNotImplemented, -1, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintBackendPrinter description = TestPrinter("p", true, c.resolutions);
        description.resolutionStatus = c.status;
        ScopedTestPrintBackend backend({description});
        CFArrayRef printers = nullptr;
        ASSERT_EQ(PMServerCreatePrinterList(kPMServerLocal, &printers), noErr);
        auto* printer = static_cast<PMPrinter>(const_cast<void*>(CFArrayGetValueAtIndex(printers, 0)));
        PMResolution best{-1, -1};
        EXPECT_EQ(LPrintSpec::GetMaxPrinterResolution(printer, best), c.result);
        EXPECT_EQ(best.hRes, c.best.hRes);
        EXPECT_EQ(best.vRes, c.best.vRes);
        CFRelease(printers);
    }
    PMResolution untouched{1, 1};
    EXPECT_EQ(LPrintSpec::GetMaxPrinterResolution(nullptr, untouched), -1);
}

TEST(LPrintSpec, RectanglesInDevicePixels)
{
    ScopedTestPrintBackend backend(TwoPrinters());
    LPrintSpec spec;
    StPrintSession session(spec);
    ASSERT_EQ(spec.ValidatePrinterSetting(), 0);
    EXPECT_EQ(CurrentPrinterOf(spec), "office");
    EXPECT_EQ(PaperOf(spec), "iso-a4");
    // A4 less 18-point margins is 559 x 806 points; 600 dpi across, 1200 down.
    PMRect page;
    ASSERT_EQ(spec.GetAdjustedPageRect(&page), noErr);
    EXPECT_DOUBLE_EQ(page.right, 559.0 * 600 / 72);
    EXPECT_DOUBLE_EQ(page.bottom, 806.0 * 1200 / 72);
    PMRect paper;
    ASSERT_EQ(spec.GetAdjustedPaperRect(&paper), noErr);
    EXPECT_DOUBLE_EQ(paper.left, -18.0 * 600 / 72);
    EXPECT_DOUBLE_EQ(paper.top, -18.0 * 1200 / 72);
    Rect qd;
    spec.GetPaperRect(qd);
    EXPECT_EQ(qd.left, -150);
    EXPECT_EQ(qd.top, -300);
    EXPECT_EQ(qd.right, 4808);  // 577 points at 600 dpi, 4808.33 truncated
    spec.GetPageRect(qd);
    EXPECT_EQ(qd.bottom, 13433);  // 806 points at 1200 dpi, 13433.3 truncated

    const PMResolution resolution = spec.GetPageResolution();
    EXPECT_DOUBLE_EQ(resolution.hRes, 600);
    EXPECT_DOUBLE_EQ(resolution.vRes, 1200);

    // Turned to landscape the adjusted page is wider than high while the unadjusted one is not;
    // 1200 dpi down makes it look upright in pixels, but it is still turned.
    PMPrinter office = nullptr;
    ASSERT_EQ(PMSessionGetCurrentPrinter(spec.GetPrintSession(), &office), noErr);
    ASSERT_EQ(spec.ChangeCurrentSetting(office, spec.GetPageFormat(), 1), 0);
    EXPECT_EQ(OrientationOf(spec), kPMLandscape);
    const PMResolution turned = spec.GetPageResolution();
    EXPECT_DOUBLE_EQ(turned.hRes, 600);
    EXPECT_DOUBLE_EQ(turned.vRes, 1200);
}

TEST(LPrintSpec, PrinterWithoutResolutionLeavesTheRectangle)
{
    PrintBackendPrinter plain = TestPrinter("plain", true, {});
    ScopedTestPrintBackend backend({plain});
    LPrintSpec spec;
    StPrintSession session(spec);
    ASSERT_TRUE(spec.IsInSession());
    PMRect rect{1, 2, 3, 4};
    EXPECT_EQ(spec.GetAdjustedPageRect(&rect), -1);
    EXPECT_EQ(rect.bottom, 3);
    EXPECT_EQ(spec.GetPageRect(rect), -1);
    EXPECT_EQ(spec.GetPageResolution().hRes, 0);
    EXPECT_EQ(spec.ValidatePrinterSetting(), -1);  // cannot be made current without a resolution
    EXPECT_EQ(CurrentPrinterOf(spec), "<none>");
}

TEST(LPrintSpec, ZeroSizePageHasNoResolution)
{
    ScopedTestPrintBackend backend({TestPrinter("p", true, {{300, 300}}, {TestPaper("none", 0, 0, 0)})});
    LPrintSpec spec;
    StPrintSession session(spec);
    ASSERT_EQ(spec.ValidatePrinterSetting(), 0);
    const PMResolution resolution = spec.GetPageResolution();
    EXPECT_EQ(resolution.hRes, 0);
    EXPECT_EQ(resolution.vRes, 0);
}

TEST(LPrintSpec, SaveThenResume)
{
    ScopedTestPrintBackend backend(TwoPrinters());
    KroZString printer;
    KroZString paper;
    unsigned int landscape = 0;
    {
        LPrintSpec spec;
        StPrintSession session(spec);
        CFArrayRef printers = nullptr;
        ASSERT_EQ(PMServerCreatePrinterList(kPMServerLocal, &printers), noErr);
        auto* studio = static_cast<PMPrinter>(const_cast<void*>(CFArrayGetValueAtIndex(printers, 1)));
        CFArrayRef formats = nullptr;
        ASSERT_EQ(PMSessionCreatePageFormatList(spec.GetPrintSession(), studio, &formats), noErr);
        auto* letter = static_cast<PMPageFormat>(const_cast<void*>(CFArrayGetValueAtIndex(formats, 1)));
        ASSERT_EQ(spec.ChangeCurrentSetting(studio, letter, 1), 0);
        CFRelease(formats);
        CFRelease(printers);
        ASSERT_EQ(spec.SavePrinterSetting(printer, paper, landscape), 0);
    }
    EXPECT_EQ(std::string(printer), "studio");
    EXPECT_EQ(std::string(paper), "na-letter");
    EXPECT_EQ(landscape, 1u);

    LPrintSpec spec;
    StPrintSession session(spec);
    ASSERT_EQ(spec.ResumePrinterSetting(printer, paper, landscape), 0);
    EXPECT_EQ(CurrentPrinterOf(spec), "studio");
    EXPECT_EQ(PaperOf(spec), "na-letter");
    EXPECT_EQ(OrientationOf(spec), kPMLandscape);
    EXPECT_TRUE(spec.IsValidToPrint());

    // The printer has gone: refused, nothing changed.
    backend.Backend().SetPrinters({TestPrinter("office", true, {{300, 300}})});
    EXPECT_EQ(spec.ResumePrinterSetting(KroZString("studio"), KroZString("iso-a4"), 0), -1);
    EXPECT_EQ(spec.ResumePrinterSetting(KroZString("office"), KroZString("no-such-paper"), 0), -1);
    EXPECT_EQ(spec.ResumePrinterSetting(KroZString(""), paper, 0), -1);
    EXPECT_EQ(PaperOf(spec), "na-letter");
    EXPECT_EQ(OrientationOf(spec), kPMLandscape);
    KroZString again;
    KroZString againPaper;
    unsigned int againLandscape = 0;
    ASSERT_EQ(spec.SavePrinterSetting(again, againPaper, againLandscape), 0);
    EXPECT_EQ(std::string(again), "studio");
}

TEST(LPrintSpec, ReversePortraitStaysPortrait)
{
    ScopedTestPrintBackend backend(TwoPrinters());
    LPrintSpec spec;
    StPrintSession session(spec);
    ASSERT_EQ(spec.ValidatePrinterSetting(), 0);
    ASSERT_EQ(PMSetOrientation(spec.GetPageFormat(), kPMReversePortrait, false), noErr);
    KroZString printer;
    KroZString paper;
    unsigned int landscape = 9;
    ASSERT_EQ(spec.SavePrinterSetting(printer, paper, landscape), 0);
    EXPECT_EQ(landscape, 0u);
    ASSERT_EQ(spec.ValidatePrinterSetting(), 0);
    EXPECT_EQ(OrientationOf(spec), kPMPortrait);
    ASSERT_EQ(PMSetOrientation(spec.GetPageFormat(), kPMReverseLandscape, false), noErr);
    ASSERT_EQ(spec.SavePrinterSetting(printer, paper, landscape), 0);
    EXPECT_EQ(landscape, 1u);
    ASSERT_EQ(spec.ResumePrinterSetting(printer, paper, 0), 0);
    EXPECT_EQ(OrientationOf(spec), kPMPortrait);
}

TEST(LPrintSpec, PrintersPapersAndIdentifiers)
{
    PrintBackendPrinter anonymous = TestPrinter("", false, {{300, 300}});
    ScopedTestPrintBackend backend({anonymous, TestPrinter("office", true, {{300, 300}})});
    CFArrayRef printers = nullptr;
    ASSERT_EQ(PMServerCreatePrinterList(kPMServerLocal, &printers), noErr);
    auto* nameless = static_cast<PMPrinter>(const_cast<void*>(CFArrayGetValueAtIndex(printers, 0)));
    auto* office = static_cast<PMPrinter>(const_cast<void*>(CFArrayGetValueAtIndex(printers, 1)));
    EXPECT_TRUE(LPrintSpec::IsSamePrinter(nameless, nameless));
    EXPECT_FALSE(LPrintSpec::IsSamePrinter(nameless, nullptr));
    EXPECT_FALSE(LPrintSpec::IsSamePrinter(nameless, office));
    CFStringRef id = CFStringCreateWithCString(kCFAllocatorDefault, "office", kCFStringEncodingUTF8);
    EXPECT_EQ(LPrintSpec::SearchPrinter(printers, id), 1);
    CFStringRef upper = CFStringCreateWithCString(kCFAllocatorDefault, "OFFICE", kCFStringEncodingUTF8);
    EXPECT_EQ(LPrintSpec::SearchPrinter(printers, upper), -1);  // identifiers are case-sensitive

    LPrintSpec spec;
    StPrintSession session(spec);
    CFArrayRef formats = nullptr;
    ASSERT_EQ(PMSessionCreatePageFormatList(spec.GetPrintSession(), office, &formats), noErr);
    CFStringRef letterID = CFStringCreateWithCString(kCFAllocatorDefault, "na-letter", kCFStringEncodingUTF8);
    PMPaper found = nullptr;
    EXPECT_EQ(LPrintSpec::SearchPaper(formats, letterID, &found), 1);
    PMPaper a4 = nullptr;
    PMGetPageFormatPaper(spec.GetPageFormat(), &a4);
    EXPECT_FALSE(LPrintSpec::IsSamePaper(found, a4));
    EXPECT_EQ(LPrintSpec::SearchPaper(formats, upper, nullptr), -1);
    CFStringRef name = nullptr;
    ASSERT_EQ(spec.CreateCurrentPaperName(&name), noErr);
    char buffer[64] = {};
    CFStringGetCString(name, buffer, sizeof buffer, kCFStringEncodingUTF8);
    EXPECT_TRUE(std::string(buffer) == "iso-a4 name" || std::string(buffer) == "iso-a4 localised") << buffer;
    CFRelease(name);

    // A held identifier must be the session's current printer.
    spec.SetCurrentPrinterID(upper);
    EXPECT_FALSE(spec.IsValidToPrint());
    spec.SetCurrentPrinterID(nullptr);
    EXPECT_TRUE(spec.IsValidToPrint());  // adopts the current printer's
    KroZString printer;
    KroZString paper;
    unsigned int landscape = 0;
    ASSERT_EQ(spec.SavePrinterSetting(printer, paper, landscape), 0);
    EXPECT_EQ(std::string(printer), "office");
    for (CFTypeRef object : {CFTypeRef(letterID), CFTypeRef(upper), CFTypeRef(id), CFTypeRef(formats),
                             CFTypeRef(printers)})
        CFRelease(object);
}

TEST(LPrintSpec, PrintRecordAndJobParameters)
{
    ScopedTestPrintBackend backend(TwoPrinters());
    LPrintSpec spec;
    Handle record = NewHandle(8);
    spec.SetPrintRecord(record);
    EXPECT_EQ(spec.GetPrintRecord(), record);
    UInt32 first = 0;
    UInt32 last = 0;
    UInt32 copies = 0;
    spec.SetPrintJobParams(2, 3, 4);  // out of session: nothing
    spec.GetPrintJobParams(first, last, copies);
    EXPECT_EQ(first, 0u);
    {
        StPrintSession session(spec);
        EXPECT_EQ(spec.GetPrintRecord(), nullptr);  // beginning a session drops it
        Handle other = NewHandle(8);
        spec.SetPrintRecord(other);  // during a session: nothing
        EXPECT_EQ(spec.GetPrintRecord(), nullptr);
        DisposeHandle(other);
        spec.SetPrintJobParams(2, 3, 4);
        spec.GetPrintJobParams(first, last, copies);
        EXPECT_EQ(first, 2u);
        EXPECT_EQ(last, 3u);
        EXPECT_EQ(copies, 4u);
    }
    EXPECT_FALSE(spec.IsInSession());
    EXPECT_NE(spec.GetPageFormat(), nullptr);  // kept between sessions
    spec.SetPrintRecord(NewHandle(4));
    EXPECT_EQ(spec.GetPageFormat(), nullptr);
    EXPECT_EQ(spec.GetPrintSettings(), nullptr);
}

TEST(UPrinting, QuickDrawRectanglesSaturate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        PMRect source;
        Rect expected;
    } cases[] = {
        {{1.9, -1.9, 100.5, -100.5}, {1, -1, 100, -100}},
        {{40000, -40000, 1e300, -1e300}, {32767, -32768, 32767, -32768}},
        {{nan, 32767.9, -32768.9, 0}, {0, 32767, -32768, 0}},
    };
    for (const Case& c : cases) {
        Rect out{};
        UPrinting::PMRectToQDRect(c.source, out);
        EXPECT_EQ(out.top, c.expected.top);
        EXPECT_EQ(out.left, c.expected.left);
        EXPECT_EQ(out.bottom, c.expected.bottom);
        EXPECT_EQ(out.right, c.expected.right);
    }
}

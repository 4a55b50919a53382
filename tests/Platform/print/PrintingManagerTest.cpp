#include "PrintingManager.h"

#include "TestPrintBackend.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string TextOf(CFStringRef string)
{
    char buffer[256] = {};
    return CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<none>";
}

} // namespace

TEST(PrintingManager, WithoutABackendThereIsNoSessionAndNoPrinter)
{
    PMPrintSession session = reinterpret_cast<PMPrintSession>(1);
    EXPECT_EQ(PMCreateSession(&session), kPMGeneralError);
    EXPECT_EQ(session, nullptr);
    CFArrayRef printers = nullptr;
    EXPECT_EQ(PMServerCreatePrinterList(kPMServerLocal, &printers), kPMGeneralError);
    EXPECT_EQ(printers, nullptr);

    ScopedTestPrintBackend backend;
    backend.Backend().SetStatus(kPMGeneralError);
    EXPECT_EQ(PMServerCreatePrinterList(kPMServerLocal, &printers), kPMGeneralError);
}

TEST(PrintingManager, SessionStartsOnTheDefaultPrinter)
{
    ScopedTestPrintBackend backend({TestPrinter("first", false, {{300, 300}}), TestPrinter("second", true, {})});
    PMPrintSession session = nullptr;
    ASSERT_EQ(PMCreateSession(&session), noErr);
    PMPrinter current = nullptr;
    ASSERT_EQ(PMSessionGetCurrentPrinter(session, &current), noErr);
    EXPECT_EQ(TextOf(PMPrinterGetID(current)), "second");
    EXPECT_TRUE(PMPrinterIsDefault(current));

    PMPageFormat format = nullptr;
    ASSERT_EQ(PMCreatePageFormat(&format), noErr);
    PMPaper paper = nullptr;
    EXPECT_EQ(PMGetPageFormatPaper(format, &paper), kPMNoSuchEntry);
    ASSERT_EQ(PMSessionDefaultPageFormat(session, format), noErr);
    ASSERT_EQ(PMGetPageFormatPaper(format, &paper), noErr);
    CFStringRef text = nullptr;
    ASSERT_EQ(PMPaperGetID(paper, &text), noErr);
    EXPECT_EQ(TextOf(text), "iso-a4");
    ASSERT_EQ(PMPaperCreateLocalizedName(paper, current, &text), noErr);
    EXPECT_EQ(TextOf(text), "iso-a4 localised");
    CFRelease(text);

    ASSERT_EQ(PMSessionSetCurrentPMPrinter(session, nullptr), noErr);
    EXPECT_EQ(PMSessionGetCurrentPrinter(session, &current), kPMNoDefaultPrinter);
    PMRelease(format);
    PMRelease(session);
}

TEST(PrintingManager, RectanglesFollowTheOrientation)
{
    ScopedTestPrintBackend backend({TestPrinter("p", true, {}, {TestPaper("odd", 600, 800, 0)})});
    PMPrintSession session = nullptr;
    ASSERT_EQ(PMCreateSession(&session), noErr);
    PMPageFormat format = nullptr;
    ASSERT_EQ(PMCreatePageFormat(&format), noErr);
    ASSERT_EQ(PMSessionDefaultPageFormat(session, format), noErr);
    PMPaper paper = nullptr;
    ASSERT_EQ(PMGetPageFormatPaper(format, &paper), noErr);

    struct Case {
        PMOrientation orientation;
        PMRect page;
        PMRect paperRect;
    };
    const Case cases[] = {
        {kPMPortrait, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {kPMLandscape, {0, 0, 600, 800}, {0, 0, 600, 800}},
        {kPMReversePortrait, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {kPMReverseLandscape, {0, 0, 600, 800}, {0, 0, 600, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        ASSERT_EQ(PMSetOrientation(format, c.orientation, false), noErr);
        PMRect page;
        PMRect whole;
        PMRect unturned;
        ASSERT_EQ(PMGetAdjustedPageRect(format, &page), noErr);
        ASSERT_EQ(PMGetAdjustedPaperRect(format, &whole), noErr);
        ASSERT_EQ(PMGetUnadjustedPageRect(format, &unturned), noErr);
        EXPECT_EQ(page.bottom, c.page.bottom);
        EXPECT_EQ(page.right, c.page.right);
        EXPECT_EQ(whole.bottom - whole.top, c.paperRect.bottom);
        EXPECT_EQ(whole.right - whole.left, c.paperRect.right);
        EXPECT_EQ(unturned.bottom, 800);
        EXPECT_EQ(unturned.right, 600);
    }
    EXPECT_EQ(PMSetOrientation(format, 5, false), kPMValueOutOfRange);
    PMRelease(format);
    PMRelease(session);
}

TEST(PrintingManager, MarginsShapeThePrintableArea)
{
    PrintBackendPaper paper = TestPaper("m", 600, 800, 0);
    paper.margins = PMRect{10, 20, 30, 40};
    ScopedTestPrintBackend backend({TestPrinter("p", true, {}, {paper})});
    PMPrintSession session = nullptr;
    ASSERT_EQ(PMCreateSession(&session), noErr);
    PMPageFormat format = nullptr;
    ASSERT_EQ(PMCreatePageFormat(&format), noErr);
    ASSERT_EQ(PMSessionDefaultPageFormat(session, format), noErr);
    PMRect page;
    PMRect whole;
    ASSERT_EQ(PMGetAdjustedPageRect(format, &page), noErr);
    ASSERT_EQ(PMGetAdjustedPaperRect(format, &whole), noErr);
    EXPECT_EQ(page.bottom, 760);
    EXPECT_EQ(page.right, 540);
    EXPECT_EQ(whole.top, -10);
    EXPECT_EQ(whole.left, -20);
    EXPECT_EQ(whole.bottom, 790);
    EXPECT_EQ(whole.right, 580);
    PMRelease(format);
    PMRelease(session);
}

TEST(PrintingManager, ValidationAndPageFormatLists)
{
    PrintBackendPrinter printer = TestPrinter("p", true, {{300, 300}});
    printer.resolutionStatus = kPMNotImplemented;
    ScopedTestPrintBackend backend({printer});
    PMPrintSession session = nullptr;
    ASSERT_EQ(PMCreateSession(&session), noErr);
    PMPrinter current = nullptr;
    ASSERT_EQ(PMSessionGetCurrentPrinter(session, &current), noErr);
    UInt32 count = 0;
    EXPECT_EQ(PMPrinterGetPrinterResolutionCount(current, &count), kPMNotImplemented);

    CFArrayRef formats = nullptr;
    ASSERT_EQ(PMSessionCreatePageFormatList(session, current, &formats), noErr);
    ASSERT_EQ(CFArrayGetCount(formats), 2);
    auto* letter = static_cast<PMPageFormat>(const_cast<void*>(CFArrayGetValueAtIndex(formats, 1)));
    PMPaper paper = nullptr;
    CFStringRef id = nullptr;
    ASSERT_EQ(PMGetPageFormatPaper(letter, &paper), noErr);
    ASSERT_EQ(PMPaperGetID(paper, &id), noErr);
    EXPECT_EQ(TextOf(id), "na-letter");

    // A paper the printer does not offer gives way to its default paper.
    backend.Backend().SetPrinters({TestPrinter("other", true, {}, {TestPaper("b5", 500, 700, 0)})});
    PMPrintSession otherSession = nullptr;
    ASSERT_EQ(PMCreateSession(&otherSession), noErr);
    Boolean changed = false;
    ASSERT_EQ(PMSessionValidatePageFormat(otherSession, letter, &changed), noErr);
    EXPECT_TRUE(changed);
    ASSERT_EQ(PMGetPageFormatPaper(letter, &paper), noErr);
    ASSERT_EQ(PMPaperGetID(paper, &id), noErr);
    EXPECT_EQ(TextOf(id), "b5");

    PMPrintSettings settings = nullptr;
    ASSERT_EQ(PMCreatePrintSettings(&settings), noErr);
    PMSetFirstPage(settings, 5, false);
    PMSetLastPage(settings, 2, false);
    PMSetCopies(settings, 0, false);
    ASSERT_EQ(PMSessionValidatePrintSettings(session, settings, &changed), noErr);
    EXPECT_TRUE(changed);
    UInt32 first = 0;
    UInt32 last = 0;
    UInt32 copies = 0;
    PMGetFirstPage(settings, &first);
    PMGetLastPage(settings, &last);
    PMGetCopies(settings, &copies);
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(last, 5u);
    EXPECT_EQ(copies, 1u);
    PMRelease(settings);
    CFRelease(formats);
    PMRelease(otherSession);
    PMRelease(session);
}

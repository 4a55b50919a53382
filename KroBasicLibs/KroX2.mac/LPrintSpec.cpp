#include "LPrintSpec.h"

#include <utility>

#include "CFStringOperations.h"
#include "KroMBase.h"
#include "UPrinting.h"

namespace {

// Releases a Core Foundation object made in a scope on every way out of it.
class StCFRelease {
public:
    explicit StCFRelease(CFTypeRef object) : m_Object(object) {}
    ~StCFRelease() { CFRelease(m_Object); }
    StCFRelease(const StCFRelease&) = delete;
    StCFRelease& operator=(const StCFRelease&) = delete;

private:
    CFTypeRef m_Object;
};

bool SameID(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

PMPrinter PrinterAt(CFArrayRef printers, CFIndex index)
{
    return static_cast<PMPrinter>(const_cast<void*>(CFArrayGetValueAtIndex(printers, index)));
}

PMPageFormat PageFormatAt(CFArrayRef formats, CFIndex index)
{
    return static_cast<PMPageFormat>(const_cast<void*>(CFArrayGetValueAtIndex(formats, index)));
}

bool IsLandscape(PMOrientation orientation)
{
    return orientation == kPMLandscape || orientation == kPMReverseLandscape;
}

// UTF-8 through a buffer of 256 bytes; false when the text does not fit.
bool ToUTF8(CFStringRef string, KroZString& text)
{
    char buffer[256];
    if (!CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8))
        return false;
    text = buffer;
    return true;
}

CFStringRef FromUTF8(const KroZString& text)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
}

} // namespace

LPrintSpec::~LPrintSpec()
{
    PMRelease(m_PageFormat);
    PMRelease(m_PrintSettings);
    PMRelease(m_Session);
    CFRelease(m_CurrentPrinterID);
}

OSStatus LPrintSpec::GetError() const
{
    return m_Session ? PMSessionError(m_Session) : noErr;
}

OSStatus LPrintSpec::BeginSession(PMPrintSession session)
{
    OSStatus status = noErr;
    if (m_PageFormat)
        status = PMSessionValidatePageFormat(session, m_PageFormat, nullptr);
    if (m_PrintSettings)
        status = PMSessionValidatePrintSettings(session, m_PrintSettings, nullptr);
    m_PrintRecord.Dispose();
    m_HasPrintRecord = false;
    if (status == noErr && !m_PageFormat) {
        status = PMCreatePageFormat(&m_PageFormat);
        if (status != noErr)
            return status;
        status = PMSessionDefaultPageFormat(session, m_PageFormat);
    }
    if (status == noErr && !m_PrintSettings) {
        status = PMCreatePrintSettings(&m_PrintSettings);
        if (status != noErr)
            return status;
        status = PMSessionDefaultPrintSettings(session, m_PrintSettings);
    }
    if (status != noErr)
        return status;
    PMRetain(session);
    // A session begun over another must not leak the one it replaces.
    if (m_Session)
        PMRelease(m_Session);
    m_Session = session;
    return noErr;
}

void LPrintSpec::EndSession()
{
    if (m_Session)
        PMRelease(m_Session);
    m_Session = nullptr;
}

void LPrintSpec::SetPrintRecord(Handle record)
{
    if (IsInSession())
        return;
    m_PrintRecord.Adopt(record);
    m_HasPrintRecord = true;
    if (m_PageFormat)
        PMRelease(m_PageFormat);
    if (m_PrintSettings)
        PMRelease(m_PrintSettings);
    m_PageFormat = nullptr;
    m_PrintSettings = nullptr;
}

void LPrintSpec::SetPrintJobParams(UInt32 firstPage, UInt32 lastPage, UInt32 copies)
{
    if (!IsInSession() || !m_PrintSettings)
        return;
    PMSetFirstPage(m_PrintSettings, firstPage, false);
    PMSetLastPage(m_PrintSettings, lastPage, false);
    PMSetCopies(m_PrintSettings, copies, false);
}

void LPrintSpec::GetPrintJobParams(UInt32& firstPage, UInt32& lastPage, UInt32& copies) const
{
    if (!IsInSession() || !m_PrintSettings)
        return;
    PMGetFirstPage(m_PrintSettings, &firstPage);
    PMGetLastPage(m_PrintSettings, &lastPage);
    PMGetCopies(m_PrintSettings, &copies);
}

bool LPrintSpec::IsSamePrinter(PMPrinter a, PMPrinter b)
{
    if (a == b)
        return true;
    return a && b && SameID(PMPrinterGetID(a), PMPrinterGetID(b));
}

bool LPrintSpec::IsSamePaper(PMPaper a, PMPaper b)
{
    if (a == b)
        return true;
    CFStringRef idA = nullptr;
    CFStringRef idB = nullptr;
    return a && b && PMPaperGetID(a, &idA) == noErr && PMPaperGetID(b, &idB) == noErr && SameID(idA, idB);
}

void LPrintSpec::SetCurrentPrinterID(CFStringRef id)
{
    CFStringRef copy = id ? CFStringCreateCopy(kCFAllocatorDefault, id) : nullptr;
    CFRelease(m_CurrentPrinterID);
    m_CurrentPrinterID = copy;
}

CFIndex LPrintSpec::SearchPrinter(CFArrayRef printers, CFStringRef id)
{
    for (CFIndex i = 0; i < CFArrayGetCount(printers); ++i)
        if (SameID(PMPrinterGetID(PrinterAt(printers, i)), id))
            return i;
    return -1;
}

CFIndex LPrintSpec::SearchPaper(CFArrayRef pageFormats, CFStringRef paperID, PMPaper* paper)
{
    for (CFIndex i = 0; i < CFArrayGetCount(pageFormats); ++i) {
        PMPaper candidate = nullptr;
        CFStringRef id = nullptr;
        if (PMGetPageFormatPaper(PageFormatAt(pageFormats, i), &candidate) != noErr ||
            PMPaperGetID(candidate, &id) != noErr || !SameID(id, paperID))
            continue;
        if (paper)
            *paper = candidate;
        return i;
    }
    return -1;
}

OSStatus LPrintSpec::CreatePaperName(PMPaper paper, PMPrinter printer, CFStringRef* name)
{
    if (KroMBase::GetOSVersion() > 0x104F)
        return PMPaperCreateLocalizedName(paper, printer, name);
    CFStringRef plain = nullptr;
    const OSStatus status = PMPaperGetName(paper, &plain);
    if (status == noErr && name)
        *name = CFStringCreateCopy(kCFAllocatorDefault, plain);
    return status;
}

OSStatus LPrintSpec::CreateCurrentPaperName(CFStringRef* name) const
{
    PMPaper paper = nullptr;
    PMPrinter printer = nullptr;
    OSStatus status = PMGetPageFormatPaper(m_PageFormat, &paper);
    if (status == noErr)
        status = PMSessionGetCurrentPrinter(m_Session, &printer);
    return status == noErr ? CreatePaperName(paper, printer, name) : status;
}

int LPrintSpec::GetMaxPrinterResolution(PMPrinter printer, PMResolution& resolution)
{
    UInt32 count = 0;
    if (!printer || PMPrinterGetPrinterResolutionCount(printer, &count) != noErr || count == 0)
        return -1;
    PMResolution best{0, 0};
    bool found = false;
    for (UInt32 index = 1; index <= count; ++index) {
        PMResolution candidate;
        if (PMPrinterGetIndexedPrinterResolution(printer, index, &candidate) != noErr)
            continue;
        if (candidate.hRes > best.hRes || candidate.vRes > best.vRes) {
            best = candidate;
            found = true;
        }
    }
    if (found)
        resolution = best;
    return found ? 0 : -1;
}

OSStatus LPrintSpec::ScaledRect(OSStatus (*fetch)(PMPageFormat, PMRect*), PMRect* rect) const
{
    if (!rect)
        return -1;
    PMRect points;
    const OSStatus status = fetch(m_PageFormat, &points);
    if (status != noErr)
        return status;
    PMPrinter printer = nullptr;
    PMResolution resolution;
    if (PMSessionGetCurrentPrinter(m_Session, &printer) != noErr || GetMaxPrinterResolution(printer, resolution) != 0)
        return -1;
    const double across = resolution.hRes / 72;
    const double down = resolution.vRes / 72;
    *rect = PMRect{points.top * down, points.left * across, points.bottom * down, points.right * across};
    return noErr;
}

OSStatus LPrintSpec::GetAdjustedPageRect(PMRect* rect) const
{
    return ScaledRect(&PMGetAdjustedPageRect, rect);
}

OSStatus LPrintSpec::GetAdjustedPaperRect(PMRect* rect) const
{
    return ScaledRect(&PMGetAdjustedPaperRect, rect);
}

OSStatus LPrintSpec::GetPageRect(PMRect& rect)
{
    rect = PMRect{0, 0, 0, 0};
    return m_PageFormat ? GetAdjustedPageRect(&rect) : noErr;
}

void LPrintSpec::GetQuickDrawRect(OSStatus (LPrintSpec::*adjusted)(PMRect*) const, Rect& rect) const
{
    rect = Rect{0, 0, 0, 0};
    PMRect pixels;
    if (m_PageFormat && (this->*adjusted)(&pixels) == noErr)
        UPrinting::PMRectToQDRect(pixels, rect);
}

void LPrintSpec::GetPageRect(Rect& rect)
{
    GetQuickDrawRect(&LPrintSpec::GetAdjustedPageRect, rect);
}

void LPrintSpec::GetPaperRect(Rect& rect)
{
    GetQuickDrawRect(&LPrintSpec::GetAdjustedPaperRect, rect);
}

PMResolution LPrintSpec::GetPageResolution() const
{
    PMRect pixels;
    PMRect turned;
    PMRect points;
    if (GetAdjustedPageRect(&pixels) != noErr || PMGetAdjustedPageRect(m_PageFormat, &turned) != noErr ||
        PMGetUnadjustedPageRect(m_PageFormat, &points) != noErr)
        return PMResolution{0, 0};
    const double W = pixels.right - pixels.left;
    const double H = pixels.bottom - pixels.top;
    double w = points.right - points.left;
    double h = points.bottom - points.top;
    // Whether the page is turned shows in points: in device pixels a printer finer down than
    // across can make a landscape page look upright.
    const double turnedW = turned.right - turned.left;
    const double turnedH = turned.bottom - turned.top;
    if ((turnedW > turnedH && w < h) || (turnedW < turnedH && w > h))
        std::swap(w, h);
    if (w == 0 || h == 0)
        return PMResolution{0, 0};
    return PMResolution{W / w * 72, H / h * 72};
}

bool LPrintSpec::IsValidToPrint() const
{
    if (!IsInSession())
        return false;
    CFArrayRef printers = nullptr;
    if (PMServerCreatePrinterList(kPMServerLocal, &printers) != noErr)
        return false;
    const StCFRelease releasePrinters(printers);
    PMPrinter current = nullptr;
    if (CFArrayGetCount(printers) == 0 || PMSessionGetCurrentPrinter(m_Session, &current) != noErr)
        return false;
    CFStringRef currentID = PMPrinterGetID(current);
    if (m_CurrentPrinterID)
        return SameID(currentID, m_CurrentPrinterID);
    if (currentID)
        m_CurrentPrinterID = CFStringCreateCopy(kCFAllocatorDefault, currentID);
    return true;
}

int LPrintSpec::ReplacePageFormat(PMPageFormat format)
{
    if (!IsInSession() || !format || PMCopyPageFormat(format, m_PageFormat) != noErr)
        return -1;
    PMPrinter printer = nullptr;
    PMResolution resolution;
    if (PMSessionGetCurrentPrinter(m_Session, &printer) != noErr || GetMaxPrinterResolution(printer, resolution) != 0)
        return -1;
    return PMSessionValidatePageFormat(m_Session, m_PageFormat, nullptr) == noErr ? 0 : -1;
}

int LPrintSpec::ChangeCurrentSetting(PMPrinter printer, PMPageFormat format, unsigned int landscape)
{
    PMPageFormat made = nullptr;
    PMPrinter current = nullptr;
    PMResolution resolution;
    const bool changed = PMSessionSetCurrentPMPrinter(m_Session, printer) == noErr &&
                         PMCreatePageFormat(&made) == noErr && PMCopyPageFormat(format, made) == noErr &&
                         PMSetOrientation(made, landscape ? kPMLandscape : kPMPortrait, false) == noErr &&
                         PMCopyPageFormat(made, m_PageFormat) == noErr &&
                         PMSessionGetCurrentPrinter(m_Session, &current) == noErr &&
                         GetMaxPrinterResolution(current, resolution) == 0 &&
                         PMSessionValidatePageFormat(m_Session, m_PageFormat, nullptr) == noErr &&
                         PMSessionValidatePrintSettings(m_Session, m_PrintSettings, nullptr) == noErr;
    if (made)
        PMRelease(made);
    if (changed) {
        SetCurrentPrinterID(PMPrinterGetID(printer));
        return 0;
    }
    if (PMSessionSetCurrentPMPrinter(m_Session, nullptr) == noErr) {
        PMSessionValidatePrintSettings(m_Session, m_PrintSettings, nullptr);
        PMSessionValidatePageFormat(m_Session, m_PageFormat, nullptr);
    }
    return -1;
}

int16_t LPrintSpec::ValidatePrinterSetting()
{
    CFArrayRef printers = nullptr;
    if (!IsInSession() || PMServerCreatePrinterList(kPMServerLocal, &printers) != noErr)
        return -1;
    const StCFRelease releasePrinters(printers);
    const CFIndex count = CFArrayGetCount(printers);
    if (count == 0)
        return 1;
    CFIndex chosen = -1;
    PMPrinter current = nullptr;
    if (m_CurrentPrinterID) {
        chosen = SearchPrinter(printers, m_CurrentPrinterID);
    } else if (PMSessionGetCurrentPrinter(m_Session, &current) == noErr) {
        chosen = SearchPrinter(printers, PMPrinterGetID(current));
        if (chosen >= 0)
            PMSessionSetCurrentPMPrinter(m_Session, PrinterAt(printers, chosen));
    }
    for (CFIndex i = 0; i < count && chosen < 0; ++i)
        if (PMPrinterIsDefault(PrinterAt(printers, i)))
            chosen = i;
    const PMPrinter printer = PrinterAt(printers, chosen < 0 ? 0 : chosen);

    PMOrientation orientation = kPMPortrait;
    if (!m_PageFormat || PMGetOrientation(m_PageFormat, &orientation) != noErr)
        return -1;
    CFArrayRef formats = nullptr;
    if (PMSessionCreatePageFormatList(m_Session, printer, &formats) != noErr)
        return -1;
    const StCFRelease releaseFormats(formats);
    PMPaper paper = nullptr;
    CFStringRef paperID = nullptr;
    if (PMGetPageFormatPaper(m_PageFormat, &paper) != noErr || PMPaperGetID(paper, &paperID) != noErr)
        return -1;
    const CFIndex found = SearchPaper(formats, paperID, nullptr);
    return int16_t(ChangeCurrentSetting(printer, PageFormatAt(formats, found < 0 ? 0 : found), IsLandscape(orientation)));
}

int LPrintSpec::SavePrinterSetting(KroZString& printer, KroZString& paper, unsigned int& landscape) const
{
    PMOrientation orientation = kPMPortrait;
    if (!m_CurrentPrinterID || !m_PageFormat || PMGetOrientation(m_PageFormat, &orientation) != noErr)
        return -1;
    // Reverse portrait is a portrait page: saving it as landscape would turn it on resumption.
    landscape = IsLandscape(orientation) ? 1 : 0;
    if (!ToUTF8(m_CurrentPrinterID, printer))
        return -1;
    PMPaper held = nullptr;
    CFStringRef paperID = nullptr;
    if (PMGetPageFormatPaper(m_PageFormat, &held) != noErr || PMPaperGetID(held, &paperID) != noErr ||
        !ToUTF8(paperID, paper))
        return -1;
    return 0;
}

int LPrintSpec::ResumePrinterSetting(const KroZString& printer, const KroZString& paper, unsigned int landscape)
{
    if (printer.IsEmpty() || paper.IsEmpty())
        return -1;
    CFStringRef printerID = FromUTF8(printer);
    const StCFRelease releasePrinterID(printerID);
    CFArrayRef printers = nullptr;
    if (!printerID || PMServerCreatePrinterList(kPMServerLocal, &printers) != noErr)
        return -1;
    const StCFRelease releasePrinters(printers);
    const CFIndex chosen = SearchPrinter(printers, printerID);
    if (chosen < 0)
        return -1;
    CFStringRef paperID = FromUTF8(paper);
    const StCFRelease releasePaperID(paperID);
    CFArrayRef formats = nullptr;
    if (!paperID || PMSessionCreatePageFormatList(m_Session, PrinterAt(printers, chosen), &formats) != noErr)
        return -1;
    const StCFRelease releaseFormats(formats);
    const CFIndex found = SearchPaper(formats, paperID, nullptr);
    if (found < 0)
        return -1;
    return ChangeCurrentSetting(PrinterAt(printers, chosen), PageFormatAt(formats, found), landscape);
}

#include "PrintingManager.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// An owned CF string made from UTF-8 text; null for empty or undecodable text.
CFStringRef StringOf(const std::string& text)
{
    return text.empty() ? nullptr : CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8);
}

// Out of memory, also while copying a description, gives null.
template <typename Object, typename... Arguments>
Object* MakeObject(Arguments&&... arguments)
{
    try {
        return new Object(std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Holds one reference of a CF object, releasing the one it held before.
template <typename Object>
void Retain(Object*& slot, Object* object)
{
    CFRetain(object);
    CFRelease(slot);
    slot = object;
}

} // namespace

struct OpaquePMPaper : __CFType {
    explicit OpaquePMPaper(PrintBackendPaper description)
        : info(std::move(description)), id(StringOf(info.id)), name(StringOf(info.name))
    {
    }
    ~OpaquePMPaper() override
    {
        CFRelease(id);
        CFRelease(name);
    }
    PrintBackendPaper info;
    CFStringRef id;
    CFStringRef name;
};

struct OpaquePMPrinter : __CFType {
    explicit OpaquePMPrinter(PrintBackendPrinter description) : info(std::move(description)), id(StringOf(info.id)) {}
    ~OpaquePMPrinter() override { CFRelease(id); }
    PrintBackendPrinter info;
    CFStringRef id;
};

struct OpaquePMPageFormat : __CFType {
    ~OpaquePMPageFormat() override { CFRelease(paper); }
    OpaquePMPaper* paper = nullptr;
    PMOrientation orientation = kPMPortrait;
};

struct OpaquePMPrintSettings : __CFType {
    UInt32 firstPage = 1;
    UInt32 lastPage = kPMPrintAllPages;
    UInt32 copies = 1;
};

struct OpaquePMPrintSession : __CFType {
    ~OpaquePMPrintSession() override { CFRelease(currentPrinter); }
    std::shared_ptr<PrintBackend> backend;
    OpaquePMPrinter* currentPrinter = nullptr;
    OSStatus error = noErr;
};

namespace {

OSStatus ListPrinters(const std::shared_ptr<PrintBackend>& backend, std::vector<PrintBackendPrinter>& printers)
{
    if (!backend)
        return kPMGeneralError;
    try {
        return backend->ListPrinters(printers);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
}

// The printable area in points, unturned or turned by the page format's orientation.
OSStatus PageRect(PMPageFormat format, PMRect* rect, bool turned, bool wholePaper)
{
    if (!format || !rect)
        return kPMInvalidParameter;
    if (!format->paper)
        return kPMNoSuchEntry;
    const PrintBackendPaper& paper = format->paper->info;
    double width = paper.width;
    double height = paper.height;
    PMRect m = paper.margins;
    if (turned) {
        switch (format->orientation) {
        case kPMLandscape:
            m = PMRect{m.left, m.bottom, m.right, m.top};
            break;
        case kPMReversePortrait:
            m = PMRect{m.bottom, m.right, m.top, m.left};
            break;
        case kPMReverseLandscape:
            m = PMRect{m.right, m.top, m.left, m.bottom};
            break;
        default:
            break;
        }
        if (format->orientation == kPMLandscape || format->orientation == kPMReverseLandscape)
            std::swap(width, height);
    }
    *rect = wholePaper ? PMRect{-m.top, -m.left, height - m.top, width - m.left}
                       : PMRect{0, 0, height - m.top - m.bottom, width - m.left - m.right};
    return noErr;
}

bool ReserveFor(std::vector<const void*>& made, size_t count)
{
    try {
        made.reserve(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// An array of the objects made so far when every one was made; the makers' references go either way.
OSStatus ArrayOfMade(OSStatus status, std::vector<const void*>& made, CFArrayRef* array)
{
    if (status == noErr) {
        *array = CFArrayCreate(kCFAllocatorDefault, made.data(), CFIndex(made.size()));
        status = *array ? noErr : memFullErr;
    }
    for (const void* object : made)
        CFRelease(object);
    return status;
}

OSStatus CreatePageFormatOn(OpaquePMPaper* paper, PMPageFormat* format)
{
    const OSStatus status = PMCreatePageFormat(format);
    if (status == noErr)
        Retain((*format)->paper, paper);
    return status;
}

} // namespace

OSStatus PMRetain(PMObject object)
{
    if (!object)
        return kPMInvalidParameter;
    CFRetain(object);
    return noErr;
}

OSStatus PMRelease(PMObject object)
{
    if (!object)
        return kPMInvalidParameter;
    CFRelease(object);
    return noErr;
}

OSStatus PMCreateSession(PMPrintSession* session)
{
    if (!session)
        return kPMInvalidParameter;
    *session = nullptr;
    std::shared_ptr<PrintBackend> backend = CurrentPrintBackend();
    if (!backend)
        return kPMGeneralError;
    auto* made = new (std::nothrow) OpaquePMPrintSession;
    if (!made)
        return memFullErr;
    made->backend = std::move(backend);
    std::vector<PrintBackendPrinter> printers;
    if (ListPrinters(made->backend, printers) == noErr && !printers.empty()) {
        const auto chosen = std::find_if(printers.begin(), printers.end(), [](const auto& p) { return p.isDefault; });
        made->currentPrinter =
            MakeObject<OpaquePMPrinter>(std::move(chosen != printers.end() ? *chosen : printers.front()));
    }
    *session = made;
    return noErr;
}

OSStatus PMSessionError(PMPrintSession session)
{
    return session ? session->error : kPMInvalidParameter;
}

OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* printer)
{
    if (!session || !printer)
        return kPMInvalidParameter;
    *printer = session->currentPrinter;
    return session->currentPrinter ? noErr : kPMNoDefaultPrinter;
}

OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession session, PMPrinter printer)
{
    if (!session)
        return kPMInvalidParameter;
    Retain(session->currentPrinter, printer);
    return noErr;
}

OSStatus PMCreatePageFormat(PMPageFormat* format)
{
    if (!format)
        return kPMInvalidParameter;
    *format = new (std::nothrow) OpaquePMPageFormat;
    return *format ? noErr : memFullErr;
}

OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format)
{
    if (!session || !format)
        return kPMInvalidParameter;
    OpaquePMPaper* paper = nullptr;
    if (session->currentPrinter && !session->currentPrinter->info.papers.empty()) {
        paper = MakeObject<OpaquePMPaper>(session->currentPrinter->info.papers.front());
        if (!paper)
            return memFullErr;
    }
    Retain(format->paper, paper);
    CFRelease(paper);
    format->orientation = kPMPortrait;
    return noErr;
}

OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* changed)
{
    if (!session || !format)
        return kPMInvalidParameter;
    if (changed)
        *changed = false;
    const OpaquePMPrinter* printer = session->currentPrinter;
    if (!printer || printer->info.papers.empty())
        return noErr;
    const auto& papers = printer->info.papers;
    const bool offered = format->paper && std::any_of(papers.begin(), papers.end(), [&](const auto& paper) {
                             return !paper.id.empty() && paper.id == format->paper->info.id;
                         });
    if (offered)
        return noErr;
    auto* paper = MakeObject<OpaquePMPaper>(papers.front());
    if (!paper)
        return memFullErr;
    Retain(format->paper, paper);
    CFRelease(paper);
    if (changed)
        *changed = true;
    return noErr;
}

OSStatus PMCopyPageFormat(PMPageFormat source, PMPageFormat destination)
{
    if (!source || !destination)
        return kPMInvalidParameter;
    Retain(destination->paper, source->paper);
    destination->orientation = source->orientation;
    return noErr;
}

OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation)
{
    if (!format || !orientation)
        return kPMInvalidParameter;
    *orientation = format->orientation;
    return noErr;
}

OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation, Boolean)
{
    if (!format)
        return kPMInvalidParameter;
    if (orientation < kPMPortrait || orientation > kPMReverseLandscape)
        return kPMValueOutOfRange;
    format->orientation = orientation;
    return noErr;
}

OSStatus PMGetPageFormatPaper(PMPageFormat format, PMPaper* paper)
{
    if (!format || !paper)
        return kPMInvalidParameter;
    *paper = format->paper;
    return format->paper ? noErr : kPMNoSuchEntry;
}

OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* rect)
{
    return PageRect(format, rect, true, false);
}

OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* rect)
{
    return PageRect(format, rect, true, true);
}

OSStatus PMGetUnadjustedPageRect(PMPageFormat format, PMRect* rect)
{
    return PageRect(format, rect, false, false);
}

OSStatus PMSessionCreatePageFormatList(PMPrintSession session, PMPrinter printer, CFArrayRef* formats)
{
    if (!session || !printer || !formats)
        return kPMInvalidParameter;
    *formats = nullptr;
    std::vector<const void*> made;
    if (!ReserveFor(made, printer->info.papers.size()))
        return memFullErr;
    OSStatus status = noErr;
    for (const PrintBackendPaper& description : printer->info.papers) {
        auto* paper = MakeObject<OpaquePMPaper>(description);
        PMPageFormat format = nullptr;
        status = paper ? CreatePageFormatOn(paper, &format) : memFullErr;
        CFRelease(paper);
        if (status != noErr)
            break;
        made.push_back(format);
    }
    return ArrayOfMade(status, made, formats);
}

OSStatus PMCreatePrintSettings(PMPrintSettings* settings)
{
    if (!settings)
        return kPMInvalidParameter;
    *settings = new (std::nothrow) OpaquePMPrintSettings;
    return *settings ? noErr : memFullErr;
}

OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings)
{
    if (!session || !settings)
        return kPMInvalidParameter;
    settings->firstPage = 1;
    settings->lastPage = kPMPrintAllPages;
    settings->copies = 1;
    return noErr;
}

OSStatus PMSessionValidatePrintSettings(PMPrintSession session, PMPrintSettings settings, Boolean* changed)
{
    if (!session || !settings)
        return kPMInvalidParameter;
    const UInt32 first = std::max<UInt32>(settings->firstPage, 1);
    const UInt32 last = std::max(settings->lastPage, first);
    const UInt32 copies = std::max<UInt32>(settings->copies, 1);
    if (changed)
        *changed = first != settings->firstPage || last != settings->lastPage || copies != settings->copies;
    settings->firstPage = first;
    settings->lastPage = last;
    settings->copies = copies;
    return noErr;
}

OSStatus PMSetFirstPage(PMPrintSettings settings, UInt32 first, Boolean)
{
    if (!settings)
        return kPMInvalidParameter;
    settings->firstPage = first;
    return noErr;
}

OSStatus PMSetLastPage(PMPrintSettings settings, UInt32 last, Boolean)
{
    if (!settings)
        return kPMInvalidParameter;
    settings->lastPage = last;
    return noErr;
}

OSStatus PMSetCopies(PMPrintSettings settings, UInt32 copies, Boolean)
{
    if (!settings)
        return kPMInvalidParameter;
    settings->copies = copies;
    return noErr;
}

OSStatus PMGetFirstPage(PMPrintSettings settings, UInt32* first)
{
    if (!settings || !first)
        return kPMInvalidParameter;
    *first = settings->firstPage;
    return noErr;
}

OSStatus PMGetLastPage(PMPrintSettings settings, UInt32* last)
{
    if (!settings || !last)
        return kPMInvalidParameter;
    *last = settings->lastPage;
    return noErr;
}

OSStatus PMGetCopies(PMPrintSettings settings, UInt32* copies)
{
    if (!settings || !copies)
        return kPMInvalidParameter;
    *copies = settings->copies;
    return noErr;
}

OSStatus PMServerCreatePrinterList(PMServer, CFArrayRef* printers)
{
    if (!printers)
        return kPMInvalidParameter;
    *printers = nullptr;
    std::vector<PrintBackendPrinter> listed;
    OSStatus status = ListPrinters(CurrentPrintBackend(), listed);
    if (status != noErr)
        return status;
    std::vector<const void*> made;
    if (!ReserveFor(made, listed.size()))
        return memFullErr;
    for (PrintBackendPrinter& description : listed) {
        auto* printer = MakeObject<OpaquePMPrinter>(std::move(description));
        if (!printer) {
            status = memFullErr;
            break;
        }
        made.push_back(printer);
    }
    return ArrayOfMade(status, made, printers);
}

CFStringRef PMPrinterGetID(PMPrinter printer)
{
    return printer ? printer->id : nullptr;
}

Boolean PMPrinterIsDefault(PMPrinter printer)
{
    return printer && printer->info.isDefault;
}

OSStatus PMPrinterGetPrinterResolutionCount(PMPrinter printer, UInt32* count)
{
    if (!printer || !count)
        return kPMInvalidParameter;
    if (printer->info.resolutionStatus != noErr)
        return printer->info.resolutionStatus;
    *count = UInt32(printer->info.resolutions.size());
    return noErr;
}

OSStatus PMPrinterGetIndexedPrinterResolution(PMPrinter printer, UInt32 index, PMResolution* resolution)
{
    if (!printer || !resolution)
        return kPMInvalidParameter;
    if (printer->info.resolutionStatus != noErr)
        return printer->info.resolutionStatus;
    if (index < 1 || index > printer->info.resolutions.size())
        return kPMValueOutOfRange;
    *resolution = printer->info.resolutions[index - 1];
    return noErr;
}

OSStatus PMPaperGetID(PMPaper paper, CFStringRef* id)
{
    if (!paper || !id)
        return kPMInvalidParameter;
    *id = paper->id;
    return paper->id ? noErr : kPMNoSuchEntry;
}

OSStatus PMPaperGetName(PMPaper paper, CFStringRef* name)
{
    if (!paper || !name)
        return kPMInvalidParameter;
    *name = paper->name;
    return paper->name ? noErr : kPMNoSuchEntry;
}

OSStatus PMPaperCreateLocalizedName(PMPaper paper, PMPrinter printer, CFStringRef* name)
{
    if (!paper || !printer || !name)
        return kPMInvalidParameter;
    const std::string& text = paper->info.localizedName.empty() ? paper->info.name : paper->info.localizedName;
    *name = StringOf(text);
    return *name ? noErr : kPMNoSuchEntry;
}

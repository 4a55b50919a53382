#pragma once
// The Printing Manager over a print backend: sessions, page formats, print settings, printers,
// papers and resolutions. Objects are Core Foundation objects released with PMRelease; "Get"
// calls hand out objects and strings the caller does not own, "Create" and "Copy" ones it does.
// Without a backend no session can be created and no printer list made.

#include "CFArray.h"
#include "CFString.h"
#include "MacTypes.h"
#include "PrintBackend.h"

struct OpaquePMPrintSession;
struct OpaquePMPageFormat;
struct OpaquePMPrintSettings;
struct OpaquePMPrinter;
struct OpaquePMPaper;
using PMPrintSession = OpaquePMPrintSession*;
using PMPageFormat = OpaquePMPageFormat*;
using PMPrintSettings = OpaquePMPrintSettings*;
using PMPrinter = OpaquePMPrinter*;
using PMPaper = OpaquePMPaper*;
using PMObject = const void*;
using PMServer = const void*;

constexpr PMServer kPMServerLocal = nullptr;

using PMOrientation = uint16_t;
enum : PMOrientation {
    kPMPortrait = 1,
    kPMLandscape = 2,
    kPMReversePortrait = 3,
    kPMReverseLandscape = 4,
};

constexpr UInt32 kPMPrintAllPages = 0xFFFFFFFF;

constexpr OSStatus kPMNoError = noErr;
constexpr OSStatus kPMGeneralError = -30870;  // also: no print backend installed
constexpr OSStatus kPMInvalidParameter = paramErr;
constexpr OSStatus kPMNoDefaultPrinter = -30872;  // the session has no current printer
constexpr OSStatus kPMNotImplemented = -30873;
constexpr OSStatus kPMNoSuchEntry = -30874;  // no paper, no identifier
constexpr OSStatus kPMValueOutOfRange = -30877;

OSStatus PMRetain(PMObject object);
OSStatus PMRelease(PMObject object);

// A session on the installed backend, its current printer the backend's default one (none when
// there are no printers); kPMGeneralError without a backend.
OSStatus PMCreateSession(PMPrintSession* session);
OSStatus PMSessionError(PMPrintSession session);
OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* printer);
// Null leaves the session without a current printer.
OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession session, PMPrinter printer);

// A portrait page format without a paper.
OSStatus PMCreatePageFormat(PMPageFormat* format);
// Portrait, on the current printer's default paper (no paper without a printer).
OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format);
// A paper the current printer does not offer is replaced by its default paper.
OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* changed);
OSStatus PMCopyPageFormat(PMPageFormat source, PMPageFormat destination);
OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation);
OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation, Boolean lock);
OSStatus PMGetPageFormatPaper(PMPageFormat format, PMPaper* paper);
// Points: the printable area with its origin at its top left corner, turned by the orientation;
// the paper relative to that origin; the printable area unturned. kPMNoSuchEntry without a paper.
OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* rect);
OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* rect);
OSStatus PMGetUnadjustedPageRect(PMPageFormat format, PMRect* rect);
// One portrait page format per paper of the printer.
OSStatus PMSessionCreatePageFormatList(PMPrintSession session, PMPrinter printer, CFArrayRef* formats);

// All pages, one copy.
OSStatus PMCreatePrintSettings(PMPrintSettings* settings);
OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings);
// Puts the page range and the copies in order.
OSStatus PMSessionValidatePrintSettings(PMPrintSession session, PMPrintSettings settings, Boolean* changed);
OSStatus PMSetFirstPage(PMPrintSettings settings, UInt32 first, Boolean lock);
OSStatus PMSetLastPage(PMPrintSettings settings, UInt32 last, Boolean lock);
OSStatus PMSetCopies(PMPrintSettings settings, UInt32 copies, Boolean lock);
OSStatus PMGetFirstPage(PMPrintSettings settings, UInt32* first);
OSStatus PMGetLastPage(PMPrintSettings settings, UInt32* last);
OSStatus PMGetCopies(PMPrintSettings settings, UInt32* copies);

// The printers of the installed backend; kPMGeneralError without one.
OSStatus PMServerCreatePrinterList(PMServer server, CFArrayRef* printers);
// Null for a printer without an identifier.
CFStringRef PMPrinterGetID(PMPrinter printer);
Boolean PMPrinterIsDefault(PMPrinter printer);
OSStatus PMPrinterGetPrinterResolutionCount(PMPrinter printer, UInt32* count);
// Index from 1.
OSStatus PMPrinterGetIndexedPrinterResolution(PMPrinter printer, UInt32 index, PMResolution* resolution);

OSStatus PMPaperGetID(PMPaper paper, CFStringRef* id);
OSStatus PMPaperGetName(PMPaper paper, CFStringRef* name);
OSStatus PMPaperCreateLocalizedName(PMPaper paper, PMPrinter printer, CFStringRef* name);

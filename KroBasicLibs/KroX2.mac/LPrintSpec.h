#pragma once
// What a print job needs of the Printing Manager: the session while one is open, a page format,
// print settings, the identifier of the printer last chosen, and an older-style print record.
// Printers and papers are chosen by identifier; page and paper rectangles come scaled to the
// printer's best resolution. Every operation reports by status and never throws.
//
// An LPrintSpec belongs to the thread that prints; it has no lock.

#include <cstdint>

#include "KroZString.h"
#include "PrintingManager.h"
#include "QuickDrawTypes.h"
#include "StHandleBlock.h"

class LPrintSpec {
public:
    LPrintSpec() = default;
    LPrintSpec(const LPrintSpec&) = delete;
    LPrintSpec& operator=(const LPrintSpec&) = delete;
    ~LPrintSpec();

    bool IsInSession() const { return m_Session != nullptr; }
    PMPrintSession GetPrintSession() const { return m_Session; }
    PMPageFormat GetPageFormat() const { return m_PageFormat; }
    PMPrintSettings GetPrintSettings() const { return m_PrintSettings; }
    Handle GetPrintRecord() const { return m_PrintRecord.GetCopy(); }
    // The session's error, 0 out of session.
    OSStatus GetError() const;

    // Flattened formats and settings are not kept: null, and setting one does nothing.
    Handle GetFlatPageFormat() const { return nullptr; }
    Handle GetFlatPrintSettings() const { return nullptr; }
    void SetFlatPageFormat(Handle) {}
    void SetFlatPrintSettings(Handle) {}

    // Validates what is held against the session, drops the print record and fills a missing page
    // format and print settings with the session's defaults; on success holds (retains) the session.
    OSStatus BeginSession(PMPrintSession session);
    void EndSession();

    // Ignored during a session; otherwise adopts the record and drops the page format and settings.
    void SetPrintRecord(Handle record);
    void SetPrintJobParams(UInt32 firstPage, UInt32 lastPage, UInt32 copies);
    // Leaves the arguments unchanged out of session or without print settings.
    void GetPrintJobParams(UInt32& firstPage, UInt32& lastPage, UInt32& copies) const;

    static bool IsSamePrinter(PMPrinter a, PMPrinter b);
    static bool IsSamePaper(PMPaper a, PMPaper b);
    // Keeps a copy; null keeps none.
    void SetCurrentPrinterID(CFStringRef id);
    // Index of the first printer with the identifier, or -1.
    static CFIndex SearchPrinter(CFArrayRef printers, CFStringRef id);
    // Index of the first page format whose paper has the identifier, or -1; the paper is stored
    // when found and paper is not null.
    static CFIndex SearchPaper(CFArrayRef pageFormats, CFStringRef paperID, PMPaper* paper);
    // The caller owns the name.
    static OSStatus CreatePaperName(PMPaper paper, PMPrinter printer, CFStringRef* name);
    OSStatus CreateCurrentPaperName(CFStringRef* name) const;
    // 0 with the best resolution, -1 when the printer reports none.
    static int GetMaxPrinterResolution(PMPrinter printer, PMResolution& resolution);

    // In device pixels of the current printer's best resolution; -1 for a null rectangle or when
    // that resolution cannot be had, leaving the rectangle as it was.
    OSStatus GetAdjustedPageRect(PMRect* rect) const;
    OSStatus GetAdjustedPaperRect(PMRect* rect) const;
    // Zeroed first; 0 without a page format.
    OSStatus GetPageRect(PMRect& rect);
    // Zeroed, then the adjusted rectangle when it can be had.
    void GetPageRect(Rect& rect);
    void GetPaperRect(Rect& rect);
    // Device pixels per inch across and down the page; 0, 0 when the page rectangles cannot be
    // had or the page has no size.
    PMResolution GetPageResolution() const;

    bool IsValidToPrint() const;
    int ReplacePageFormat(PMPageFormat format);
    // 0, or -1 with the session left without a current printer.
    int ChangeCurrentSetting(PMPrinter printer, PMPageFormat format, unsigned int landscape);
    // 0, -1, or 1 when there are no printers.
    int16_t ValidatePrinterSetting();
    // The printer and paper identifiers as UTF-8, and 1 for a landscape orientation, else 0.
    int SavePrinterSetting(KroZString& printer, KroZString& paper, unsigned int& landscape) const;
    int ResumePrinterSetting(const KroZString& printer, const KroZString& paper, unsigned int landscape);

private:
    OSStatus ScaledRect(OSStatus (*fetch)(PMPageFormat, PMRect*), PMRect* rect) const;
    void GetQuickDrawRect(OSStatus (LPrintSpec::*adjusted)(PMRect*) const, Rect& rect) const;

    StHandleBlock m_PrintRecord;
    PMPrintSession m_Session = nullptr;
    PMPageFormat m_PageFormat = nullptr;
    PMPrintSettings m_PrintSettings = nullptr;
    // mutable: IsValidToPrint adopts the current printer when none was chosen.
    mutable CFStringRef m_CurrentPrinterID = nullptr;
    bool m_HasPrintRecord = false;
};

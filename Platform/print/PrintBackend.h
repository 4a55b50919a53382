#pragma once
// What the Printing Manager knows of printers comes from a backend: the printers present now,
// each with its papers and resolutions. Until one is installed there are no printers, and the
// calls that need them fail; nothing here makes a printer up.

#include <memory>
#include <string>
#include <vector>

#include "MacTypes.h"

struct PMResolution {
    double hRes;
    double vRes;
};

// Points (1/72 inch) or device pixels, y growing downwards.
struct PMRect {
    double top;
    double left;
    double bottom;
    double right;
};

struct PrintBackendPaper {
    std::string id;  // empty: the paper has no identifier
    std::string name;
    std::string localizedName;  // empty: the name serves
    double width = 0;           // points, portrait
    double height = 0;
    PMRect margins{0, 0, 0, 0};  // unprintable edges in points, portrait
};

struct PrintBackendPrinter {
    std::string id;  // empty: the printer has no identifier
    std::string name;
    bool isDefault = false;
    OSStatus resolutionStatus = noErr;  // a failure here is what asking for resolutions answers
    std::vector<PMResolution> resolutions;
    std::vector<PrintBackendPaper> papers;  // the first is the printer's default paper
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // The printers present now; a failure status when they cannot be listed.
    virtual OSStatus ListPrinters(std::vector<PrintBackendPrinter>& printers) = 0;
};

// Installs the backend that later sessions and printer lists use; null removes it. A session
// keeps the backend it was created with.
void SetPrintBackend(std::shared_ptr<PrintBackend> backend);
std::shared_ptr<PrintBackend> CurrentPrintBackend();

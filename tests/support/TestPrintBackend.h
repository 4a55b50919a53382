#pragma once
// A print backend whose printers a test sets, installed for the length of a scope.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PrintBackend.h"

class TestPrintBackend : public PrintBackend {
public:
    OSStatus ListPrinters(std::vector<PrintBackendPrinter>& printers) override;
    void SetPrinters(std::vector<PrintBackendPrinter> printers);
    // A failure status makes the printers unlistable.
    void SetStatus(OSStatus status);

private:
    std::mutex m_Lock;
    std::vector<PrintBackendPrinter> m_Printers;  // guarded by m_Lock
    OSStatus m_Status = noErr;                    // guarded by m_Lock
};

class ScopedTestPrintBackend {
public:
    explicit ScopedTestPrintBackend(std::vector<PrintBackendPrinter> printers = {});
    ~ScopedTestPrintBackend();
    ScopedTestPrintBackend(const ScopedTestPrintBackend&) = delete;
    ScopedTestPrintBackend& operator=(const ScopedTestPrintBackend&) = delete;

    TestPrintBackend& Backend() { return *m_Backend; }

private:
    std::shared_ptr<TestPrintBackend> m_Backend;
};

// A paper of the given size in points with equal margins on all four sides.
PrintBackendPaper TestPaper(const std::string& id, double width, double height, double margin);
// A4 (595 x 842) and US Letter (612 x 792) with 18-point margins.
PrintBackendPaper TestA4();
PrintBackendPaper TestLetter();
PrintBackendPrinter TestPrinter(const std::string& id, bool isDefault, std::vector<PMResolution> resolutions,
                                std::vector<PrintBackendPaper> papers = {TestA4(), TestLetter()});

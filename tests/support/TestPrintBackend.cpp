#include "TestPrintBackend.h"

#include <utility>

OSStatus TestPrintBackend::ListPrinters(std::vector<PrintBackendPrinter>& printers)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_Status != noErr)
        return m_Status;
    printers = m_Printers;
    return noErr;
}

void TestPrintBackend::SetPrinters(std::vector<PrintBackendPrinter> printers)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Printers = std::move(printers);
}

void TestPrintBackend::SetStatus(OSStatus status)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Status = status;
}

ScopedTestPrintBackend::ScopedTestPrintBackend(std::vector<PrintBackendPrinter> printers)
    : m_Backend(std::make_shared<TestPrintBackend>())
{
    m_Backend->SetPrinters(std::move(printers));
    SetPrintBackend(m_Backend);
}

ScopedTestPrintBackend::~ScopedTestPrintBackend()
{
    SetPrintBackend(nullptr);
}

PrintBackendPaper TestPaper(const std::string& id, double width, double height, double margin)
{
    PrintBackendPaper paper;
    paper.id = id;
    paper.name = id + " name";
    paper.localizedName = id + " localised";
    paper.width = width;
    paper.height = height;
    paper.margins = PMRect{margin, margin, margin, margin};
    return paper;
}

PrintBackendPaper TestA4()
{
    return TestPaper("iso-a4", 595, 842, 18);
}

PrintBackendPaper TestLetter()
{
    return TestPaper("na-letter", 612, 792, 18);
}

PrintBackendPrinter TestPrinter(const std::string& id, bool isDefault, std::vector<PMResolution> resolutions,
                                std::vector<PrintBackendPaper> papers)
{
    PrintBackendPrinter printer;
    printer.id = id;
    printer.name = id + " name";
    printer.isDefault = isDefault;
    printer.resolutions = std::move(resolutions);
    printer.papers = std::move(papers);
    return printer;
}

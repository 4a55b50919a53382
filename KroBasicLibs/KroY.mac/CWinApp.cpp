#include "CWinApp.h"

namespace {

AfxMessageBoxProc afxMessageBoxProc = nullptr;
constexpr int kAnswerCancel = 2;

} // namespace

CWinApp* CWinApp::s_instance = nullptr;

CWinApp::CWinApp()
{
    s_instance = this;
}

CWinApp::~CWinApp()
{
    s_instance = nullptr;
}

CWinApp* AfxGetApp()
{
    return CWinApp::s_instance;
}

void InitAfxMessageBox(AfxMessageBoxProc procedure)
{
    afxMessageBoxProc = procedure;
}

int AfxMessageBox(const char* text, unsigned type, unsigned helpId, AfxMessageBoxCallback callback, void* reference)
{
    return afxMessageBoxProc ? afxMessageBoxProc(text, type, helpId, callback, reference) : kAnswerCancel;
}

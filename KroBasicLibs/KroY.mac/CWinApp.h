#pragma once
// The MFC application object and the message-box hook. The values here are plain process-wide
// settings, made before other threads read them.

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The last constructed application object until it is destroyed.
    static CWinApp* s_instance;
};

CWinApp* AfxGetApp();

using AfxMessageBoxCallback = bool (*)(void*);
using AfxMessageBoxProc = int (*)(const char* text, unsigned type, unsigned helpId, AfxMessageBoxCallback callback,
                                  void* reference);

// Null removes the procedure.
void InitAfxMessageBox(AfxMessageBoxProc procedure);
// The procedure's answer; 2 (cancel) when none is installed.
int AfxMessageBox(const char* text, unsigned type = 0, unsigned helpId = 0, AfxMessageBoxCallback callback = nullptr,
                  void* reference = nullptr);

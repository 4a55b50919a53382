#pragma once
// The small wrapper through which asynchronous reads talk to the fork layer: MacAsyncFileIO
// opens a file's data fork for asynchronous use, MacDeviceParamBlock is the request block with a
// completion function attached, and MacAsyncFileCampletionCallback is the completion routine and
// the interface of the objects that wait for completions.
//
// A request sets its completion function and user pointer with SetCallback, puts s_callbackUpp
// in the block's completion slot and the fork of the file's MacAsyncFileIO block in the request,
// and issues PBReadForkAsync. The completion routine then runs once, on an I/O thread.

#include <cstdint>
#include <memory>

#include "AsyncFileRead.h"

class tOSXFileSpec;

class MacDeviceParamBlock {
public:
    using CallbackFunc = void (*)(void* pUser);

    MacDeviceParamBlock() = default;

    void SetCallback(CallbackFunc pFunc, void* pUser);
    // The request block is the first member, so the routine finds its MacDeviceParamBlock and
    // calls the stored function with the stored user pointer.
    static void CallCallbackFunc(FSForkIOParam* pParam);

    FSForkIOParam m_Param;  // must stay the first member
    FSIORefNum m_nForkRefNum = -1;
    CallbackFunc m_pCallbackFunc = nullptr;
    void* m_pCallbackUser = nullptr;
};

class MacAsyncFileCampletionCallback {
public:
    virtual void Complete() = 0;
    virtual ~MacAsyncFileCampletionCallback() = default;

    // What the fork layer calls when a request ends; the same as CallCallbackFunc.
    static void CompletionCallback(FSForkIOParam* pParam);
    static const IOCompletionUPP s_callbackUpp;
};

class MacAsyncFileIO {
public:
    MacAsyncFileIO() = default;
    MacAsyncFileIO(MacAsyncFileIO const&) = delete;
    MacAsyncFileIO& operator=(MacAsyncFileIO const&) = delete;
    virtual ~MacAsyncFileIO();

    // -1 when open already or the file spec names no existing file; a fork-layer failure
    // is answered as it is (memFullErr when no request block can be had).
    int16_t Open(tOSXFileSpec& spec, int16_t permission);
    // The fork's size apart from the status: -1 when closed or the size cannot be had.
    int16_t GetLength(uint64_t* pLength) const;
    // A close that fails keeps the block: the object still counts as open.
    void Close();
    bool IsOpen() const { return m_pParamBlock != nullptr; }
    MacDeviceParamBlock const* GetParamBlock() const { return m_pParamBlock.get(); }

private:
    std::unique_ptr<MacDeviceParamBlock> m_pParamBlock;  // null while closed
};

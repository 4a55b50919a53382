#include "MacAsyncFileIO.h"

#include <new>
#include <type_traits>

#include "KroZStatus.h"
#include "tOSXFileSpec.h"

static_assert(std::is_standard_layout_v<MacDeviceParamBlock>,
              "the request block is found again from its first member");

void MacDeviceParamBlock::SetCallback(CallbackFunc pFunc, void* pUser)
{
    m_pCallbackFunc = pFunc;
    m_pCallbackUser = pUser;
}

void MacDeviceParamBlock::CallCallbackFunc(FSForkIOParam* pParam)
{
    MacDeviceParamBlock* pBlock = reinterpret_cast<MacDeviceParamBlock*>(pParam);
    if (pBlock->m_pCallbackFunc)
        pBlock->m_pCallbackFunc(pBlock->m_pCallbackUser);
}

void MacAsyncFileCampletionCallback::CompletionCallback(FSForkIOParam* pParam)
{
    MacDeviceParamBlock::CallCallbackFunc(pParam);
}

const IOCompletionUPP MacAsyncFileCampletionCallback::s_callbackUpp = &MacAsyncFileCampletionCallback::CompletionCallback;

MacAsyncFileIO::~MacAsyncFileIO()
{
    Close();
}

int16_t MacAsyncFileIO::Open(tOSXFileSpec& spec, int16_t permission)
{
    FSRef ref;
    if (m_pParamBlock || !spec.GetFSRef(ref))
        return KROZ_ERR_FAILED;
    std::unique_ptr<MacDeviceParamBlock> pBlock(new (std::nothrow) MacDeviceParamBlock);
    if (!pBlock)
        return memFullErr;
    HFSUniStr255 forkName;
    OSErr err = FSGetDataForkName(&forkName);
    if (err != kFMNoErr)
        return err;
    FSIORefNum forkRefNum = -1;
    err = FSOpenFork(&ref, forkName.length, forkName.unicode, int8_t(permission), &forkRefNum);
    if (err != kFMNoErr)
        return err;
    pBlock->m_nForkRefNum = forkRefNum;
    m_pParamBlock = std::move(pBlock);
    return KROZ_OK;
}

int16_t MacAsyncFileIO::GetLength(uint64_t* pLength) const
{
    if (!pLength || !m_pParamBlock)
        return KROZ_ERR_FAILED;
    return FSGetForkSize(m_pParamBlock->m_nForkRefNum, pLength) == kFMNoErr ? KROZ_OK : KROZ_ERR_FAILED;
}

void MacAsyncFileIO::Close()
{
    if (m_pParamBlock && FSCloseFork(m_pParamBlock->m_nForkRefNum) == kFMNoErr)
        m_pParamBlock.reset();
}

#include "KroE3DCMManager.h"

#include <cstdio>
#include <string>

#include "KroZDebug.h"
#include "KroZFile.h"
#include "KroZHS2009Flag.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorageFile.h"

namespace {

constexpr const char* kSourcePath = "KroBasicLibs/KroE/KROE_Libraries/KroE3DCMManager";
constexpr const char* kDelayFailed =
    "KroE3DCMManager::AppendDelay() : 遅延読み込みに失敗しました。致命的なエラーなので必ず原因を突き止めてください。"
    "読み込みに失敗したファイル=%s";

void RecordDelayFailure(KroYPathSpecA const& path)
{
    KroZTryAllocate([&] {
        const KroZString name = path.GetDisplayString(-1);
        const char* text = static_cast<const char*>(name);
        const std::string file = text != nullptr ? text : "";
        std::string message(std::char_traits<char>::length(kDelayFailed) + file.size() + 1, '\0');
        const int length = std::snprintf(message.data(), message.size(), kDelayFailed, file.c_str());
        message.resize(length > 0 ? static_cast<size_t>(length) : 0);
        KroZDebug::Assert(0, kSourcePath, __LINE__, message.c_str(), 1, 0, nullptr);
    });
}

} // namespace

KroE3DCMManager::KroE3DCMManager() : m_nMappingCount(0), m_nDelayCount(0), m_bDelayLoad(KroZHS2009Flag::ms_bHS2009) {}

KroE3DCMManager::~KroE3DCMManager() = default;

int16_t KroE3DCMManager::Append3DMapping(KroYPathSpecA const& path)
{
    if (!m_bDelayLoad)
        return _Append3DMapping(path);
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    if (m_nDelayCount >= kMaxDelayed || !path.IsValid())
        return KROZ_ERR_FAILED;
    m_DelayPathList[m_nDelayCount] = path;
    ++m_nDelayCount;
    return KROZ_OK;
}

int16_t KroE3DCMManager::_Append3DMapping(KroYPathSpecA const& path)
{
    KroZObjContainer<KroZStorageFile> storage;
    int16_t status = path.CreateStorageFile(&storage);
    if (status != KROZ_OK)
        return status;
    KroZStorageFile* file = storage.Get();
    if (file == nullptr)
        return KROZ_ERR_FAILED;
    status = file->Open(KroZFile::EOpenPerm_Read);
    if (status != KROZ_OK)
        return status;

    KroZObjContainer<KroZColor3DMapping> mapping;
    mapping.Set(KroZNewNoThrow<KroZColor3DMapping>(kMappingMaxValue));
    if (mapping.Get() == nullptr) {
        status = KROZ_ERR_FAILED;
    } else {
        status = mapping.Get()->ReadMappingData(file);
        if (status == KROZ_OK)
            status = _Append3DMapping(mapping);
    }
    file->Close();
    return status;
}

int16_t KroE3DCMManager::AppendDelay()
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    int16_t result = 1;
    for (int i = 0; i < m_nDelayCount; ++i) {
        const int16_t status = _Append3DMapping(m_DelayPathList[i]);
        if (status == KROZ_OK)
            continue;
        RecordDelayFailure(m_DelayPathList[i]);
        if (result >= 0)
            result = status;
    }
    m_nDelayCount = 0;
    return result;
}

int16_t KroE3DCMManager::Search3DMapping(KroZObjContainer<KroZColor3DMapping>* pOut, _ID_3DLUT id, int* pSlot)
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    AppendDelay();
    return _Search3DMapping(pOut, id, pSlot);
}

int16_t KroE3DCMManager::_Search3DMapping(KroZObjContainer<KroZColor3DMapping>* pOut, _ID_3DLUT id, int* pSlot)
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    bool found = false;
    for (int i = 0; i < m_nMappingCount; ++i) {
        const KroZColor3DMapping* mapping = m_MappingList[i].Get();
        if (mapping == nullptr || mapping->Get3DLutID() != id)
            continue;
        if (pOut != nullptr)
            pOut->ReleaseAndSet(m_MappingList[i]);
        if (pSlot != nullptr)
            *pSlot = i;
        found = true;
    }
    return found ? KROZ_OK : KROZ_ERR_FAILED;
}

int16_t KroE3DCMManager::Append3DMapping(KroZObjContainer<KroZColor3DMapping> mapping)
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    AppendDelay();
    return _Append3DMapping(mapping);
}

int16_t KroE3DCMManager::_Append3DMapping(KroZObjContainer<KroZColor3DMapping> mapping)
{
    const KroZColor3DMapping* added = mapping.Get();
    if (added == nullptr)
        return KROZ_ERR_FAILED;
    const _ID_3DLUT id = added->Get3DLutID();
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    int slot = -1;
    for (int i = 0; i < m_nMappingCount; ++i) {
        const KroZColor3DMapping* loaded = m_MappingList[i].Get();
        if (loaded != nullptr && loaded->Get3DLutID() == id)
            slot = i;
    }
    if (slot < 0) {
        if (m_nMappingCount >= kMaxMappings)
            return KROZ_ERR_FAILED;
        slot = m_nMappingCount++;
    }
    m_MappingList[slot].ReleaseAndSet(mapping);
    return KROZ_OK;
}

int32_t KroE3DCMManager::GetMappingCount() const
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    return m_nMappingCount;
}

int32_t KroE3DCMManager::GetDelayCount() const
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    return m_nDelayCount;
}

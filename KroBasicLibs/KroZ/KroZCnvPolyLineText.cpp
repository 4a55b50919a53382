// The stored forms of a curve: a block of text lines in a storage, and two items of an ini
// section. Both hold the points only.

#include "KroZCnvPolyLine.h"

#include "KroZBuffer.h"
#include "KroZFile.h"
#include "KroZObjContainer.h"
#include "KroZStorage.h"
#include "KroZStorageFile.h"
#include "KroZStorageStrIO.h"
#include "KroZStorageTools.h"
#include "KroZString.h"

#include <cstdio>

namespace {
constexpr const char* kDefaultName = "KroZCnvPolyLine=";
// Read cache of the line reader, in KiB.
constexpr int32_t kReadCacheKiB = 10;
// Point counts from here on are refused before anything is allocated.
constexpr int kMaxTextPoints = 32768;

KROZSTATUS WriteText(KroZStorage* storage, const KroZString& text)
{
    return KroZStorageTools::WriteStorage(storage, static_cast<const char*>(text), text.GetLength());
}
}

KROZSTATUS KroZCnvPolyLine::WriteToTextFile(KroZStorage* storage, const char* name) const
{
    if (storage == nullptr)
        return -1;
    KroZString line;
    if (name != nullptr)
        line.Format("%s\t%d\r\n", name, m_nPointNum);
    else
        line.Format("KroZCnvPolyLine=\t%d\r\n", m_nPointNum);
    KROZSTATUS status = WriteText(storage, line);
    for (int i = 0; status == KROZ_OK && i < m_nPointNum; ++i) {
        line.Format("%lf\t%lf\r\n", m_pPoint[i].x, m_pPoint[i].y);
        status = WriteText(storage, line);
    }
    return status;
}

KROZSTATUS KroZCnvPolyLine::WriteToTextFile(const void* fileSpec, const char* name) const
{
    KroZStorageFile* file = KroZStorageTools::CreateStorageFile(fileSpec);
    if (file == nullptr)
        return -1;
    KroZObjContainer<KroZStorage> holder;
    holder.Set(file);
    KROZSTATUS status = file->CreateOpen(KroZFile::EOpenPerm_WriteNew);
    if (status != KROZ_OK)
        return status;
    status = WriteToTextFile(static_cast<KroZStorage*>(file), name);
    const KROZSTATUS closed = file->Close();
    return status != KROZ_OK ? status : closed;
}

KROZSTATUS KroZCnvPolyLine::ReadFromTextFile(KroZStorage* storage, const char* name)
{
    if (storage == nullptr)
        return -1;
    if (name == nullptr)
        name = kDefaultName;
    // Released on every path, which leaves the storage just behind the last line read, where a
    // following block starts.
    KroZStorageStrIO reader(storage, kReadCacheKiB, 0);
    KroZString line;
    int prefix = 0;
    int n = 0;
    if (reader.GetString(line) != 1 || KroZString::strpicmp(line, name, &prefix) != 0 ||
        std::sscanf(static_cast<const char*>(line) + prefix, "%d", &n) != 1)
        return -1;
    if (n >= kMaxTextPoints)
        return -1;
    if (n < 2)
        return ResetPoint();
    KroZBuffer<_KROZVECTOR2> buffer;
    _KROZVECTOR2* p = buffer.NewFunc(n, 1);
    if (p == nullptr)
        return -1;
    for (int i = 0; i < n; ++i) {
        if (reader.GetString(line) != 1 ||
            std::sscanf(static_cast<const char*>(line), "%lf%*[, \t]%lf", &p[i].x, &p[i].y) != 2)
            return -1;
    }
    return SetPoint(p, n, 1);
}

// The ini forms need the settings subsystem's ini files and sections, which are not part of
// this library yet: until they are, these refuse.
KROZSTATUS KroZCnvPolyLine::Write(KroZIniFileIOSection* /*section*/, const char* /*countKey*/,
                                  const char* /*pointsKey*/) const
{
    return KROZ_ERR_FAILED;
}

KROZSTATUS KroZCnvPolyLine::Write(KroZIniFileIO* /*ini*/, const char* /*sectionName*/, const char* /*countKey*/,
                                  const char* /*pointsKey*/) const
{
    return KROZ_ERR_FAILED;
}

KROZSTATUS KroZCnvPolyLine::Read(const KroZIniFileIOSection* /*section*/, const char* /*countKey*/,
                                 const char* /*pointsKey*/)
{
    return KROZ_ERR_FAILED;
}

KROZSTATUS KroZCnvPolyLine::Read(const KroZIniFileIO* /*ini*/, const char* /*sectionName*/,
                                 const char* /*countKey*/, const char* /*pointsKey*/)
{
    return KROZ_ERR_FAILED;
}

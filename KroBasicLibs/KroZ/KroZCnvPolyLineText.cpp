// The stored forms of a curve: a block of text lines in a storage, and two items of an ini
// section. Both hold the points only.

#include "KroZCnvPolyLine.h"

#include "KroZBuffer.h"
#include "KroZFile.h"
#include "KroZIniFileIO.h"
#include "KroZObjContainer.h"
#include "KroZStorage.h"
#include "KroZStorageFile.h"
#include "KroZStorageStrIO.h"
#include "KroZStorageTools.h"
#include "KroZString.h"

#include <cstdio>
#include <new>

namespace {
constexpr const char* kDefaultName = "KroZCnvPolyLine=";
// Read cache of the line reader, in KiB.
constexpr int32_t kReadCacheKiB = 10;
// Point counts from here on are refused before anything is allocated (text and ini forms).
constexpr int kMaxTextPoints = 32768;

KROZSTATUS WriteText(KroZStorage* storage, const KroZString& text)
{
    return KroZStorageTools::WriteStorage(storage, static_cast<const char*>(text), text.GetLength());
}

// Engine strings and the line reader grow with their text; a text too large for memory is a
// failure of the call, not an exception for its caller.
template <class F>
KROZSTATUS WithoutThrowing(F f)
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
}

KROZSTATUS KroZCnvPolyLine::WriteToTextFile(KroZStorage* storage, const char* name) const
{
    if (storage == nullptr)
        return -1;
    return WithoutThrowing([this, storage, name] { return WriteLines(storage, name); });
}

KROZSTATUS KroZCnvPolyLine::WriteLines(KroZStorage* storage, const char* name) const
{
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
    return WithoutThrowing([this, storage, name] { return ReadLines(storage, name != nullptr ? name : kDefaultName); });
}

KROZSTATUS KroZCnvPolyLine::ReadLines(KroZStorage* storage, const char* name)
{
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

KROZSTATUS KroZCnvPolyLine::Write(KroZIniFileIOSection* section, const char* countKey, const char* pointsKey) const
{
    if (section == nullptr || countKey == nullptr || pointsKey == nullptr)
        return -1;
    // The numbers are gathered before anything is set, so a failure leaves no half record.
    KroZBuffer<double> buffer;
    double* values = m_nPointNum > 0 ? buffer.NewFunc(2 * m_nPointNum, 1) : nullptr;
    if (m_nPointNum > 0 && values == nullptr)
        return -1;
    for (int i = 0; i < m_nPointNum; ++i) {
        values[2 * i] = m_pPoint[i].x;
        values[2 * i + 1] = m_pPoint[i].y;
    }
    const KROZSTATUS status = section->SetINT32S(countKey, m_nPointNum);
    if (status != KROZ_OK)
        return status;
    return section->SetFLT64(pointsKey, values, 2 * m_nPointNum, -1);
}

KROZSTATUS KroZCnvPolyLine::Write(KroZIniFileIO* ini, const char* sectionName, const char* countKey,
                                  const char* pointsKey) const
{
    if (ini == nullptr || sectionName == nullptr || countKey == nullptr || pointsKey == nullptr)
        return -1;
    KroZIniFileIOSection* section = nullptr;
    const KROZSTATUS status = ini->ReserveSection(sectionName, section);
    if (status != KROZ_OK)
        return status;
    return Write(section, countKey, pointsKey);
}

KROZSTATUS KroZCnvPolyLine::Read(const KroZIniFileIOSection* section, const char* countKey, const char* pointsKey)
{
    if (section == nullptr || countKey == nullptr || pointsKey == nullptr)
        return -1;
    // Two slots: an item holding more than one count is refused.
    int32_t counts[2] = {};
    if (section->SearchINT32S(countKey, counts, 2) != 1 || counts[0] < 1 || counts[0] >= kMaxTextPoints)
        return -1;
    const int n = counts[0];
    KroZBuffer<double> values;
    KroZBuffer<_KROZVECTOR2> points;
    // One more than needed: an item holding more than 2n numbers is refused too.
    double* v = values.NewFunc(2 * n + 1, 1);
    _KROZVECTOR2* p = points.NewFunc(n, 1);
    if (v == nullptr || p == nullptr || section->SearchFLT64(pointsKey, v, 2 * n + 1) != 2 * n)
        return -1;
    for (int i = 0; i < n; ++i)
        p[i] = {v[2 * i], v[2 * i + 1]};
    return SetPoint(p, n, 1);
}

KROZSTATUS KroZCnvPolyLine::Read(const KroZIniFileIO* ini, const char* sectionName, const char* countKey,
                                 const char* pointsKey)
{
    if (ini == nullptr || sectionName == nullptr || countKey == nullptr || pointsKey == nullptr)
        return -1;
    const KroZIniFileIOSection* section = ini->SearchSection(sectionName, nullptr, 0, 1);
    if (section == nullptr)
        return -1;
    return Read(section, countKey, pointsKey);
}

// The profile's text form: gains, linear matrix and the nonlinear curves.

#include "KroZColorProfile.h"

#include "KroZStorage.h"
#include "KroZStorageStrIO.h"
#include "KroZStorageTools.h"
#include "KroZString.h"

#include <cstdio>
#include <new>

namespace {
// Read cache of the line reader, in KiB.
constexpr int32_t kReadCacheKiB = 10;

enum Key { kBalance, kMatrixR, kMatrixG, kMatrixB, kKeyCount };
constexpr const char* kKeys[kKeyCount] = {"Balance R:G:B=", "MatrixR R:G:B=", "MatrixG R:G:B=", "MatrixB R:G:B="};

// Output channel of each matrix line (blue 0, green 1, red 2).
constexpr int kMatrixColumn[kKeyCount] = {-1, 2, 1, 0};

// The three values of each key line, red first, as read; false at the end of the text, at an
// unknown line or at a line with fewer than three numbers.
bool ReadKeyLines(KroZStorage* storage, double (&values)[kKeyCount][3])
{
    // The reader leaves the storage just behind the last line it consumed.
    KroZStorageStrIO reader(storage, kReadCacheKiB, 0);
    bool seen[kKeyCount] = {};
    int seenCount = 0;
    KroZString line;
    while (seenCount < kKeyCount) {
        if (reader.GetString(line) != 1)
            return false;
        int key = 0;
        int prefix = 0;
        while (key < kKeyCount && KroZString::strpicmp(line, kKeys[key], &prefix) != 0)
            ++key;
        if (key == kKeyCount)
            return false;
        double* v = values[key];
        if (std::sscanf(static_cast<const char*>(line) + prefix, "%lf%*[ \t,]%lf%*[ \t,]%lf", &v[0], &v[1], &v[2]) != 3)
            return false;
        if (!seen[key]) {
            seen[key] = true;
            ++seenCount;
        }
    }
    return true;
}
}  // namespace

KROZSTATUS KroZColorProfile::WriteToTextFile(KroZStorage* storage) const
{
    if (storage == nullptr)
        return -1;
    try {
        const double* gain = m_LinearGain.v;
        KroZString line;
        line.Format("Balance R:G:B=%12f, %12f, %12f\r\n", gain[2], gain[1], gain[0]);
        KROZSTATUS status = KroZStorageTools::WriteStorage(storage, static_cast<const char*>(line), line.GetLength());
        for (int key = kMatrixR; key < kKeyCount && status == KROZ_OK; ++key) {
            const int j = kMatrixColumn[key];
            line.Format("%s%12f, %12f, %12f\r\n", kKeys[key], m_LinearMatrix.v[2].v[j], m_LinearMatrix.v[1].v[j],
                        m_LinearMatrix.v[0].v[j]);
            status = KroZStorageTools::WriteStorage(storage, static_cast<const char*>(line), line.GetLength());
        }
        if (status != KROZ_OK)
            return status;
        return m_NonLinear.WriteToTextFile(storage);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

KROZSTATUS KroZColorProfile::ReadFromTextFile(KroZStorage* storage)
{
    if (storage == nullptr)
        return -1;
    try {
        double values[kKeyCount][3] = {};
        if (!ReadKeyLines(storage, values))
            return -1;
        KroZColorNonlinear curves(m_NonLinear);
        const KROZSTATUS status = curves.ReadFromTextFile(storage);
        if (status != KROZ_OK)
            return status;
        for (int key = kMatrixR; key < kKeyCount; ++key) {
            const int j = kMatrixColumn[key];
            for (int i = 0; i < 3; ++i)
                m_LinearMatrix.v[2 - i].v[j] = values[key][i];
        }
        m_LinearGain = KroZVector3(values[kBalance][2], values[kBalance][1], values[kBalance][0]);
        SetNonLinear(&curves);
        CalcConvertMatrix();
        DisposeCache();
        return KROZ_OK;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

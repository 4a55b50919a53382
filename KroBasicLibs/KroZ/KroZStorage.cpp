#include "KroZStorage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "KroZBuffer.h"
#include "KroZDebug.h"
#include "KroZStatus.h"
#include "KroZString.h"

namespace {

constexpr double kFlt64Scale = 1e14;
constexpr uint64_t kFlt64MaxMantissa = 99999999999999ULL;
constexpr uint64_t kFlt64SignBit = 1ULL << 47;

void PutLE(uint8_t* p, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint64_t GetLE(uint8_t const* p, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<uint64_t>(p[i]) << (8 * i);
    }
    return value;
}

bool HasAll(int32_t attributes, int32_t bits) { return (attributes & bits) == bits; }

}  // namespace

KroZStorage::KroZStorage() : m_nMarker(0), m_nLength(0) {}

KroZStorage::~KroZStorage() = default;

int32_t KroZStorage::GetType() const { return kTypeStorage; }

int16_t KroZStorage::SetMarker(int32_t offset, EStorageFrom from)
{
    int64_t target = m_nMarker;
    switch (from) {
    case EStorageFrom_Begin:
        target = offset;
        break;
    case EStorageFrom_End:
        target = static_cast<int64_t>(GetLength()) - offset;
        break;
    case EStorageFrom_Current:
        target = static_cast<int64_t>(m_nMarker) + offset;
        break;
    }
    m_nMarker = static_cast<int32_t>(std::clamp<int64_t>(target, 0, std::max(GetLength(), 0)));
    return KROZ_OK;
}

int32_t KroZStorage::GetMarker() const { return m_nMarker; }

int16_t KroZStorage::SetMarker64(int64_t, EStorageFrom) { return KROZ_ERR_FAILED; }

int64_t KroZStorage::GetMarker64() const { return -1; }

int16_t KroZStorage::SetLength(int32_t length)
{
    int32_t oldLength = GetLength();
    m_nLength = length;
    if (length < oldLength) {
        SetMarker(GetMarker(), EStorageFrom_Begin);
    }
    return KROZ_OK;
}

int32_t KroZStorage::GetLength() const { return m_nLength; }

int16_t KroZStorage::Write(void const*, int32_t&) { return KROZ_ERR_NOT_OFFERED; }

int16_t KroZStorage::Read(void*, int32_t& count)
{
    count = 0;
    return KROZ_ERR_NOT_OFFERED;
}

int16_t KroZStorage::Flush() { return KROZ_OK; }

int16_t KroZStorage::AutoClose() { return KROZ_OK; }

int16_t KroZStorage::CopyFrom(KroZStorage const& source, int32_t chunkBytes)
{
    if (canCopy(source) == 0 ||
        !HasAll(GetAttribute(), kAttrWritable | kAttrCopyBoth | kAttrCopyDestination)) {
        return KROZ_STORAGE_COPY_REFUSED;
    }
    int32_t len = source.GetLength();
    if (len < 0) {
        return KROZ_ERR_FAILED;  // the source could not tell its length: that is no empty source
    }
    if (len == 0) {
        return KROZ_OK;
    }
    if (GetLength() != len) {
        int16_t status = SetLength(len);
        if (status != KROZ_OK) {
            return status;
        }
    }
    // The source is only read and its marker is put back, so the copy leaves it as it was.
    KroZStorage& src = const_cast<KroZStorage&>(source);
    int32_t savedSource = src.GetMarker();
    int32_t savedThis = GetMarker();
    auto restore = [&]() -> int16_t {
        int16_t a = SetMarker(savedThis, EStorageFrom_Begin);
        int16_t b = src.SetMarker(savedSource, EStorageFrom_Begin);
        return a != KROZ_OK ? a : b;
    };
    int16_t status = src.SetMarker(0, EStorageFrom_Begin);
    if (status == KROZ_OK) {
        status = SetMarker(0, EStorageFrom_Begin);
    }
    if (status != KROZ_OK) {
        restore();
        return status;
    }
    int32_t chunk = chunkBytes > 0 ? chunkBytes : len;
    KroZBuffer<uint8_t> buffer;
    if (buffer.NewFunc(chunk, 1) == nullptr) {
        restore();
        return KROZ_STORAGE_COPY_REFUSED;
    }
    int32_t total = 0;
    int32_t n = chunk;
    do {
        n = chunk;
        status = src.Read(buffer.GetBuffer(), n);
        if (status != KROZ_OK && n <= 0) {
            break;
        }
        // A file at its end fails the read but delivers its last bytes: they are still copied.
        status = WriteAll(buffer.GetBuffer(), n);
        if (status != KROZ_OK) {
            break;
        }
        total += n;
    } while (total < len && n == chunk);
    buffer.DeleteFunc();
    int16_t restored = restore();
    if (status == KROZ_OK && total < len) {
        status = KROZ_ERR_FAILED;  // the source ended early: the copy is incomplete
    }
    return status != KROZ_OK ? status : restored;
}

int32_t KroZStorage::GetAttribute() const { return kAttrDefault; }

int16_t KroZStorage::GetItsFileLocation(KroZFileSpecify4html*) const { return KROZ_ERR_FAILED; }

uint8_t* KroZStorage::GetDataPtr(int32_t* pRemainBytes)
{
    if (pRemainBytes != nullptr) {
        *pRemainBytes = 0;
    }
    return nullptr;
}

int16_t KroZStorage::GetCacheManKey(KroZCacheManKey*) const
{
    KroZDebug::TraceR("KroZStorage::GetCacheManKey() この関数は派生クラスで実装してください。\n");
    return KROZ_ERR_FAILED;
}

int16_t KroZStorage::SetFileReadPattern(int32_t, int32_t, int32_t) { return KROZ_ERR_FAILED; }

int16_t KroZStorage::ResetAnalizeReadLocation() { return KROZ_ERR_FAILED; }

int16_t KroZStorage::GetAnalizeReadLocation(int32_t*, int32_t*, int32_t*, int32_t*) const
{
    return KROZ_ERR_FAILED;
}

int16_t KroZStorage::SetFileReadAnalizer(KroZObjContainer<KroZFileReadAnalizer>) { return KROZ_ERR_FAILED; }

int16_t KroZStorage::SetFileReadAnalize(uint8_t) { return KROZ_ERR_FAILED; }

int32_t KroZStorage::canCopy(KroZStorage const& source) const
{
    return HasAll(source.GetAttribute(), kAttrReadable | kAttrCopyBoth | kAttrCopySource) ? 1 : 0;
}

int16_t KroZStorage::WriteFrom(KroZStorage& source, int32_t count, int32_t chunkBytes)
{
    int32_t available = source.GetLength() - source.GetMarker();
    if (count < 0 || available < count) {
        return KROZ_ERR_FAILED;
    }
    int32_t total = count == 0 ? available : count;
    if (total <= 0) {
        return KROZ_OK;
    }
    int32_t chunk = (chunkBytes <= 0 || chunkBytes > total) ? total : chunkBytes;
    KroZBuffer<uint8_t> buffer;
    if (buffer.NewFunc(chunk, 1) == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    int16_t status = KROZ_OK;
    while (total > 0) {
        int32_t n = std::min(chunk, total);
        status = source.Read(buffer.GetBuffer(), n);
        if (status == KROZ_OK && n <= 0) {
            status = KROZ_ERR_FAILED;  // the source ran dry before count bytes
        }
        if (status != KROZ_OK) {
            break;
        }
        status = WriteAll(buffer.GetBuffer(), n);
        if (status != KROZ_OK) {
            break;
        }
        total -= n;
    }
    return status;
}

int16_t KroZStorage::WriteAll(void const* pSrc, int32_t count)
{
    int32_t n = count;
    int16_t status = Write(pSrc, n);
    if (status == KROZ_OK && n != count) {
        status = KROZ_ERR_FAILED;
    }
    return status;
}

int16_t KroZStorage::ReadAll(void* pDst, int32_t count)
{
    int32_t n = count;
    int16_t status = Read(pDst, n);
    if (status == KROZ_OK && n != count) {
        status = KROZ_ERR_FAILED;
    }
    return status;
}

template <class T>
int16_t KroZStorage::WriteLittleEndian(T value)
{
    uint8_t bytes[sizeof(T)];
    PutLE(bytes, static_cast<uint64_t>(value), sizeof(T));
    return WriteAll(bytes, sizeof(T));
}

template <class T>
int16_t KroZStorage::ReadLittleEndian(T& value)
{
    uint8_t bytes[sizeof(T)];
    int16_t status = ReadAll(bytes, sizeof(T));
    if (status == KROZ_OK) {
        value = static_cast<T>(GetLE(bytes, sizeof(T)));
    }
    return status;
}

int16_t KroZStorage::Write_INT8S(int8_t value) { return WriteAll(&value, 1); }

int16_t KroZStorage::Write_INT8U(uint8_t value) { return WriteAll(&value, 1); }

int16_t KroZStorage::Write_INT16S(int16_t value) { return Write_INT16U(static_cast<uint16_t>(value)); }

int16_t KroZStorage::Write_INT16U(uint16_t value) { return WriteLittleEndian(value); }

int16_t KroZStorage::Write_INT32S(int32_t value) { return Write_INT32U(static_cast<uint32_t>(value)); }

int16_t KroZStorage::Write_INT32U(uint32_t value) { return WriteLittleEndian(value); }

int16_t KroZStorage::Write_Boolean(unsigned char value) { return WriteAll(&value, 1); }

int16_t KroZStorage::Write_FLT64(double value)
{
    int exponent = 0;
    double m = std::frexp(value, &exponent);
    uint64_t magnitude = 0;
    if (!std::isnan(m)) {
        double v = std::floor(std::fabs(m) * kFlt64Scale + 0.5);
        magnitude = v >= static_cast<double>(kFlt64MaxMantissa) ? kFlt64MaxMantissa : static_cast<uint64_t>(v);
        if (m < 0.0) {
            magnitude |= kFlt64SignBit;
        }
    }
    uint8_t head[2];
    PutLE(head, static_cast<uint16_t>(std::clamp(exponent, -32768, 32767)), 2);
    int16_t status = WriteAll(head, 2);
    if (status != KROZ_OK) {
        return status;
    }
    uint8_t field[6];
    PutLE(field, magnitude, 6);
    return WriteAll(field, 6);
}

int16_t KroZStorage::Write_CString(char const* text)
{
    size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return KROZ_ERR_INVALID_ARG;
    }
    int16_t status = Write_INT32S(static_cast<int32_t>(length));
    if (status != KROZ_OK || length == 0) {
        return status;
    }
    return WriteAll(text, static_cast<int32_t>(length));
}

int16_t KroZStorage::Write_Point(KroZPoint const& point)
{
    int16_t status = Write_INT32S(point.x);
    if (status != KROZ_OK) {
        return status;
    }
    return Write_INT32S(point.y);
}

int16_t KroZStorage::Read_INT8S(int8_t& value) { return ReadAll(&value, 1); }

int16_t KroZStorage::Read_INT8U(uint8_t& value) { return ReadAll(&value, 1); }

int16_t KroZStorage::Read_INT16S(int16_t& value) { return ReadLittleEndian(value); }

int16_t KroZStorage::Read_INT16U(uint16_t& value) { return ReadLittleEndian(value); }

int16_t KroZStorage::Read_INT32S(int32_t& value) { return ReadLittleEndian(value); }

int16_t KroZStorage::Read_INT32U(uint32_t& value) { return ReadLittleEndian(value); }

int16_t KroZStorage::Read_Boolean(unsigned char& value) { return ReadAll(&value, 1); }

int16_t KroZStorage::Read_FLT64(double& value)
{
    uint16_t exponent = 0;
    int16_t status = Read_INT16U(exponent);
    if (status != KROZ_OK) {
        return status;
    }
    uint8_t field[6];
    status = ReadAll(field, 6);
    if (status != KROZ_OK) {
        return status;
    }
    uint64_t bits = GetLE(field, 6);
    double fraction = static_cast<double>(bits & (kFlt64SignBit - 1)) / kFlt64Scale;
    if ((bits & kFlt64SignBit) != 0) {
        fraction = -fraction;
    }
    value = std::ldexp(fraction, static_cast<int16_t>(exponent));
    return KROZ_OK;
}

int16_t KroZStorage::Read_CString(KroZString& text)
{
    int32_t length = 0;
    int16_t status = Read_INT32S(length);
    if (status != KROZ_OK) {
        return status;
    }
    // The stored length is file data: never allocate more than the storage can still deliver.
    if (length < 0 || length > GetLength() - GetMarker()) {
        return KROZ_ERR_FAILED;
    }
    KroZBuffer<char> bytes;
    if (bytes.NewFunc(length + 1, 1) == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    if (length > 0) {
        status = ReadAll(bytes.GetBuffer(), length);
        if (status != KROZ_OK) {
            return status;
        }
    }
    bytes.GetBuffer()[length] = '\0';
    text = bytes.GetBuffer();
    return KROZ_OK;
}

int16_t KroZStorage::Read_Point(KroZPoint& point)
{
    int16_t status = Read_INT32S(point.x);
    if (status != KROZ_OK) {
        return status;
    }
    return Read_INT32S(point.y);
}

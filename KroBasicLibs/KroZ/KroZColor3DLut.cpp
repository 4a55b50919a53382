#include "KroZColor3DLut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ByteReader.h"
#include "KroZHuffman.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZStorageMemory.h"

std::atomic<KroZColor3DLut::MappingDataReader> KroZColor3DLut::ms_pReader{
    &KroZColor3DLut::ReadMappingDataFromStream};

namespace {

// Residual codes that announce a wider value; never residuals themselves.
constexpr int8_t kEscape16 = -128;
constexpr int8_t kEscape32 = -127;

uint16_t Channel(const _KROZPIXEL48& p, int ch)
{
    return ch == 0 ? p.b : ch == 1 ? p.g : p.r;
}

void SetChannel(_KROZPIXEL48& p, int ch, uint16_t v)
{
    (ch == 0 ? p.b : ch == 1 ? p.g : p.r) = v;
}

// The prediction walk: for each channel the loops and the start values of its lines. visit is
// called for every value with (entry index, prediction) and answers false to stop.
template <class Visit>
bool WalkPrediction(int32_t points, int ch, Visit&& visit)
{
    auto index = [points, ch](int32_t outer, int32_t middle, int32_t inner) {
        int32_t a, b, c;
        if (ch == 0) {
            c = outer, b = middle, a = inner;
        } else if (ch == 1) {
            b = outer, c = middle, a = inner;
        } else {
            a = outer, b = middle, c = inner;
        }
        return (a * points + b) * points + c;
    };
    int64_t outerStart = 0;
    for (int32_t o = 0; o < points; ++o) {
        int64_t lineStart = outerStart;
        for (int32_t m = 0; m < points; ++m) {
            int64_t v[3] = {0, 0, 0};  // v[k-1], v[k-2], v[k-3]
            int64_t first = 0;
            for (int32_t k = 0; k < points; ++k) {
                int64_t predicted;
                if (k == 0)
                    predicted = lineStart;
                else if (k == 1)
                    predicted = v[0];
                else if (k == 2)
                    predicted = 2 * v[0] - v[1];
                else
                    predicted = 3 * v[0] - 3 * v[1] + v[2];
                int64_t value = 0;
                if (!visit(index(o, m, k), predicted, &value))
                    return false;
                if (k == 0)
                    first = value;
                v[2] = v[1];
                v[1] = v[0];
                v[0] = value;
            }
            if (m == 0)
                outerStart = first;
            lineStart = first;
        }
    }
    return true;
}

// Reads the stream's bytes in the given order.
class StreamInput {
public:
    StreamInput(const uint8_t* data, size_t size, bool bigEndian)
        : m_Reader(data, size), m_Order(bigEndian ? ByteReader::ByteOrder::Big : ByteReader::ByteOrder::Little)
    {
    }
    bool U16(uint16_t* v) { return m_Reader.GetU16(m_Order, v) == KROZ_OK; }
    bool U32(uint32_t* v) { return m_Reader.GetU32(m_Order, v) == KROZ_OK; }
    bool I8(int8_t* v)
    {
        uint8_t u = 0;
        if (m_Reader.GetU8(&u) != KROZ_OK)
            return false;
        *v = static_cast<int8_t>(u);
        return true;
    }
    bool Residual(int32_t* out)
    {
        int8_t head = 0;
        if (!I8(&head))
            return false;
        if (head == kEscape16) {
            uint16_t v = 0;
            if (!U16(&v))
                return false;
            *out = static_cast<int16_t>(v);
        } else if (head == kEscape32) {
            uint32_t v = 0;
            if (!U32(&v))
                return false;
            *out = static_cast<int32_t>(v);
        } else {
            *out = head;
        }
        return true;
    }
    size_t Consumed() const { return m_Reader.Position(); }

private:
    ByteReader m_Reader;
    ByteReader::ByteOrder m_Order;
};

}  // namespace

int16_t WriteData(KroZStorage* storage, int32_t value)
{
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    if (value >= -126 && value <= 127)
        return storage->Write_INT8S(static_cast<int8_t>(value));
    const bool fits16 = value >= -32768 && value <= 32767;
    int16_t status = storage->Write_INT8S(fits16 ? kEscape16 : kEscape32);
    if (status != KROZ_OK)
        return status;
    return fits16 ? storage->Write_INT16S(static_cast<int16_t>(value)) : storage->Write_INT32S(value);
}

KroZColor3DLut::KroZColor3DLut()
{
    m_Entries.NewFunc(GetLutSize(), 1);
}

KroZColor3DLut::~KroZColor3DLut() = default;

int16_t KroZColor3DLut::WriteDlt(KroZStorage* storage, _COMPRESSION_3DLUT compression) const
{
    if (storage == nullptr || !HasEntries())
        return KROZ_ERR_FAILED;
    const int32_t points = m_N + 2;
    for (int i = 0; i < 3; ++i) {
        const int16_t status = storage->Write_INT32S(points);
        if (status != KROZ_OK)
            return status;
    }
    const _KROZPIXEL48* entries = m_Entries.GetBuffer();
    const int32_t size = GetLutSize();
    int16_t status = KROZ_OK;
    if (compression == _COMPRESSION_3DLUT_DIFFERENCE) {
        for (int ch = 0; ch < 3 && status == KROZ_OK; ++ch) {
            uint16_t previous = 0;
            for (int32_t i = 0; i < size && status == KROZ_OK; ++i) {
                const uint16_t value = Channel(entries[i], ch);
                status = storage->Write_INT16U(static_cast<uint16_t>(value - previous));
                previous = value;
            }
        }
        return status;
    }
    if (compression != _COMPRESSION_3DLUT_PREDICTION)
        return KROZ_ERR_FAILED;
    for (int ch = 0; ch < 3 && status == KROZ_OK; ++ch)
        WalkPrediction(points, ch, [&](int32_t index, int64_t predicted, int64_t* value) {
            *value = Channel(entries[index], ch);
            status = WriteData(storage, static_cast<int32_t>(*value - predicted));
            return status == KROZ_OK;
        });
    return status;
}

int16_t KroZColor3DLut::ReadDlt(KroZStorage* storage, unsigned char bBigEndian, _COMPRESSION_3DLUT compression)
{
    if (storage == nullptr || !HasEntries())
        return KROZ_ERR_FAILED;
    const int32_t points = m_N + 2;
    const int32_t size = GetLutSize();
    const int64_t start = storage->GetMarker();
    const int64_t remaining = static_cast<int64_t>(storage->GetLength()) - start;
    if (start < 0 || remaining < 12 + 2 * int64_t(size))
        return KROZ_ERR_FAILED;
    // The longest body a stream can have: every residual escaped to five bytes.
    const int64_t longest = 12 + 15 * int64_t(size);
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(std::min(remaining, longest)));
    } catch (...) {
        return KROZ_ERR_NO_MEMORY;
    }
    int32_t got = static_cast<int32_t>(bytes.size());
    if (storage->Read(bytes.data(), got) != KROZ_OK || got != static_cast<int32_t>(bytes.size())) {
        storage->SetMarker(static_cast<int32_t>(start), KroZStorage::EStorageFrom_Begin);
        return KROZ_ERR_FAILED;
    }

    StreamInput in(bytes.data(), bytes.size(), bBigEndian != 0);
    _KROZPIXEL48* entries = m_Entries.GetBuffer();
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) {
        uint32_t header = 0;
        ok = in.U32(&header) && header == static_cast<uint32_t>(points);
    }
    if (ok && compression == _COMPRESSION_3DLUT_DIFFERENCE) {
        for (int ch = 0; ch < 3 && ok; ++ch) {
            uint16_t sum = 0;
            for (int32_t i = 0; i < size && ok; ++i) {
                uint16_t difference = 0;
                ok = in.U16(&difference);
                sum = static_cast<uint16_t>(sum + difference);
                SetChannel(entries[i], ch, sum);
            }
        }
    } else if (ok && compression == _COMPRESSION_3DLUT_PREDICTION) {
        for (int ch = 0; ch < 3 && ok; ++ch)
            ok = WalkPrediction(points, ch, [&](int32_t index, int64_t predicted, int64_t* value) {
                int32_t residual = 0;
                if (!in.Residual(&residual))
                    return false;
                *value = predicted + residual;
                if (*value < 0 || *value > 65535)
                    return false;
                SetChannel(entries[index], ch, static_cast<uint16_t>(*value));
                return true;
            });
    } else {
        ok = false;
    }
    storage->SetMarker(static_cast<int32_t>(start + static_cast<int64_t>(in.Consumed())),
                       KroZStorage::EStorageFrom_Begin);
    return ok ? KROZ_OK : KROZ_ERR_FAILED;
}

int16_t KroZColor3DLut::SaveMappingData(KroZStorage* storage, _COMPRESSION_3DLUT compression) const
{
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    KroZStorageMemoryWrite stream;
    int16_t status = WriteDlt(&stream, compression);
    if (status != KROZ_OK)
        return status;
    stream.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    const uint32_t type = compression == _COMPRESSION_3DLUT_DIFFERENCE ? kSessionDifference : kSessionPrediction;
    return KroZHuffman::CompressAdaptiveHuffman(&stream, storage, 0, kRescaleInterval, type,
                                                static_cast<uint32_t>(GetID()), 1);
}

int16_t KroZColor3DLut::ReadMappingDataFromStream(KroZColor3DLut& lut, KroZStorage& storage)
{
    if (!lut.HasEntries())
        return KROZ_ERR_FAILED;
    const int32_t start = storage.GetMarker();
    KroZStorageMemoryWrite difference;
    KroZStorageMemoryWrite prediction;
    KroZStorageMemoryWrite* stream = &difference;
    unsigned char byteOrder = 0;
    unsigned int subType = 0;
    _COMPRESSION_3DLUT compression = _COMPRESSION_3DLUT_DIFFERENCE;
    int16_t status = KroZHuffman::UncompressHuffman(&storage, &difference, kSessionDifference,
                                                    KroZHuffman::kAnySubType, &byteOrder, &subType, 1);
    if (status != KROZ_OK) {
        storage.SetMarker(start, KroZStorage::EStorageFrom_Begin);
        status = KroZHuffman::UncompressHuffman(&storage, &prediction, kSessionPrediction, KroZHuffman::kAnySubType,
                                                &byteOrder, &subType, 1);
        if (status != KROZ_OK)
            return status;
        compression = _COMPRESSION_3DLUT_PREDICTION;
        stream = &prediction;
    }
    stream->SetMarker(0, KroZStorage::EStorageFrom_Begin);
    status = lut.ReadDlt(stream, byteOrder, compression);
    if (status == KROZ_OK)
        lut.SetID(static_cast<_ID_3DLUT>(static_cast<int32_t>(subType)));
    return status;
}

int16_t KroZColor3DLut::ReadMappingData(KroZStorage* storage)
{
    const MappingDataReader reader = ms_pReader.load(std::memory_order_acquire);
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    return reader(*this, *storage);
}

KroZColor3DLut::MappingDataReader KroZColor3DLut::SetMappingDataReader(MappingDataReader reader)
{
    return ms_pReader.exchange(reader != nullptr ? reader : &ReadMappingDataFromStream, std::memory_order_acq_rel);
}

int16_t KroZColor3DLutYCC24::SetSize(int32_t sizeY, int32_t sizeCb, int32_t sizeCr)
{
    m_Entries.DeleteFunc();
    m_SizeY = m_SizeCb = m_SizeCr = 0;
    if (sizeY < 1 || sizeCb < 1 || sizeCr < 1 || int64_t(sizeY) * sizeCb * sizeCr > INT32_MAX)
        return KROZ_ERR_FAILED;
    _KROZPIXEL24YCC* entries = m_Entries.NewFunc(sizeY * sizeCb * sizeCr, 1);
    if (entries == nullptr)
        return KROZ_ERR_FAILED;
    std::fill_n(entries, sizeY * sizeCb * sizeCr, _KROZPIXEL24YCC{0, 0, 0});
    m_SizeY = sizeY;
    m_SizeCb = sizeCb;
    m_SizeCr = sizeCr;
    return KROZ_OK;
}

_KROZPIXEL24YCC& KroZColor3DLutYCC24::At(int32_t y, int32_t cb, int32_t cr)
{
    return m_Entries.GetBuffer()[(y * m_SizeCb + cb) * m_SizeCr + cr];
}

int32_t KroZColor3DLutYCC24::Convert(_KROZPIXEL24YCC* dst, const _KROZPIXEL24YCC* src, int32_t count) const
{
    if (dst == nullptr || src == nullptr || m_Entries.GetBuffer() == nullptr)
        return KROZ_ERR_FAILED;
    int shift;
    if (m_SizeY == 33 && m_SizeCb == 33 && m_SizeCr == 33)
        shift = 3;
    else if (m_SizeY == 9 && m_SizeCb == 9 && m_SizeCr == 9)
        shift = 5;
    else
        return KROZ_ERR_FAILED;
    const int mask = (1 << shift) - 1;
    const double unit = 1.0 / (1 << shift);
    const _KROZPIXEL24YCC* e = m_Entries.GetBuffer();
    for (int32_t i = 0; i < count; ++i) {
        const int code[3] = {src[i].y, src[i].cb + 128, src[i].cr + 128};
        int cell[3];
        double f[3];
        for (int k = 0; k < 3; ++k) {
            cell[k] = code[k] >> shift;
            f[k] = (code[k] & mask) * unit;
        }
        double sum[3] = {0.0, 0.0, 0.0};
        for (int corner = 0; corner < 8; ++corner) {
            const int dy = corner >> 2 & 1, dcb = corner >> 1 & 1, dcr = corner & 1;
            const double w = (dy ? f[0] : 1.0 - f[0]) * (dcb ? f[1] : 1.0 - f[1]) * (dcr ? f[2] : 1.0 - f[2]);
            if (w == 0.0)
                continue;
            const _KROZPIXEL24YCC& p = e[((cell[0] + dy) * m_SizeCb + cell[1] + dcb) * m_SizeCr + cell[2] + dcr];
            sum[0] += w * p.y;
            sum[1] += w * p.cb;
            sum[2] += w * p.cr;
        }
        dst[i].y = static_cast<uint8_t>(std::clamp(std::floor(sum[0] + 0.5), 0.0, 255.0));
        dst[i].cb = static_cast<int8_t>(std::clamp(std::floor(sum[1] + 0.5), -128.0, 127.0));
        dst[i].cr = static_cast<int8_t>(std::clamp(std::floor(sum[2] + 0.5), -128.0, 127.0));
    }
    return KROZ_OK;
}

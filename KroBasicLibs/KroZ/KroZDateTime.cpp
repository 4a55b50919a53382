#include "KroZDateTime.h"

#include <ctime>
#include <limits>

#include "CalendarTime.h"
#include "FileStatus.h"
#include "KroZFileFormat.h"
#include "KroZStatus.h"

namespace {

constexpr int kRecordBytes = 16;
constexpr int32_t kRecordVersion = 1;

void PutWord(uint8_t* p, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

int32_t GetWord(uint8_t const* p, bool bSwap)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(p[bSwap ? 3 - i : i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

}  // namespace

KroZDateTime::KroZDateTime() : m_Time(-1) {}

int16_t KroZDateTime::SetNow()
{
    m_Time = static_cast<int64_t>(std::time(nullptr));
    return KROZ_OK;
}

int16_t KroZDateTime::SetFileLastModifiedDateTime(char const* path)
{
    int64_t seconds = 0;
    if (path == nullptr || !FSModificationSeconds(path, seconds)) {
        return KROZ_ERR_FAILED;
    }
    m_Time = seconds;
    return KROZ_OK;
}

int16_t KroZDateTime::SetTime(int year, int month, int day, int hour, int minute, int second, _ISDST dst)
{
    const CalendarFields fields{year, month, day, hour, minute, second};
    const int isDaylight = (dst == ISDST_STANDARD || dst == ISDST_DAYLIGHT) ? static_cast<int>(dst) : -1;
    int64_t local = 0;
    int64_t utcOffset = 0;
    if (!SecondsFromLocalCalendar(fields, isDaylight, local, utcOffset)) {
        m_Time = -1;
        return KROZ_ERR_FAILED;
    }
    m_Time = local > 0 ? local + utcOffset : local;
    return KROZ_OK;
}

int16_t KroZDateTime::GetTime(int* pYear, int* pMonth, int* pDay, int* pHour, int* pMinute, int* pSecond) const
{
    CalendarFields fields {};
    if (m_Time == -1 || !LocalCalendarFromSeconds(m_Time, fields)) {
        return KROZ_ERR_FAILED;
    }
    int* const outputs[] = {pYear, pMonth, pDay, pHour, pMinute, pSecond};
    const int values[] = {fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second};
    for (int i = 0; i < 6; ++i) {
        if (outputs[i] != nullptr) {
            *outputs[i] = values[i];
        }
    }
    return KROZ_OK;
}

KroZString KroZDateTime::FormatString(void const* format) const
{
    KroZString text;
    int v[6] = {};
    if (GetTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != KROZ_OK) {
        text = "Invalid";
        return text;
    }
    char const* fmt = format != nullptr ? static_cast<char const*>(format) : "%04d/%02d/%02d %02d:%02d:%02d";
    text.Format(fmt, v[0], v[1], v[2], v[3], v[4], v[5]);
    return text;
}

int16_t KroZDateTime::WriteTo(KroZFileFormat* pFile, KroZProgress*)
{
    if (m_Time < std::numeric_limits<int32_t>::min() || m_Time > std::numeric_limits<int32_t>::max()) {
        return KROZ_ERR_OUT_OF_RANGE;
    }
    uint8_t record[kRecordBytes] = {};
    PutWord(record, kRecordVersion);
    PutWord(record + 4, static_cast<int32_t>(m_Time));
    return pFile->Write(record, kRecordBytes);
}

int16_t KroZDateTime::ReadFrom(KroZFileFormat* pFile, KroZProgress*)
{
    uint8_t record[kRecordBytes] = {};
    int16_t status = pFile->Read(record, kRecordBytes);
    if (status != KROZ_OK) {
        return status;
    }
    bool bSwap = pFile->IsNeedLBConv();
    if (GetWord(record, bSwap) != kRecordVersion) {
        return KROZ_ERR_FORMAT_VERSION;
    }
    m_Time = GetWord(record + 4, bSwap);
    return KROZ_OK;
}

#include "KroZBase.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "KroZColor.h"
#include "KroZColorCIE.h"
#include "KroZColorYCC.h"
#include "KroZMatrix3.h"
#include "KroZSemaphoreX.h"
#include "KroZSSE2.h"
#include "KroZSpeed.h"
#include "KroZThreadBase.h"
#include "Locales.h"
#include "ScopedCLocale.h"
#include "Timing.h"

namespace {
const char* const kSourcePath = "KroBasicLibs/KroZ/KroZBase";

struct TableBuilderSlots {
    // The core library's own tables are filled here rather than by self-registering statics,
    // which a static library drops when nothing else references their object file.
    TableBuilderSlots()
    {
        slots[KroZBase::TABLE_SSE2].store([] { return static_cast<int>(KroZSSE2::Init()); });
        slots[KroZBase::TABLE_COLOR].store([] {
            KroZColor::Init();
            return static_cast<int>(KroZColorYCC::Init());
        });
        slots[KroZBase::TABLE_SPEED].store([] {
            KroZSpeed::Init();
            return 0;
        });
        slots[KroZBase::TABLE_COLOR_CIE].store([] {
            KroZMatrix3::SetsRGB2XYZSource(
                [](unsigned char normalised) -> _KROZMATRIX3 { return KroZColorCIE::GetsRGB2XYZ(normalised); });
            return static_cast<int>(KroZColorCIE::Init());
        });
        slots[KroZBase::TABLE_SEMAPHORE].store([] { return static_cast<int>(KroZSemaphoreX::Init()); });
    }
    std::array<std::atomic<KroZBase::TableBuilderFunc>, KroZBase::TABLE_BUILDER_COUNT> slots{};
};

std::array<std::atomic<KroZBase::TableBuilderFunc>, KroZBase::TABLE_BUILDER_COUNT>& TableBuilders()
{
    static TableBuilderSlots builders;
    return builders.slots;
}

const char* NextComma(const char* p) { return std::strchr(p, ','); }

// A space anywhere ahead wins over a nearer tab.
const char* NextSpaceOrTab(const char* p)
{
    const char* space = std::strchr(p, ' ');
    return space != nullptr ? space : std::strchr(p, '\t');
}

// The walk shared by every list parser: convert at the current position, store, then move past
// the next separator. `convert` returns false for a token that ends the list unstored.
template <class Value, class Convert, class Store>
int ParseList(const char* text, int max, Convert convert, const char* (*nextSeparator)(const char*), Store store)
{
    if (max <= 0)
        return 0;
    ScopedCLocale cLocale;
    const char* p = text != nullptr ? text : "";
    int count = 0;
    for (;;) {
        Value value{};
        if (!convert(p, value))
            break;
        store(count, value);
        if (++count >= max)
            break;
        const char* separator = nextSeparator(p);
        if (separator == nullptr)
            break;
        p = separator + 1;
    }
    return count;
}

bool ToLong32(const char* p, int& value)
{
    value = static_cast<int>(std::strtol(p, nullptr, 10));
    return true;
}

bool ToDouble(const char* p, double& value)
{
    value = std::strtod(p, nullptr);
    return true;
}

bool ScanHex(const char* p, unsigned int& value) { return std::sscanf(p, "%x", &value) == 1; }
bool ScanDecimal(const char* p, int& value) { return std::sscanf(p, "%d", &value) == 1; }

template <class Value>
auto StoreInto(Value* values)
{
    return [values](int index, const Value& value) { values[index] = value; };
}
}

int16_t KroZBase::RegisterTableBuilder(TableBuilder slot, TableBuilderFunc func)
{
    if (slot < 0 || slot >= TABLE_BUILDER_COUNT)
        return KROZ_ERR_INVALID_ARG;
    TableBuilders()[static_cast<size_t>(slot)].store(func);
    return KROZ_OK;
}

bool KroZBase::IsTableBuilderRegistered(TableBuilder slot)
{
    return slot >= 0 && slot < TABLE_BUILDER_COUNT && TableBuilders()[static_cast<size_t>(slot)].load() != nullptr;
}

int KroZBase::Init()
{
    for (auto& builder : TableBuilders()) {
        const TableBuilderFunc func = builder.load();
        if (func != nullptr)
            func();
    }
    std::srand(static_cast<unsigned int>(static_cast<uint32_t>(std::time(nullptr))));
    InitLocale();
    return 0;
}

int KroZBase::InitLocale()
{
    AdoptUserLocaleWithCNumbers();
    return 0;
}

uint64_t KroZBase::GetTimeCount()
{
    static KroZSemaphoreX s_sem;
    static uint64_t s_TimeCount = 0;
    static uint32_t s_TickCountPrev = 0;

    KroZStBlock<KroZSemaphoreX> guard(&s_sem, __LINE__, kSourcePath);
    const auto ms = static_cast<uint32_t>(static_cast<uint64_t>(TickCount()) * 1000 / 60);
    // A reading that goes backwards (the 32-bit value wrapped) still moves the count on.
    s_TimeCount += ms < s_TickCountPrev ? 1 : ms - s_TickCountPrev;
    s_TickCountPrev = ms;
    return s_TimeCount;
}

double KroZBase::GetRandFLT64(double min, double max)
{
    const double range = max - min;
    if (range <= 0)
        return min;
    double r = std::rand() * range / 2147483647.0 + min;
    if (r < min)
        r = min;
    if (r > max)
        r = max;
    return r;
}

int KroZBase::CalcRemainderMask(unsigned int value)
{
    if (value < 2 || (value & (value - 1)) != 0)
        return 0;
    return static_cast<int>(value - 1);
}

int KroZBase::StrHex2INT32U(unsigned int* out, const char* text, int length)
{
    unsigned int digits = static_cast<unsigned int>(length);
    if (digits > 8)
        digits = 8;
    unsigned int value = 0;
    for (unsigned int i = 0; i < digits && text != nullptr && text[i] != '\0'; ++i) {
        const char c = text[i];
        unsigned int digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned int>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned int>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned int>(c - 'a' + 10);
        else
            return -1;
        value = (value << 4) + digit;
    }
    if (out != nullptr)
        *out = value;
    return 0;
}

int KroZBase::Str2FLT64Array(const char* text, double* values, int max)
{
    return ParseList<double>(text, max, ToDouble, NextComma, StoreInto(values));
}

int KroZBase::Str2INT32SArray(const char* text, int* values, int max)
{
    return ParseList<int>(text, max, ToLong32, NextComma, StoreInto(values));
}

int KroZBase::Str2INT32UArray(const char* text, unsigned int* values, int max)
{
    return ParseList<unsigned int>(text, max, ScanHex, NextComma, StoreInto(values));
}

int KroZBase::Str2INT32SArraySpaceTab(const char* text, int* values, int max)
{
    return ParseList<int>(text, max, ScanDecimal, NextSpaceOrTab, StoreInto(values));
}

int KroZBase::Str2INT32SList(const char* text, KroZListTemplate<int>* list)
{
    if (list == nullptr)
        return 0;
    return ParseList<int>(text, INT32_MAX, ToLong32, NextComma, [list](int, int value) { list->InsBottom(value); });
}

int KroZBase::Str2IntArray(const char* text, int* values, int max)
{
    return ParseList<int>(text, max, ToLong32, NextComma, StoreInto(values));
}

_KROZRECT KroZBase::Str2Rect(const char* text, const _KROZRECT* defaultRect)
{
    int v[4] = {};
    if (Str2IntArray(text, v, 4) == 4)
        return _KROZRECT{v[0], v[1], v[2], v[3]};
    return defaultRect != nullptr ? *defaultRect : _KROZRECT{0, 0, 0, 0};
}

_KROZPOINT KroZBase::Str2Point(const char* text, const _KROZPOINT* defaultPoint)
{
    int v[2] = {};
    if (Str2IntArray(text, v, 2) == 2)
        return _KROZPOINT{v[0], v[1]};
    return defaultPoint != nullptr ? *defaultPoint : _KROZPOINT{0, 0};
}

int KroZBase::KroZThreadBase_SleepStatic(int ms) { return KroZThreadBase::SleepStatic(ms); }

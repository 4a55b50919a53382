#include "LocalTime.h"

bool LocalTimeOf(std::time_t value, std::tm& fields)
{
    return localtime_r(&value, &fields) != nullptr;
}

std::time_t LocalTimeValue(std::tm fields)
{
    return std::mktime(&fields);
}

std::size_t FormatLocalTime(char* pBuffer, std::size_t size, char const* format, std::tm const& fields)
{
    if (pBuffer == nullptr || size == 0) {
        return 0;
    }
    std::size_t n = std::strftime(pBuffer, size, format, &fields);
    if (n == 0) {
        pBuffer[0] = '\0';
    }
    return n;
}

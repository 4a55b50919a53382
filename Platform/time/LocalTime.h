#pragma once
// Conversions between calendar time values (seconds since the epoch) and broken-down local time
// in the process's time zone (TZ), for the date texts that metadata stores.

#include <cstddef>
#include <ctime>

// Broken-down local time of the value; false when it has no local-time form. Safe on any thread.
bool LocalTimeOf(std::time_t value, std::tm& fields);

// The value of broken-down local time, out-of-range fields normalised; -1 when it cannot be
// represented (and for the second before the epoch, as the C library answers).
std::time_t LocalTimeValue(std::tm fields);

// strftime into a buffer; the length written, 0 when it does not fit.
std::size_t FormatLocalTime(char* pBuffer, std::size_t size, char const* format, std::tm const& fields);

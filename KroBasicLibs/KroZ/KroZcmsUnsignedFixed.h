#pragma once
// The encoding the ICC unsigned fixed-point numbers share: the integer part above fractionBits
// bits of truncated fraction, saturated to the all-ones word above the largest value, 0 below 0
// and for NaN. Not part of any class's interface.

#include <cmath>
#include <cstdint>

namespace KroZcmsUnsignedFixed {

template <class Word, int fractionBits>
Word Encode(double value)
{
    constexpr double kScale = static_cast<double>(uint64_t{1} << fractionBits);
    constexpr double kLargest = static_cast<double>(Word(~Word{0})) / kScale;
    if (value > kLargest) {
        return Word(~Word{0});
    }
    if (!(value >= 0.0)) {
        return 0;
    }
    double const whole = std::floor(value);
    return static_cast<Word>(static_cast<uint64_t>(whole) << fractionBits |
                             static_cast<uint64_t>(std::floor((value - whole) * kScale)));
}

template <class Word, int fractionBits>
double Decode(Word value)
{
    constexpr Word kFraction = Word((Word{1} << fractionBits) - 1);
    return static_cast<double>(value >> fractionBits) +
           static_cast<double>(value & kFraction) / static_cast<double>(uint64_t{1} << fractionBits);
}

} // namespace KroZcmsUnsignedFixed

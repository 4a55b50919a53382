#include "UPrinting.h"

#include <cmath>
#include <cstdint>

LPrintSpec UPrinting::sAppPrintSpec;

namespace {

int16_t Saturated(double side)
{
    if (std::isnan(side))
        return 0;
    const double truncated = std::trunc(side);
    if (truncated <= INT16_MIN)
        return INT16_MIN;
    if (truncated >= INT16_MAX)
        return INT16_MAX;
    return int16_t(truncated);
}

} // namespace

bool UPrinting::AskPageSetup(LPrintSpec&)
{
    return false;
}

bool UPrinting::AskPrintJob(LPrintSpec&)
{
    return false;
}

void UPrinting::PMRectToQDRect(const PMRect& source, Rect& destination)
{
    destination = Rect{Saturated(source.top), Saturated(source.left), Saturated(source.bottom), Saturated(source.right)};
}

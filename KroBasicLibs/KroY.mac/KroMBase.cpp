#include "KroMBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#include "ApplicationRequests.h"
#include "Debugger.h"
#include "InputState.h"
#include "Resources.h"
#include "StHandleLocker.h"
#include "SystemVersion.h"

namespace {

// Ascent, descent and leading of the 12-point system font, in pixels.
constexpr int kSystemFontLineHeight = 16;

struct FitBox {
    double left;
    double top;
    double width;
    double height;
};

bool IsEmpty(const Rect& r)
{
    return r.bottom <= r.top || r.right <= r.left;
}

int16_t TruncateTo16(double value)
{
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

Rect ToRect(const FitBox& box)
{
    return Rect{TruncateTo16(box.top), TruncateTo16(box.left), TruncateTo16(box.top + box.height),
                TruncateTo16(box.left + box.width)};
}

enum class Fit { Outside, Inside };

// Size and shift stay in floating point; only the final edges are truncated.
Rect FitAspect(const Rect& aspect, const Rect& target, Fit fit)
{
    if (IsEmpty(aspect))
        return Rect{0, 0, 0, 0};
    const double w = double(target.right) - target.left;
    const double h = double(target.bottom) - target.top;
    const double r = (double(aspect.right) - aspect.left) / (double(aspect.bottom) - aspect.top);
    const double targetRatio = w / h;
    FitBox box{double(target.left), double(target.top), w, h};
    // Around the target the box grows along the short side, inside it shrinks along the long
    // side; either way it stays centred.
    const bool fitHeight = fit == Fit::Outside ? targetRatio > r : r > targetRatio;
    const bool fitWidth = fit == Fit::Outside ? targetRatio < r : r < targetRatio;
    if (fitHeight) {
        box.height = w / r;
        box.top += (h - box.height) * 0.5;
    } else if (fitWidth) {
        box.width = r * h;
        box.left += (w - box.width) * 0.5;
    }
    return ToRect(box);
}

void StoreBigEndian(unsigned char* at, int16_t value)
{
    at[0] = static_cast<unsigned char>(uint16_t(value) >> 8);
    at[1] = static_cast<unsigned char>(uint16_t(value) & 0xFF);
}

int16_t LoadBigEndian(const unsigned char* at)
{
    return int16_t(uint16_t(at[0] << 8 | at[1]));
}

constexpr size_t kFrameOffset = offsetof(Picture, picFrame);

} // namespace

RGBColor KroMBase::MakeRGBColor(short red, short green, short blue)
{
    return RGBColor{uint16_t(red), uint16_t(green), uint16_t(blue)};
}

Rect KroMBase::MinOutsideRect(const Rect& aspect, const Rect& target)
{
    return FitAspect(aspect, target, Fit::Outside);
}

Rect KroMBase::MaxInsideRect(const Rect& aspect, const Rect& target)
{
    return FitAspect(aspect, target, Fit::Inside);
}

void KroMBase::NormalizeDesktopWindowRect(Rect&) {}

int32_t KroMBase::GetOSVersion()
{
    static std::atomic<int32_t> s_Version{0};
    int32_t version = s_Version.load(std::memory_order_relaxed);
    if (version == 0) {
        version = int32_t(QuerySystemVersion());
        s_Version.store(version, std::memory_order_relaxed);
    }
    return version;
}

bool KroMBase::IsPushedKey(EMacKey key)
{
    return IsMacKeyDown(key);
}

bool KroMBase::IsCommandPeriod()
{
    return IsMacKeyDown(KEY_COMMAND) && IsMacKeyDown(KEY_PERIOD);
}

bool KroMBase::IsMouseLeftDown()
{
    return IsMouseButtonDown(0);
}

bool KroMBase::IsMouseRightDown()
{
    return IsMouseButtonDown(1);
}

void KroMBase::SetPicFrame(Picture** picture, const Rect& frame)
{
    if (!picture || !*picture)
        return;
    unsigned char* at = reinterpret_cast<unsigned char*>(*picture) + kFrameOffset;
    StoreBigEndian(at, frame.top);
    StoreBigEndian(at + 2, frame.left);
    StoreBigEndian(at + 4, frame.bottom);
    StoreBigEndian(at + 6, frame.right);
}

Rect KroMBase::GetPicFrame(Picture** picture)
{
    if (!picture || !*picture)
        return Rect{0, 0, 0, 0};
    const unsigned char* at = reinterpret_cast<const unsigned char*>(*picture) + kFrameOffset;
    return Rect{LoadBigEndian(at), LoadBigEndian(at + 2), LoadBigEndian(at + 4), LoadBigEndian(at + 6)};
}

void KroMBase::FreeHandle(char** handle)
{
    if (!handle)
        return;
    HGetState(handle);
    if (MemError() != 0)
        return;
    // Resources are not kept apart from other handles here, so every handle is disposed of.
    DisposeHandle(handle);
}

int16_t KroMBase::QuitApplication()
{
    return RequestApplicationQuit() ? 0 : -1;
}

LStr255 KroMBase::GetVersionText()
{
    Debugger();
    LStr255 text;
    Handle version = GetResource(FourCharCodeOf("vers"), 1);
    if (!version)
        return text;
    {
        StHandleLocker locked(version);
        // The short version string: a length byte at offset 6, its characters from offset 7,
        // read only as far as the resource really reaches.
        const Size size = GetHandleSize(version);
        if (size > 6) {
            const unsigned char length = static_cast<unsigned char>((*version)[6]);
            if (Size(7) + length <= size)
                text.Append(*version + 7, length);
        }
    }
    FreeHandle(version);
    return text;
}

KroZString KroMBase::TruncateText(const char*, int, int, const TextStyle*, int* length)
{
    Debugger();
    if (length)
        *length = 0;
    return KroZString();
}

int KroMBase::GetTextHeight(bool bThreeLines)
{
    return kSystemFontLineHeight * (bThreeLines ? 3 : 2);
}

Picture** KroMBase::CreateNewTextImagePicture(const char*, const TextStyle*, short, bool, int, int)
{
    Debugger();
    return nullptr;
}

#pragma once
// Axial shadings of Core Graphics over cairo linear gradients. The shading function is sampled
// once per 1/256 of its domain into gradient stops, between which cairo interpolates linearly.

#include <cstddef>

#include "CoreGraphics.h"

// Fills `out` (as many values as the function's range has) for the input values `in`.
using CGFunctionEvaluateCallback = void (*)(void* info, const CGFloat* in, CGFloat* out);
using CGFunctionReleaseInfoCallback = void (*)(void* info);

struct CGFunctionCallbacks {
    unsigned int version;
    CGFunctionEvaluateCallback evaluate;
    CGFunctionReleaseInfoCallback releaseInfo;
};

using CGFunctionRef = struct CGFunction*;
struct CGFunction : __CFType {
    ~CGFunction() override;
    void* m_info = nullptr;
    CGFloat m_domain[2] = {0.0, 1.0};
    size_t m_rangeDimension = 0;
    CGFunctionCallbacks m_callbacks{};
};

// A function of one input value; only four outputs (red, green, blue, alpha) shade. Null without
// an evaluate callback or for other dimensions.
CGFunctionRef CGFunctionCreate(void* info, size_t domainDimension, const CGFloat* domain, size_t rangeDimension,
                               const CGFloat* range, const CGFunctionCallbacks* callbacks);
void CGFunctionRelease(CGFunctionRef function);

using CGShadingRef = struct CGShading*;
struct CGShading : __CFType {
    ~CGShading() override;
    CGPoint m_start{};
    CGPoint m_end{};
    CGFunctionRef m_function = nullptr;
    bool m_extendStart = false;
    bool m_extendEnd = false;
};

CGShadingRef CGShadingCreateAxial(CGColorSpaceRef space, CGPoint start, CGPoint end, CGFunctionRef function,
                                  bool extendStart, bool extendEnd);
void CGShadingRelease(CGShadingRef shading);

// Paints the shading through the clip; an end that is not extended leaves the pixels beyond it.
void CGContextDrawShading(CGContextRef context, CGShadingRef shading);

#include "QuickDrawGeometry.h"

#include <algorithm>

void UnionRect(const Rect* src1, const Rect* src2, Rect* dst)
{
    const Rect united{std::min(src1->top, src2->top), std::min(src1->left, src2->left),
                      std::max(src1->bottom, src2->bottom), std::max(src1->right, src2->right)};
    *dst = united;
}

Boolean SectRect(const Rect* src1, const Rect* src2, Rect* dst)
{
    const Rect common{std::max(src1->top, src2->top), std::max(src1->left, src2->left),
                      std::min(src1->bottom, src2->bottom), std::min(src1->right, src2->right)};
    if (common.top >= common.bottom || common.left >= common.right) {
        *dst = Rect{0, 0, 0, 0};
        return false;
    }
    *dst = common;
    return true;
}

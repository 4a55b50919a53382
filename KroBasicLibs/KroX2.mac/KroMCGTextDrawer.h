#pragma once
// The text drawer of KroYBase over KroMCGContext: measures in the face at the height and draws
// into the device context's Core Graphics context in the request's colour. The text's top-left
// corner is at the requested point (or the rectangle's top-left) in the context's user space,
// whether that space grows downwards (the flipped display) or upwards.

#include "KroYBase.h"

class KroMCGTextDrawer : public KroYBaseTextDrawer {
public:
    // The one drawer of the process: registers it with KroYBase and returns the drawer it
    // replaces.
    static KroYBaseTextDrawer* Install();

    // The typographic width of the text's widest line, truncated; -1 when no font of that face
    // and height exists.
    int MeasureText(CDC* dc, const KroZString& text, int height, const KroZString& face) override;
    void DrawText(CDC* dc, const KroYBaseTextRequest& request) override;
};

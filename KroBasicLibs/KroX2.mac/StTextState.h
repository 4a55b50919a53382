#pragma once
// Saver of the QuickDraw text state; text is drawn through its own styles, so every operation
// does nothing.

class StTextState {
public:
    StTextState() {}
    ~StTextState() {}
    void Save() {}
    void Restore() {}
    static void Normalize() {}
};

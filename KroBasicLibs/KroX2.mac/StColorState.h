#pragma once
// Savers of the QuickDraw colour and pen state. Drawing goes through Core Graphics contexts that
// keep their own state, so there is nothing to save: every operation does nothing.

class StColorState {
public:
    StColorState() {}
    ~StColorState() {}
    void Save() {}
    void Restore() {}
    static void Normalize() {}
};

class StColorPenState {
public:
    StColorPenState() {}
    ~StColorPenState() {}
    void Save() {}
    void Restore() {}
    static void Normalize() {}
    static void SetGrayPattern() {}
};

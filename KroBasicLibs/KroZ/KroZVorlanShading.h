#pragma once
// The shared table of tangents through which the maker's lens-shading code turns slopes into
// angles without calling the arc tangent.
//
// A table is built once and never changed: readers use it without a lock once it is built.

#include <atomic>
#include <cstdint>

#include "KroZBuffer.h"

class KroZVorlanTanTable {
public:
    // Angles in degrees. The table stays empty until InitializeTable.
    KroZVorlanTanTable(double start, double end, double step);

    // 0 when the table is (or already was) built, -1 when its memory cannot be had. Safe to call
    // from several threads.
    int16_t InitializeTable();
    // The angle whose tangent in the table is nearest to the slope: 0 for an unbuilt table, the
    // first angle below the first entry, the last above the last entry.
    double ArcTan(double slope) const;

    bool IsBuilt() const { return m_bBuilt.load(std::memory_order_acquire) != 0; }
    int32_t GetCount() const { return IsBuilt() ? m_Values.GetCount() : 0; }
    // The tangent of entry i (start + i * step degrees).
    double GetValue(int32_t index) const { return m_Values.GetBuffer()[index]; }

private:
    std::atomic<uint8_t> m_bBuilt;
    KroZBuffer<double> m_Values;
    double m_dStep;
    double m_dStart;
    double m_dEnd;
};

class KroZVorlanShadingIllumination {
public:
    // Tangents of 0 to 89.5 degrees in steps of 0.5 degrees (180 entries), built on first use, so
    // that no code running during static initialisation meets it unbuilt.
    static KroZVorlanTanTable const& GetTanTable();
};

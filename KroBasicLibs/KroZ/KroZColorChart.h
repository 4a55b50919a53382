#pragma once
// A colour chart: rectangular patches with target colours and weights, and the measurements of
// those patches in a photograph of the chart (one scan record per patch).
//
// Colours are three doubles in slot order blue, green, red; a colorimetric chart holds
// white-normalised Z, Y, X instead (a neutral of Y = 100 is 255 in every slot) together with its
// reference white (Y = 100) and the matrix that maps stored targets back to XYZ. Matrices act on
// row vectors: output j = sum over i of input i * M[i][j], M[i][j] stored as v[i].v[j].
//
// A chart is used by one thread at a time and has no lock; the scan profile's conversion cache is
// guarded by the profile itself.
//
// Sources: KroZColorChart.cpp (patches, scans, scan results), KroZColorChartText.cpp (chart text
// file), KroZColorChartMacbeth.cpp (built-in chart from spectra).

#include <cstdint>
#include <vector>

#include "KroZAffin.h"
#include "KroZColorProfile.h"
#include "KroZMatrix3.h"
#include "KroZRect.h"
#include "KroZString.h"
#include "KroZVector2.h"

class KroZColorSpectreLight;
class KroZIniFileIOSection;
class KroZStorage;
class KroZTccb;

struct _KROZVECTOR4 {
    double v[4];
};

class KroZColorPatch {
public:
    _KROZVECTOR3 m_Target{};
    double m_Weight = 0.0;    // 0 or less excludes the patch from fits
    unsigned char m_bGray = 0;
    _KROZRECT m_Rect{};       // left, top, right and bottom exclusive
};

class KroZColorPatchScan : public KroZColorPatch {
public:
    // The measured colour: sums / valid count.
    KroZVector3 Measured() const;

    // "valid,saturated,sum0,sum1,sum2", each "%.15g".
    int16_t Write(KroZIniFileIOSection* section, const char* key) const;
    // Five numbers or -1. Without bAsTargets the counts (rounded) and sums; with it the first
    // number (rounded, positive, at most 2147483647) divides the sums into the target colour.
    int16_t Read(const KroZIniFileIOSection* section, const char* key, unsigned char bAsTargets);

    _KROZVECTOR3 m_Sum{};
    int32_t m_nValid = 0;      // pixels added to the sums; 0 marks an unusable patch
    int32_t m_nSaturated = 0;  // pixels rejected at the saturation level
};

class KroZColorChart {
public:
    // Texts of the scan-result file.
    static constexpr const char* kScanSection = "SCANRESULT";
    static constexpr const char* kScanSectionUtf8 = "UTF8_SCANRESULT";
    // Scan records expected when the scan-result file does not say.
    static constexpr int32_t kDefaultScanCount = 24;

    KroZColorChart() = default;
    KroZColorChart(const KroZColorChart& other) = default;
    virtual KroZColorChart& operator=(const KroZColorChart& other);
    virtual ~KroZColorChart() = default;

    int32_t GetColorPatchCount() const { return static_cast<int32_t>(m_Patches.size()); }
    int32_t GetColorPatchScanCount() const { return static_cast<int32_t>(m_Scans.size()); }
    int16_t GetColorPatch(KroZColorPatch* out, int32_t index) const;
    int16_t SetColorPatch(const KroZColorPatch& patch, int32_t index);
    int16_t SetColorPatchs(const KroZColorPatch* patches, int32_t count);
    int16_t GetColorPatchScan(KroZColorPatchScan* out, int32_t index) const;
    int16_t SetColorPatchScan(const KroZColorPatchScan& scan, int32_t index);
    int16_t SetColorPatchsScan(const KroZColorPatchScan* scans, int32_t count);

    // The chart text file (see the source for its form); 0 or -1.
    int16_t ReadFromTextFile(KroZStorage* storage);

    // The built-in 24-patch chart computed from spectra under the light; the spectral
    // arithmetic's failure is returned as it is.
    int16_t SetMacbeth24(const KroZColorSpectreLight& light, unsigned char bAdapt, unsigned char bWhiteBalance,
                         const _KROZVECTOR4* adjust, double skinBlend);

    // A scan: BeginLineScan, ScanLine for every line of the scan rectangle from its top, then
    // EndLineScan. Pixels are 32 (8 bits a channel) or 64 bits, channels blue, green, red.
    int16_t BeginLineScan(const _KROZRECT& scanRect, const KroZVector2* corners, int32_t pixelBits,
                          const KroZColorProfile* profile);
    int16_t ScanLine(const void* line);
    int16_t EndLineScan();
    int16_t ScanFromTccb(KroZTccb* tccb, const KroZVector2* corners, const KroZColorProfile* profile);

    int16_t WriteScanResult(KroZStorage* storage) const;
    int16_t ReadScanResult(KroZStorage* storage, unsigned char bAsTargets);

    KroZString m_Name;
    _KROZRECT m_ChartRect{};
    std::vector<KroZColorPatch> m_Patches;  // column + columns * row
    unsigned char m_bColorimetric = 0;
    KroZVector3 m_WhitePoint;               // X, Y, Z with Y = 100
    KroZMatrix3 m_Matrix;                   // stored targets back to XYZ
    std::vector<KroZColorPatchScan> m_Scans;
    int32_t m_nScanPixelBits = 0;
    KroZColorProfile m_ScanProfile;
    int32_t m_nCurrentLine = 0;
    _KROZRECT m_ScanRect{};
    KroZVector2 m_Corner[4];

private:
    // Stores the white and the inverse of the normalising matrix of a colorimetric chart whose
    // white is (Xw, Yw, Zw); fills n with that matrix.
    int16_t SetReferenceWhite(const _KROZVECTOR3& whiteXYZ, KroZMatrix3* n);
    // The 90 percent rule of a finished scan.
    void DropSparseScans();
    template <class PIXEL>
    void AddLine(const PIXEL* pixels);
};

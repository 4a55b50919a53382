#pragma once
// Text tests run on the DejaVu fonts of fonts-dejavu-core and nothing else, whatever the machine
// has installed, and read the expected metrics straight from the font files with FreeType.

#include <string>

// Pins the fonts for the rest of the process (once; later calls do nothing).
void PinDejaVuFonts();

std::string DejaVuFontPath(const std::string& file);

// A face's metrics as FreeType reads them from the file, scaled to a size in points.
struct FaceMetrics {
    double ascender = 0.0;   // above the baseline, positive
    double descender = 0.0;  // below it, negative
    double bboxXMin = 0.0, bboxYMin = 0.0, bboxXMax = 0.0, bboxYMax = 0.0;
};
FaceMetrics ReadFaceMetrics(const std::string& file, double size);
// The sum of the unhinted advances of the characters' glyphs (no kerning), at the size.
double SumOfAdvances(const std::string& file, const std::u32string& text, double size);

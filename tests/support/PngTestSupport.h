#pragma once
// Reads a PNG sample through libpng, as stored: no transforms, 16-bit samples big-endian.

#include <cstdint>
#include <string>
#include <vector>

struct Png {
    int width = 0, height = 0, pixelBytes = 0;
    std::vector<uint8_t> bytes;  // rows as stored
};

// An empty image (width 0) when the file cannot be read.
Png ReadPng(const std::string& path);

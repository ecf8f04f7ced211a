#pragma once
// Decoding JPEG pictures into plain RGB pixels, with libjpeg-turbo.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct TJpegImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // rows top to bottom, 3 bytes a pixel, no padding
};

// The decoded picture, or nothing when the data is not a complete, sound JPEG image.
// A fault in the data never ends the program.
std::optional<TJpegImage> DecodeJpeg(const void* data, std::size_t size);

#pragma once
#include <string>

class ImageBuffer;

// The PNG file through the engine's decoder as RGBA32, rows bottom first; false, with the image left
// invalid, when the file is missing or does not decode.
bool DecodePngFile(const std::string& path, ImageBuffer& image);

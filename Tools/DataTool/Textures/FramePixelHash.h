#pragma once
#include <cstdint>
#include <string>

// A frame's hash over its decoded pixels (FNV-1a, 64 bits, over the width, the height and the RGBA
// rows, bottom row first), so that two encodings of the same picture hash alike; 0 when the PNG file
// does not decode. The stored clear frames beside the game's solutions are hashed so.
uint64_t FramePixelHash(const std::string& pngFile);
// Sixteen lower-case hex digits.
std::string HashText(uint64_t hash);

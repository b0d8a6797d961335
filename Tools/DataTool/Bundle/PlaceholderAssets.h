#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BundleDescription;

// Names under this folder ("Generated/Images/lock.png", "Generated/Sounds/tap.wav") are not sources:
// the tool draws the images and makes the sounds into the description's generated folder.
extern const char* const kGeneratedPrefix;

// Writes every generated file the description's scenes name into its generated folder: images by
// their known names (shapes, the level-number atlas, a lock, a soft brush disc) through the engine's
// PNG encoder, and for any sound name a short tone (a longer phrase for names ending in "_music"),
// after the longest lead its clips name, as 16-bit mono WAV. The same description always gives the
// same bytes. False with a message naming an image it cannot draw or a file it cannot write.
bool WritePlaceholderAssets(const BundleDescription& description, std::string& error);

// The pixels of one generated image ("Generated/Images/lock.png") as the bundle stores them: RGBA,
// bottom row first, drawn in memory. False with a message when the name is no generated image or
// cannot be drawn.
bool DrawGeneratedImage(const std::string& name, const std::string& sourceFolder, int& width, int& height,
                        std::vector<uint8_t>& pixels, std::string& error);

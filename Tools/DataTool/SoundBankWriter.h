#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Packs WAV files into the audio kit's multi-sound container ("AKSB"): the tag, the entry count, an
// (offset, size) pair per entry counted from the container's start, then the WAVs in order, each on
// a 4-byte boundary; all fields little-endian 32-bit. Entry i is sub-sound i of the sound the kit
// opens from it. Every input must be a PCM WAV the kit decodes, so a bad asset fails here rather
// than when a clip first plays.
// `names` (when given) name the entries in the error.
bool BuildSoundBank(const std::vector<std::vector<uint8_t>>& wavs, std::vector<uint8_t>& bank, std::string& error,
                    const std::vector<std::string>& names = {});

// Reads the named WAV files and writes their container; false with a reason.
bool WriteSoundBank(const std::string& outputPath, const std::vector<std::string>& wavPaths, std::string& error);

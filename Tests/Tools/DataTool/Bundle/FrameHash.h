#pragma once
#include <cstdint>
#include <string>
#include "Tools/DataTool/Textures/FramePixelHash.h"

// A level's stored clear frame beside its solution, Content/Solutions/LevelNN.hash: the frame the
// end-state report named, its pixel hash and the Mesa version it was made on.
struct StoredFrameHash
{
    std::string mesa;
    int64_t frame = 0;
    uint64_t pixels = 0;
};
// False when the file is missing or not in the format Write gives.
bool ReadStoredFrameHash(const std::string& path, StoredFrameHash& stored);
void WriteStoredFrameHash(const std::string& path, int32_t level, const StoredFrameHash& stored);

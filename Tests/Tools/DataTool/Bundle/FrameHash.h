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
// `what` opens the file's comment: "Level 35", or an extra scene's name.
void WriteStoredFrameHash(const std::string& path, const std::string& what, const StoredFrameHash& stored);
// VURUZ_UPDATE_HASHES=1: the runs rewrite the stored clear frames instead of comparing them.
bool UpdatingFrameHashes();

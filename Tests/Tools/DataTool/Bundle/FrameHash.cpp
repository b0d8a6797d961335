/*
 * Keeps a frame hash record as a text file of "key value" lines under "#" comments, and reads the
 * environment switch for rewriting such files. The writer emits the three keys the reader insists
 * on.
 */
#include "Tests/Tools/DataTool/Bundle/FrameHash.h"
#include <cstdlib>
#include <fstream>
#include <sstream>

bool ReadStoredFrameHash(const std::string& path, StoredFrameHash& stored)
{
    std::ifstream input(path);
    // One flag per required key: order is free, a repeated key takes its last value, and a missing
    // file leaves all three false. On failure, stored may already be partly filled.
    bool mesa = false, frame = false, pixels = false;
    std::string line;
    while (std::getline(input, line))
    {
        std::istringstream fields(line);
        std::string key, value;
        if (line.empty() || line[0] == '#' || !(fields >> key >> value))
            continue;
        if (key == "mesa")
        {
            stored.mesa = value;
            mesa = true;
        }
        else if (key == "frame")
        {
            stored.frame = std::stoll(value);
            frame = true;
        }
        else if (key == "pixels" && value.size() == 16)
        {
            // Sixteen hex digits make exactly 64 bits, so the value cannot overflow; other lengths
            // are skipped and leave the record incomplete.
            stored.pixels = std::stoull(value, nullptr, 16);
            pixels = true;
        }
    }
    return mesa && frame && pixels;
}

void WriteStoredFrameHash(const std::string& path, const std::string& what, const StoredFrameHash& stored)
{
    std::ofstream output(path, std::ios::trunc);
    output << "# " << what << "'s clear frame, as its solution's run shows it: the frame the end-state\n"
           << "# report names, the hash of its decoded pixels and the Mesa version it was made on. Written by\n"
           << "# GameSolutionTests with VURUZ_UPDATE_HASHES=1; another Mesa version reports a difference only.\n"
           << "mesa " << stored.mesa << "\nframe " << stored.frame << "\npixels " << HashText(stored.pixels) << "\n";
}

bool UpdatingFrameHashes()
{
    const char* value = std::getenv("VURUZ_UPDATE_HASHES");
    return value != nullptr && std::string(value) == "1";
}

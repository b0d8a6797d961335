#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/DataTool/SerializedFileWriter.h"

class AudioClip;

// One clip's encoded sound and where in the ".resource" file it is to start.
struct AudioClipPlacement
{
    std::vector<uint8_t> sound;
    uint64_t offset = 0;
};

// Writes the resource file with every sound at its offset (zero bytes between them) and points
// clips[i] at placements[i] under the name the player opens ("m_Source"). Offsets must ascend
// without overlap; false with a message otherwise, or when the file cannot be written.
bool WriteAudioClipResources(const std::string& path, const std::string& storedName,
                             const std::vector<AudioClip*>& clips, const std::vector<AudioClipPlacement>& placements,
                             std::string& error);

// The clip asset through its own transfer, as an object of its class.
bool AddAudioClip(SerializedFileWriter& writer, int64_t localID, AudioClip& clip, std::string* error = nullptr);

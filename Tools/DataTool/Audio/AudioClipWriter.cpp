/*
 * Gathers encoded sounds in one memory buffer, writes it as a resource file and records the name,
 * offset and size in the clips. AddAudioClip builds its body from the clip's current fields, so it
 * belongs after WriteAudioClipResources.
 */
#include "Tools/DataTool/Audio/AudioClipWriter.h"
#include <cstdio>
#include "Modules/Audio/Public/AudioClip.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

bool WriteAudioClipResources(const std::string& path, const std::string& storedName,
                             const std::vector<AudioClip*>& clips, const std::vector<AudioClipPlacement>& placements,
                             std::string& error)
{
    if (clips.size() != placements.size())
    {
        error = "one placement per clip is needed";
        return false;
    }
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < placements.size(); ++i)
    {
        const AudioClipPlacement& placement = placements[i];
        if (placement.offset < bytes.size())
        {
            error = "sound " + std::to_string(i) + " at offset " + std::to_string(placement.offset) +
                    " overlaps the one before it";
            return false;
        }
        // Fills the gap with zeros: a 10-byte sound at 0 and the next at 16 leave 6 zero bytes
        // between them. An offset equal to the current end adds none.
        bytes.resize(static_cast<size_t>(placement.offset), 0);
        bytes.insert(bytes.end(), placement.sound.begin(), placement.sound.end());
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot create " + path;
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the test, so the file is closed even after a short write, and a
    // failing last flush is reported too.
    if (std::fclose(file) != 0 || !written)
    {
        error = "cannot write " + path;
        return false;
    }
    // Clips change only after the file is written. A null clip is skipped, though its sound is in
    // the file.
    for (size_t i = 0; i < clips.size(); ++i)
    {
        if (clips[i] == nullptr)
            continue;
        clips[i]->m_Resource.m_Source = storedName.c_str();
        clips[i]->m_Resource.m_Offset = placements[i].offset;
        clips[i]->m_Resource.m_Size = placements[i].sound.size();
    }
    return true;
}

bool AddAudioClip(SerializedFileWriter& writer, int64_t localID, AudioClip& clip, std::string* error)
{
    return writer.AddObject(localID, TypeRecords::AudioClip.GetPersistentTypeID(), MakeObjectBody(clip), error);
}

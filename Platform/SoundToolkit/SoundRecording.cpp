/*
 * Holds the recorded sound calls in one unlocked list, which SoundRecording_SetEnabled empties
 * whichever way it switches and SoundRecording_Take hands over whole.
 */
#include "Platform/SoundToolkit/SoundRecording.h"

namespace
{
bool s_Enabled = false;
std::vector<SoundRecord> s_Records;
} // namespace

void SoundRecording_SetEnabled(bool enabled)
{
    s_Enabled = enabled;
    s_Records.clear();
}

bool SoundRecording_IsEnabled()
{
    return s_Enabled;
}

void SoundRecording_Add(const SoundRecord& record)
{
    if (s_Enabled)
        s_Records.push_back(record);
}

std::vector<SoundRecord> SoundRecording_Take()
{
    std::vector<SoundRecord> taken;
    taken.swap(s_Records);
    return taken;
}

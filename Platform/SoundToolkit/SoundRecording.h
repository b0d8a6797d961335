#pragma once
#include <string>
#include <vector>

// Recording mode: every call of the sound kit is written down, and instances are made without audio
// sources, listener or controller, so that a run without the audio engine (a test, a headless
// check) sees what the game asked for and what stays playing.
struct SoundRecord
{
    enum Kind
    {
        kPlay,
        kPlayMusic,
        kStop,
        kStopMusic,
    };
    Kind kind;
    std::string audioID;
    float volume;
    float delay;
    float startTime;
    float fadeOut; // negative: the call gave none
};

void SoundRecording_SetEnabled(bool enabled);
bool SoundRecording_IsEnabled();
void SoundRecording_Add(const SoundRecord& record);
std::vector<SoundRecord> SoundRecording_Take();

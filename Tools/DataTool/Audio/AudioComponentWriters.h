#pragma once
#include <cstdint>
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

class AudioListener;
class AudioSource;

// What a version-1 source stored in place of its rolloff curve.
struct AudioSourceVersion1Rolloff
{
    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    float rolloffFactor = 1.0f;
};

// A source as each stored version holds it. Version 4 is the source's own transfer. Version 2 has
// the same fields with the rolloff, spatial-blend and spread curves over distance, so their times
// are written multiplied by MaxDistance (the reader divides them again). Version 1 holds the clip,
// play-on-awake, volume, pitch, the rolloff of `rolloff` and loop. Empty for any other version.
ObjectBody MakeAudioSourceBody(AudioSource& source, int version, const AudioSourceVersion1Rolloff& rolloff = {});
bool AddAudioSource(SerializedFileWriter& writer, int64_t localID, AudioSource& source, int version,
                    std::string* error = nullptr, const AudioSourceVersion1Rolloff& rolloff = {});

bool AddAudioListener(SerializedFileWriter& writer, int64_t localID, AudioListener& listener,
                      std::string* error = nullptr);

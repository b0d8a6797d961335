#pragma once
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

class AudioManager;

// The audio manager's settings as "globalgamemanagers" stores them. Version 2 is the manager's own
// transfer; version 1 is the same record without "m_RequestedDSPBufferSize", as older data holds it.
ObjectBody MakeAudioManagerSettingsBody(AudioManager& settings, int version);

// Adds the settings as the object of the audio manager's slot (local identifier 4); false with a
// message when the version is neither 1 nor 2 or the body does not describe itself.
bool AddAudioManagerSettings(SerializedFileWriter& writer, AudioManager& settings, int version,
                             std::string* error = nullptr);

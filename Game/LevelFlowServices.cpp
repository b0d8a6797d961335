#include "Game/LevelFlowServices.h"
#include <string>
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/SoundToolkit/AudioObject.h"

namespace
{
void PlayWithToolkit(ScriptingString* audioId)
{
    if (audioId != nullptr)
        AudioController_Play(scripting_string_to_utf8(audioId));
}

ScriptingString* MusicPlayingInToolkit()
{
    SoundToolkit_AudioObject* music = AudioController_GetCurrentMusic();
    return music != nullptr && AudioObject_IsPlaying(music) ? AudioObject_get_audioID(music) : nullptr;
}
} // namespace

LevelFlowServices& GetLevelFlowServices()
{
    // Sounds and music go through the sound toolkit; the label's text is set by whoever draws it.
    static LevelFlowServices s_Services = {&PlayWithToolkit, &MusicPlayingInToolkit, &AudioController_StopMusic,
                                           nullptr};
    return s_Services;
}

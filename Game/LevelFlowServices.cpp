#include "Game/LevelFlowServices.h"
#include <string>
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/SoundToolkit/AudioObject.h"
#include "UI/Text/Text.h"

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
// A label that is a UI text shows the text; any other component keeps what it shows.
void SetUITextLabel(VuruzEngine_Component* label, ScriptingString* text)
{
    if (label == nullptr)
        return;
    ScriptingClassPtr klass = scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(label));
    if (klass != nullptr && scripting_class_is_subclass_of(klass, VO2ROD_CLASS(VuruzEngine_UI_Text)))
        Text_set_text(reinterpret_cast<VuruzEngine_UI_Text*>(label), text);
}
} // namespace

LevelFlowServices& GetLevelFlowServices()
{
    // Sounds and music go through the sound toolkit; labels are the UI's texts.
    static LevelFlowServices s_Services = {&PlayWithToolkit, &MusicPlayingInToolkit, &AudioController_StopMusic,
                                           &SetUITextLabel};
    return s_Services;
}

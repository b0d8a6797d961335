/*
 * Scales the pitch of the AudioSource on the same object by a random factor, once in Start.
 */
#include "Game/RandomPitchAudio.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AudioModule/AudioSource.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Random.h"

void RandomPitchAudio_Start(Game_RandomPitchAudio* self)
{
    auto* source = reinterpret_cast<VuruzEngine_AudioSource*>(Component_GetComponent(
        reinterpret_cast<VuruzEngine_Component*>(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_AudioSource))));
    // A percent of 10 gives a spread of 0.1 and a factor from 0.9 to 1.1. A source at pitch 2 then
    // ends between 1.8 and 2.2, and a percent of 0 leaves it as it was.
    const float spread = self->percent / 100.0f;
    AudioSource_set_pitch(source, AudioSource_get_pitch(source) * (1.0f + Random_Range(-spread, spread)));
}

namespace
{
void RandomPitchAudio_ctor(Game_RandomPitchAudio* self)
{
    // The default; a value saved in the scene replaces it.
    self->percent = 10.0f;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_RandomPitchAudio, VUZ_GAME_IMAGE, "", "RandomPitchAudio", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(percent, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD("Start", RandomPitchAudio_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(".ctor", RandomPitchAudio_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

/*
 * Runs a tool's work while it is held low enough, and offers the tweens and turns that go with it.
 * The caller owns the soundOn flag, which must survive between calls of WorkZone_Update.
 */
#include "Game/WorkZone.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
constexpr float kZoneSoundFadeOut = 0.5f;
} // namespace

void WorkZone_Update(VuruzEngine_Transform* tool, float activeBelowY, bool* soundOn, const char* audioId,
                     void (*work)(void* script), void* script)
{
    // The limit is inclusive. Work repeats on every call at or below it, while the sound starts
    // and stops only on crossing.
    if (Transform_get_position(tool).y <= activeBelowY)
    {
        work(script);
        if (!*soundOn)
        {
            *soundOn = true;
            AudioController_Play(audioId);
        }
    }
    else if (*soundOn)
    {
        *soundOn = false;
        AudioController_Stop(audioId, kZoneSoundFadeOut);
    }
}

void WorkZone_TweenHome(VuruzEngine_Transform* tool, VuruzEngine_Vector3 home, VuruzEngine_Vector3 restEuler,
                        float seconds)
{
    // Both tweens share one duration, so place and angle arrive together.
    Tweens_Move(tool, home, seconds);
    Tweens_Rotate(tool, restEuler, seconds);
}

void WorkZone_TurnZ(VuruzEngine_Transform* tool, float turn)
{
    VuruzEngine_Vector3 euler = Transform_get_eulerAngles(tool);
    euler.z += turn;
    Transform_set_eulerAngles(tool, euler);
}

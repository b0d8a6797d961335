/*
 * Logs when a particle system reports that it has stopped, and separately quits after a time limit
 * checked on every update. The two handlers share no state.
 */
#include "Tools/SampleBundle/Scripts/StopLogger.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Time.h"

void StopLogger_Update(PlayerSample_StopLogger* self)
{
    // Once reached, the limit stays reached, so the quitting flag is what keeps later updates from
    // asking again. With a limit of 2, the first update at 2 seconds or later quits.
    if (self->quitAfterSeconds > 0 && Time_get_timeSinceLevelLoad() >= self->quitAfterSeconds && !self->quitting)
    {
        self->quitting = 1;
        Application_QuitDefault();
    }
}

void StopLogger_OnParticleSystemStopped(PlayerSample_StopLogger*)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new("StopLogger: OnParticleSystemStopped")));
}

VO2ROD_CLASS_BEGIN(PlayerSample_StopLogger, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "StopLogger",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(quitAfterSeconds, "System.Single", kFieldAttrPublic);
VO2ROD_FIELD(quitting, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Update", StopLogger_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD("OnParticleSystemStopped", StopLogger_OnParticleSystemStopped, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

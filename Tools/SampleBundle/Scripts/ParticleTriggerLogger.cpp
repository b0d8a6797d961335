/*
 * Logs a fixed line for every particle trigger message and reads nothing from the script object.
 */
#include "Tools/SampleBundle/Scripts/ParticleTriggerLogger.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Debug.h"

void ParticleTriggerLogger_OnParticleTrigger(PlayerSample_ParticleTriggerLogger*)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new("ParticleTriggerLogger: OnParticleTrigger")));
}

VO2ROD_CLASS_BEGIN(PlayerSample_ParticleTriggerLogger, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample",
                   "ParticleTriggerLogger", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_METHOD("OnParticleTrigger", ParticleTriggerLogger_OnParticleTrigger, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

/*
 * Counts updates, writes the count to the player preferences and logs it.
 */
#include "Tools/SampleBundle/Scripts/PrefsRecorder.h"
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"

void PrefsRecorder_Update(PlayerSample_PrefsRecorder* self)
{
    // Raised first, so the preference and the log line carry the same number, 1 on the first
    // update.
    ++self->frames;
    // Every update overwrites the same key, so it holds just the latest count.
    PlayerPrefs_SetInt(scripting_string_new("FramesSeen"), self->frames);
    const std::string line = "PrefsRecorder: frame " + std::to_string(self->frames);
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(line.c_str())));
}

VO2ROD_CLASS_BEGIN(PlayerSample_PrefsRecorder, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "PrefsRecorder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(frames, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Update", PrefsRecorder_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

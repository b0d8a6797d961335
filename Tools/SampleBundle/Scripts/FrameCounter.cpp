/*
 * Logs a line at start and a numbered line on every update, then asks the application to quit at a
 * chosen frame. The count lives in the script object and is raised before it is logged or
 * compared.
 */
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
void Log(ScriptingString* message)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(message));
}
} // namespace

void FrameCounter_Start(PlayerSample_FrameCounter*)
{
    Log(scripting_string_new("FrameCounter: Start"));
}

void FrameCounter_Update(PlayerSample_FrameCounter* self)
{
    ++self->frames;
    // "FrameCounter: Update " + frames, as the compiler lowers it: the number goes in boxed.
    Log(String_ConcatObjects(reinterpret_cast<ScriptingObject*>(scripting_string_new("FrameCounter: Update ")),
                             scripting_value_box(VO2ROD_CLASS(System_Int32), &self->frames)));
    // With quitAfterFrames 3, updates 1 and 2 only log, and update 3 logs its number, then the
    // quitting line, and quits. Testing for equality keeps any update that still follows from
    // asking again.
    if (self->quitAfterFrames > 0 && self->frames == self->quitAfterFrames)
    {
        Log(scripting_string_new("FrameCounter: quitting"));
        Application_QuitDefault();
    }
}

VO2ROD_CLASS_BEGIN(PlayerSample_FrameCounter, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "FrameCounter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(quitAfterFrames, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(frames, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Start", FrameCounter_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD("Update", FrameCounter_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

/*
 * Logs pointer presses and clicks with the number of the frame they fall in. LateUpdate counts the
 * frames that are over, and both pointer handlers go through LogInFrame, which derives the current
 * frame from that count. The class registration names the two handler interfaces as well as the
 * methods that implement them.
 */
#include "Tools/SampleBundle/Scripts/ClickGraphic.h"
#include <string>
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
// The base graphic is an embedded struct, so its constructor has to be called explicitly.
void ClickGraphic_ctor(PlayerSample_ClickGraphic* self)
{
    Graphic_ctor(&self->base);
}

void ClickGraphic_LateUpdate(PlayerSample_ClickGraphic* self)
{
    ++self->finishedFrames;
}

// "ClickGraphic: <what> in frame " + frame, as the compiler lowers it.
void LogInFrame(PlayerSample_ClickGraphic* self, const char* what)
{
    // The running frame is not counted until its LateUpdate. A press in the first frame finds
    // finishedFrames at 0 and logs 1; after two late updates the number is 3.
    int32_t frame = self->finishedFrames + 1;
    const std::string text = std::string("ClickGraphic: ") + what + " in frame ";
    Debug_Log(reinterpret_cast<ScriptingObject*>(
        String_ConcatObjects(reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str())),
                             scripting_value_box(VO2ROD_CLASS(System_Int32), &frame))));
}

void ClickGraphic_OnPointerDown(PlayerSample_ClickGraphic* self, ScriptingObject*)
{
    LogInFrame(self, "down");
}

void ClickGraphic_OnPointerClick(PlayerSample_ClickGraphic* self, ScriptingObject*)
{
    LogInFrame(self, "click");
}
} // namespace

VO2ROD_CLASS_BEGIN(PlayerSample_ClickGraphic, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "ClickGraphic",
                   VO2ROD_DEF(VuruzEngine_UI_Graphic), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerDownHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    // Marked as not serialized: it is a running count, not scene data.
    VO2ROD_FIELD(finishedFrames, "System.Int32", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_METHOD(".ctor", ClickGraphic_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("LateUpdate", ClickGraphic_LateUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnPointerDown", ClickGraphic_OnPointerDown, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("OnPointerClick", ClickGraphic_OnPointerClick, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

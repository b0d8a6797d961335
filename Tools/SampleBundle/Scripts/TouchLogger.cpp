/*
 * Logs the touch count once per update and then one line for each touch, building the text by
 * boxing integers and joining them to labels through string concatenation. The update counter
 * lives in the instance and is raised before the first line is built, so the lines of one update
 * share the same number. The table at the end registers the fields and the update method with the
 * scripting runtime.
 */
#include "Tools/SampleBundle/Scripts/TouchLogger.h"
#include <cmath>
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Input.h"

namespace
{
ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

ScriptingObject* Object(ScriptingString* text)
{
    return reinterpret_cast<ScriptingObject*>(text);
}

ScriptingObject* Boxed(int32_t value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Int32), &value);
}

// Joins label and then value to line. The joined string comes back as the result, so callers go on
// with that and not with the line they passed in.
ScriptingObject* Append(ScriptingObject* line, const char* label, int32_t value)
{
    line = Object(String_ConcatObjects(line, Text(label)));
    return Object(String_ConcatObjects(line, Boxed(value)));
}

// "TouchLogger: frame " + frame + label + value, as the compiler lowers it.
ScriptingObject* FrameLine(int32_t frame, const char* label, int32_t value)
{
    return Append(Object(String_ConcatObjects(Text("TouchLogger: frame "), Boxed(frame))), label, value);
}
} // namespace

void TouchLogger_Update(PlayerSample_TouchLogger* self)
{
    ++self->frames;
    const int32_t count = Input_get_touchCount();
    Debug_Log(FrameLine(self->frames, " count ", count));
    for (int32_t i = 0; i < count; ++i)
    {
        const VuruzEngine_Touch touch = Input_GetTouch(i);
        ScriptingObject* line = Append(FrameLine(self->frames, " finger ", touch.m_FingerId), " phase ", touch.m_Phase);
        // Non-zero turns the positions on. In the default rounding mode halves go to the even
        // neighbour, so 2.5 is logged as 2 and 3.5 as 4.
        if (self->logPositions != 0)
        {
            // Mathf.RoundToInt of each coordinate.
            line = Append(line, " at ", int32_t(std::nearbyint(touch.m_Position.x)));
            line = Append(line, " ", int32_t(std::nearbyint(touch.m_Position.y)));
        }
        Debug_Log(line);
    }
}

VO2ROD_CLASS_BEGIN(PlayerSample_TouchLogger, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "TouchLogger",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(frames, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(logPositions, "System.Int32", kFieldAttrPublic);
VO2ROD_METHOD("Update", TouchLogger_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

/*
 * Writes a short report on the graphics device and the displays to the log, once, and can end the
 * run after a set number of updates. The small helpers turn text and numbers into managed objects,
 * and Concat joins them two at a time into the line that is logged.
 */
#include "Tools/SampleBundle/Scripts/GraphicsDeviceReport.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Display.h"
#include "VuruzEngine/CoreModule/SystemInfo.h"

namespace
{
ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

// Concatenation takes objects, so a number has to be boxed first.
ScriptingObject* Boxed(int32_t value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Int32), &value);
}

ScriptingObject* Concat(ScriptingObject* a, ScriptingObject* b)
{
    return reinterpret_cast<ScriptingObject*>(String_ConcatObjects(a, b));
}

// "GraphicsDeviceReport: displays " + Display.displays.Length + " main " + width + "x" + height.
void LogDisplays()
{
    ScriptingArray* displays = Display_get_displays();
    // A missing display array counts as no displays.
    const int32_t count = displays != nullptr ? int32_t(scripting_array_length_u32(displays)) : 0;
    VuruzEngine_Display* main = Display_get_main();
    // Each step appends one piece to the line so far, giving for example "GraphicsDeviceReport:
    // displays 1 main 1920x1080". Without a main display both sizes are logged as 0.
    ScriptingObject* line = Concat(Text("GraphicsDeviceReport: displays "), Boxed(count));
    line = Concat(line, Text(" main "));
    line = Concat(line, Boxed(main != nullptr ? Display_get_systemWidth(main) : 0));
    line = Concat(line, Text("x"));
    line = Concat(line, Boxed(main != nullptr ? Display_get_systemHeight(main) : 0));
    Debug_Log(line);
}
} // namespace

void GraphicsDeviceReport_Update(PlayerSample_GraphicsDeviceReport* self)
{
    // Raised before the test, so the first update sees 1 and later ones skip the report.
    if (++self->frames == 1)
    {
        ScriptingObject* name = reinterpret_cast<ScriptingObject*>(SystemInfo_get_graphicsDeviceName());
        Debug_Log(reinterpret_cast<ScriptingObject*>(String_ConcatObjects(Text("GraphicsDeviceReport: name "), name)));
        // "GraphicsDeviceReport: memory " + size, the number boxed as the compiler lowers it.
        Debug_Log(Concat(Text("GraphicsDeviceReport: memory "), Boxed(SystemInfo_get_graphicsMemorySize())));
        LogDisplays();
    }
    // Comes after the report, so even quitAfterFrames 1 logs everything before it quits.
    if (self->quitAfterFrames > 0 && self->frames == self->quitAfterFrames)
        Application_QuitDefault();
}

VO2ROD_CLASS_BEGIN(PlayerSample_GraphicsDeviceReport, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "GraphicsDeviceReport",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(quitAfterFrames, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(frames, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Update", GraphicsDeviceReport_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

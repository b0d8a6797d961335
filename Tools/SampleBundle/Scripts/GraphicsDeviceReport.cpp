#include "Tools/SampleBundle/Scripts/GraphicsDeviceReport.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/SystemInfo.h"

namespace
{
ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}
} // namespace

void GraphicsDeviceReport_Update(PlayerSample_GraphicsDeviceReport* self)
{
    if (++self->frames == 1)
    {
        ScriptingObject* name = reinterpret_cast<ScriptingObject*>(SystemInfo_get_graphicsDeviceName());
        Debug_Log(reinterpret_cast<ScriptingObject*>(String_ConcatObjects(Text("GraphicsDeviceReport: name "), name)));
        // "GraphicsDeviceReport: memory " + size, the number boxed as the compiler lowers it.
        int32_t memory = SystemInfo_get_graphicsMemorySize();
        Debug_Log(reinterpret_cast<ScriptingObject*>(String_ConcatObjects(
            Text("GraphicsDeviceReport: memory "), scripting_value_box(VO2ROD_CLASS(System_Int32), &memory))));
    }
    if (self->quitAfterFrames > 0 && self->frames == self->quitAfterFrames)
        Application_QuitDefault();
}

VO2ROD_CLASS_BEGIN(PlayerSample_GraphicsDeviceReport, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "GraphicsDeviceReport",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(quitAfterFrames, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(frames, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Update", GraphicsDeviceReport_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

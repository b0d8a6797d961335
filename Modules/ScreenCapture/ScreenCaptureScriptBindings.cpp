#include <string>
#include "Modules/ScreenCapture/ScreenCapture.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"

// The native side of the screen-capture module's internal call. The row's declaration is expanded
// here as the audio module's bindings do it (this library sits below RuntimeExport, which links it):
// a definition whose signature drifts from its row fails to compile.
namespace InternalCalls
{
#define SCREEN_CAPTURE_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
#define SCREEN_CAPTURE_INTERNAL_CALL_DECLARE_Stub(id)
#define INTERNAL_CALL(id, name, parameters, type, native) \
    using id##_Function = type;                           \
    SCREEN_CAPTURE_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef SCREEN_CAPTURE_INTERNAL_CALL_DECLARE_Stub
#undef SCREEN_CAPTURE_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

// The request is only recorded here; the frame's capture step reads back and writes the file.
void InternalCalls::ScreenCapture_CaptureScreenshot(ScriptingStringPtr filename, int32_t superSize, int32_t stereoMode)
{
    const std::string name = filename != nullptr ? scripting_string_to_utf8(filename) : std::string();
    CaptureScreenshotToFile(name.c_str(), superSize, stereoMode);
}

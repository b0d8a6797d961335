/*
 * Answers script questions about the graphics device by forwarding each one to
 * ScriptingGraphicsCaps and converting the reply to a scripting type: integers pass through, the
 * device name becomes a managed string, and yes-or-no answers become 1 or 0. Nothing is stored
 * here, so every call asks again.
 */
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Shaders/GraphicsCapsScriptBindings.h"

int32_t InternalCalls::SystemInfo_GetGraphicsMemorySize()
{
    return ScriptingGraphicsCaps::GetGraphicsMemorySize();
}

ScriptingStringPtr InternalCalls::SystemInfo_GetGraphicsDeviceName()
{
    return CreateScriptingString(ScriptingGraphicsCaps::GetGraphicsDeviceName());
}

int32_t InternalCalls::SystemInfo_GetCopyTextureSupport()
{
    return ScriptingGraphicsCaps::GetCopyTextureSupport();
}

ScriptingBool InternalCalls::SystemInfo_HasRenderTextureNative(int32_t format)
{
    return ScriptingGraphicsCaps::HasRenderTexture(format) ? 1 : 0;
}

ScriptingBool InternalCalls::SystemInfo_SupportsTextureFormatNative(int32_t format)
{
    return ScriptingGraphicsCaps::SupportsTextureFormat(format) ? 1 : 0;
}

// Format and usage go on as the raw integers the script sent; no range check happens at this
// level.
ScriptingBool InternalCalls::SystemInfo_IsFormatSupported(int32_t format, int32_t usage)
{
    return ScriptingGraphicsCaps::IsFormatSupported(format, usage) ? 1 : 0;
}

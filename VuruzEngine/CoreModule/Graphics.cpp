/*
 * Forwards texture copies and command buffers to the engine and serves the instancing limit from a
 * static field. The public functions go through Statics() first, which has the runtime run the
 * class constructor if it has not run yet. That constructor asks the engine for the limit and
 * stores it, so later reads need no engine call.
 */
#include "VuruzEngine/CoreModule/Graphics.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Initialises the class before handing out its statics, so that the limit is not read before it is
// set. Once the class is initialised, a call changes nothing.
VuruzEngine_Graphics_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Graphics));
    return VO2ROD_STATICS(VuruzEngine_Graphics);
}

ScriptingObject* AsObject(void* value)
{
    return reinterpret_cast<ScriptingObject*>(value);
}

void Graphics_cctor()
{
    // Takes the storage directly and not through Statics(), because this code runs as part of the
    // very initialisation that Statics() asks for.
    VO2ROD_STATICS(VuruzEngine_Graphics)->kMaxDrawMeshInstanceCount =
        Binding::Graphics_Internal_GetMaxDrawMeshInstanceCount::Call();
}
// The binding wrapper, registered under its own name.
void CopyTexture_Region(VuruzEngine_Texture* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY,
                        int32_t srcWidth, int32_t srcHeight, VuruzEngine_Texture* dst, int32_t dstElement,
                        int32_t dstMip, int32_t dstX, int32_t dstY)
{
    Binding::Graphics_CopyTexture_Region::Call(AsObject(src), srcElement, srcMip, srcX, srcY, srcWidth, srcHeight,
                                               AsObject(dst), dstElement, dstMip, dstX, dstY);
}
} // namespace

void Graphics_CopyTexture(VuruzEngine_Texture* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY,
                          int32_t srcWidth, int32_t srcHeight, VuruzEngine_Texture* dst, int32_t dstElement,
                          int32_t dstMip, int32_t dstX, int32_t dstY)
{
    // A static member: the class constructor runs first.
    (void)Statics();
    // The region wrapper does not initialise the class itself, which is why it is called after
    // Statics().
    CopyTexture_Region(src, srcElement, srcMip, srcX, srcY, srcWidth, srcHeight, dst, dstElement, dstMip, dstX, dstY);
}

void Graphics_ExecuteCommandBuffer(VuruzEngine_Rendering_CommandBuffer* buffer)
{
    (void)Statics();
    // The buffer is passed on unchecked, null included.
    Binding::Graphics_ExecuteCommandBuffer::Call(reinterpret_cast<ScriptingObject*>(buffer));
}

int32_t Graphics_GetMaxDrawMeshInstanceCount()
{
    return Statics()->kMaxDrawMeshInstanceCount;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Graphics, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Graphics", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    builder.ClassConstructor(&Graphics_cctor);
    VO2ROD_STATIC_FIELD(VuruzEngine_Graphics_StaticFields, kMaxDrawMeshInstanceCount, "System.Int32",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // Both registrations share this string because both functions take the same list: a source
    // texture with six integers, then a destination texture with four. The destination has no
    // width or height of its own.
    const char* const kCopyParameters = "VuruzEngine.Texture,System.Int32,System.Int32,System.Int32,System.Int32,"
                                        "System.Int32,System.Int32,VuruzEngine.Texture,System.Int32,System.Int32,"
                                        "System.Int32,System.Int32";
    VO2ROD_METHOD("CopyTexture", Graphics_CopyTexture, "System.Void", kCopyParameters,
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("CopyTexture_Region", CopyTexture_Region, "System.Void", kCopyParameters,
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("ExecuteCommandBuffer", Graphics_ExecuteCommandBuffer, "System.Void",
                  "VuruzEngine.Rendering.CommandBuffer", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()


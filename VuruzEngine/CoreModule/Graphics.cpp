#include "VuruzEngine/CoreModule/Graphics.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
VuruzEngine_Graphics_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Graphics));
    return VO2ROD_STATICS(VuruzEngine_Graphics);
}

void Graphics_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Graphics)->kMaxDrawMeshInstanceCount =
        Binding::Graphics_Internal_GetMaxDrawMeshInstanceCount::Call();
}
} // namespace

void Graphics_CopyTexture(VuruzEngine_Object* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY,
                          int32_t srcWidth, int32_t srcHeight, VuruzEngine_Object* dst, int32_t dstElement,
                          int32_t dstMip, int32_t dstX, int32_t dstY)
{
    // A static member: the class constructor runs first.
    (void)Statics();
    Binding::Graphics_CopyTexture_Region::Call(reinterpret_cast<ScriptingObject*>(src), srcElement, srcMip, srcX, srcY,
                                               srcWidth, srcHeight, reinterpret_cast<ScriptingObject*>(dst),
                                               dstElement, dstMip, dstX, dstY);
}

void Graphics_ExecuteCommandBuffer(VuruzEngine_Rendering_CommandBuffer* buffer)
{
    (void)Statics();
    Binding::Graphics_ExecuteCommandBuffer::Call(reinterpret_cast<ScriptingObject*>(buffer));
}

int32_t Graphics_GetMaxDrawMeshInstanceCount()
{
    return Statics()->kMaxDrawMeshInstanceCount;
}

// CopyTexture, which names textures, stays out of the record until the texture classes have one.
VO2ROD_CLASS_BEGIN(VuruzEngine_Graphics, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Graphics", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    builder.ClassConstructor(&Graphics_cctor);
    VO2ROD_STATIC_FIELD(VuruzEngine_Graphics_StaticFields, kMaxDrawMeshInstanceCount, "System.Int32",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD("ExecuteCommandBuffer", Graphics_ExecuteCommandBuffer, "System.Void",
                  "VuruzEngine.Rendering.CommandBuffer", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()


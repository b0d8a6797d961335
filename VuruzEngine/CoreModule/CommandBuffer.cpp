#include "VuruzEngine/CoreModule/CommandBuffer.h"
#include <cstddef>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Object.h"

static_assert(offsetof(VuruzEngine_Rendering_CommandBuffer, m_Ptr) == sizeof(ScriptingObject),
              "the engine reads the buffer's address from the first field");

namespace
{
ScriptingObject* Receiver(VuruzEngine_Rendering_CommandBuffer* self)
{
    return &self->header;
}

ScriptingObject* AsObject(void* value)
{
    return reinterpret_cast<ScriptingObject*>(value);
}

VuruzEngine_Object* AsEngineObject(void* value)
{
    return reinterpret_cast<VuruzEngine_Object*>(value);
}

void InternalDrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh, VuruzEngine_Matrix4x4 matrix,
                      VuruzEngine_Material* material, int32_t submeshIndex, int32_t shaderPass,
                      VuruzEngine_MaterialPropertyBlock* properties)
{
    Binding::Rendering_CommandBuffer_Internal_DrawMesh_Injected::Call(
        Receiver(self), AsObject(mesh), &matrix, AsObject(material), submeshIndex, shaderPass, AsObject(properties));
}

// The record's entries name one overload each.
void DisposeBuffer(VuruzEngine_Rendering_CommandBuffer* self)
{
    CommandBuffer_Dispose(self);
}

void DrawMeshWithBlock(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh, VuruzEngine_Matrix4x4 matrix,
                       VuruzEngine_Material* material, int32_t submeshIndex, int32_t shaderPass,
                       VuruzEngine_MaterialPropertyBlock* properties)
{
    CommandBuffer_DrawMesh(self, mesh, matrix, material, submeshIndex, shaderPass, properties);
}

void DrawMeshPass(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh, VuruzEngine_Matrix4x4 matrix,
                  VuruzEngine_Material* material, int32_t submeshIndex, int32_t shaderPass)
{
    CommandBuffer_DrawMesh(self, mesh, matrix, material, submeshIndex, shaderPass);
}

void DrawMeshSubMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh, VuruzEngine_Matrix4x4 matrix,
                     VuruzEngine_Material* material, int32_t submeshIndex)
{
    CommandBuffer_DrawMesh(self, mesh, matrix, material, submeshIndex);
}

void DrawMeshWhole(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh, VuruzEngine_Matrix4x4 matrix,
                   VuruzEngine_Material* material)
{
    CommandBuffer_DrawMesh(self, mesh, matrix, material);
}

void ClearRenderTargetWithDepth(VuruzEngine_Rendering_CommandBuffer* self, bool clearDepth, bool clearColor,
                                VuruzEngine_Color backgroundColor, float depth)
{
    CommandBuffer_ClearRenderTarget(self, clearDepth, clearColor, backgroundColor, depth);
}

void ClearRenderTargetAtFarDepth(VuruzEngine_Rendering_CommandBuffer* self, bool clearDepth, bool clearColor,
                                 VuruzEngine_Color backgroundColor)
{
    CommandBuffer_ClearRenderTarget(self, clearDepth, clearColor, backgroundColor);
}
} // namespace

void CommandBuffer_ctor(VuruzEngine_Rendering_CommandBuffer* self)
{
    self->m_Ptr = Binding::Rendering_CommandBuffer_InitBuffer::Call();
}

void CommandBuffer_Dispose(VuruzEngine_Rendering_CommandBuffer* self, bool)
{
    Binding::Rendering_CommandBuffer_ReleaseBuffer::Call(Receiver(self));
    self->m_Ptr = 0;
}

void CommandBuffer_Dispose(VuruzEngine_Rendering_CommandBuffer* self)
{
    CommandBuffer_Dispose(self, true);
    scripting_gc_suppress_finalize(Receiver(self));
}

// System.Object's finaliser, the base, does nothing.
void CommandBuffer_Finalize(VuruzEngine_Rendering_CommandBuffer* self)
{
    CommandBuffer_Dispose(self, false);
}

void CommandBuffer_set_name(VuruzEngine_Rendering_CommandBuffer* self, ScriptingString* value)
{
    Binding::Rendering_CommandBuffer_set_name::Call(Receiver(self), value);
}

void CommandBuffer_Clear(VuruzEngine_Rendering_CommandBuffer* self)
{
    Binding::Rendering_CommandBuffer_Clear::Call(Receiver(self));
}

void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material, int32_t submeshIndex,
                            int32_t shaderPass, VuruzEngine_MaterialPropertyBlock* properties)
{
    if (EngineObject_op_Equality(AsEngineObject(mesh), nullptr))
        vo2rod_collections::RaiseArgumentNull("mesh");
    const int32_t subMeshCount = Binding::Mesh_get_subMeshCount::Call(AsObject(mesh));
    if (submeshIndex < 0 || submeshIndex >= subMeshCount)
    {
        submeshIndex = Mathf_Clamp(submeshIndex, 0, subMeshCount - 1);
        const std::string text =
            "CommandBuffer.DrawMesh: sub-mesh index out of range, clamped to " + std::to_string(submeshIndex) + ".";
        Debug_LogWarning(reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str())));
    }
    if (EngineObject_op_Equality(AsEngineObject(material), nullptr))
        vo2rod_collections::RaiseArgumentNull("material");
    InternalDrawMesh(self, mesh, matrix, material, submeshIndex, shaderPass, properties);
}

void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material, int32_t submeshIndex,
                            int32_t shaderPass)
{
    CommandBuffer_DrawMesh(self, mesh, matrix, material, submeshIndex, shaderPass, nullptr);
}

void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material, int32_t submeshIndex)
{
    CommandBuffer_DrawMesh(self, mesh, matrix, material, submeshIndex, -1, nullptr);
}

void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material)
{
    CommandBuffer_DrawMesh(self, mesh, matrix, material, 0, -1, nullptr);
}

void CommandBuffer_ClearRenderTarget(VuruzEngine_Rendering_CommandBuffer* self, bool clearDepth, bool clearColor,
                                     VuruzEngine_Color backgroundColor, float depth)
{
    Binding::Rendering_CommandBuffer_ClearRenderTarget_Injected::Call(Receiver(self), clearDepth ? 1 : 0,
                                                                      clearColor ? 1 : 0, &backgroundColor, depth);
}

void CommandBuffer_ClearRenderTarget(VuruzEngine_Rendering_CommandBuffer* self, bool clearDepth, bool clearColor,
                                     VuruzEngine_Color backgroundColor)
{
    CommandBuffer_ClearRenderTarget(self, clearDepth, clearColor, backgroundColor, 1.0f);
}

void CommandBuffer_SetRenderTarget(VuruzEngine_Rendering_CommandBuffer* self,
                                   VuruzEngine_Rendering_RenderTargetIdentifier rt)
{
    Binding::Rendering_CommandBuffer_SetRenderTargetSingle_Internal_Injected::Call(Receiver(self), &rt, 0, 0, 0, 0);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Rendering_CommandBuffer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Rendering",
                   "CommandBuffer", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", CommandBuffer_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", CommandBuffer_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", DisposeBuffer, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("set_name", CommandBuffer_set_name, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Clear", CommandBuffer_Clear, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DrawMesh", DrawMeshWithBlock, "System.Void",
                  "VuruzEngine.Mesh,VuruzEngine.Matrix4x4,VuruzEngine.Material,System.Int32,System.Int32,"
                  "VuruzEngine.MaterialPropertyBlock",
                  kMethodAttrPublic);
    VO2ROD_METHOD("DrawMesh", DrawMeshPass, "System.Void",
                  "VuruzEngine.Mesh,VuruzEngine.Matrix4x4,VuruzEngine.Material,System.Int32,System.Int32",
                  kMethodAttrPublic);
    VO2ROD_METHOD("DrawMesh", DrawMeshSubMesh, "System.Void",
                  "VuruzEngine.Mesh,VuruzEngine.Matrix4x4,VuruzEngine.Material,System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("DrawMesh", DrawMeshWhole, "System.Void", "VuruzEngine.Mesh,VuruzEngine.Matrix4x4,VuruzEngine.Material",
                  kMethodAttrPublic);
    VO2ROD_METHOD("Internal_DrawMesh", InternalDrawMesh, "System.Void",
                  "VuruzEngine.Mesh,VuruzEngine.Matrix4x4,VuruzEngine.Material,System.Int32,System.Int32,"
                  "VuruzEngine.MaterialPropertyBlock",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("ClearRenderTarget", ClearRenderTargetWithDepth, "System.Void",
                  "System.Boolean,System.Boolean,VuruzEngine.Color,System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("ClearRenderTarget", ClearRenderTargetAtFarDepth, "System.Void",
                  "System.Boolean,System.Boolean,VuruzEngine.Color", kMethodAttrPublic);
    VO2ROD_METHOD("SetRenderTarget", CommandBuffer_SetRenderTarget, "System.Void",
                  "VuruzEngine.Rendering.RenderTargetIdentifier", kMethodAttrPublic);
VO2ROD_CLASS_END()

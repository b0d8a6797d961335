/*
 * Passes one graphic's drawing state (materials, textures, mesh, color, culling, clipping) to the
 * engine through internal calls and registers the class with the scripting runtime. No state is
 * held on this side, so getters reflect what the engine has at that moment. Most functions are a
 * single call; the exceptions are the combined material and texture setter, which sizes the slots
 * first, and the stream splitter, which makes two engine passes. The vertex-stream helpers take no
 * renderer and work only on the lists passed in.
 */
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/UIModule/UIModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_CanvasRenderer* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}

// Reinterprets the pointer for the binding without checking it, so a null material, texture or
// mesh reaches the engine as null.
ScriptingObjectPtr Arg(void* object)
{
    return reinterpret_cast<ScriptingObjectPtr>(object);
}

// An exact match for list pointers, so overload resolution picks it over the void* version for any
// element type. The address passed on is the same; the element type is lost, so the order of lists
// at each call must be right.
template <typename T>
ScriptingObjectPtr Arg(ManagedList<T>* list)
{
    return reinterpret_cast<ScriptingObjectPtr>(list);
}
// Registered members that are overloads in C++.
VuruzEngine_Material* GetMaterial_Slot(VuruzEngine_CanvasRenderer* self, int32_t index)
{
    return CanvasRenderer_GetMaterial(self, index);
}
// Gives the overload without an index a name of its own, so that the registration below can take
// its address without ambiguity.
VuruzEngine_Material* GetMaterial_First(VuruzEngine_CanvasRenderer* self)
{
    return CanvasRenderer_GetMaterial(self);
}
} // namespace

void CanvasRenderer_set_hasPopInstruction(VuruzEngine_CanvasRenderer* self, bool value)
{
    // The flag crosses to the engine as an explicit 1 or 0, the reverse of the nonzero test in the
    // getters.
    Binding::CanvasRenderer_set_hasPopInstruction::Call(Self(self), value ? 1 : 0);
}

int32_t CanvasRenderer_get_materialCount(VuruzEngine_CanvasRenderer* self)
{
    return Binding::CanvasRenderer_get_materialCount::Call(Self(self));
}

// The count bounds the slots that SetMaterial and GetMaterial can reach, so it has to be raised
// before a new slot is filled.
void CanvasRenderer_set_materialCount(VuruzEngine_CanvasRenderer* self, int32_t value)
{
    Binding::CanvasRenderer_set_materialCount::Call(Self(self), value);
}

void CanvasRenderer_set_popMaterialCount(VuruzEngine_CanvasRenderer* self, int32_t value)
{
    Binding::CanvasRenderer_set_popMaterialCount::Call(Self(self), value);
}

int32_t CanvasRenderer_get_absoluteDepth(VuruzEngine_CanvasRenderer* self)
{
    return Binding::CanvasRenderer_get_absoluteDepth::Call(Self(self));
}

bool CanvasRenderer_get_hasMoved(VuruzEngine_CanvasRenderer* self)
{
    return Binding::CanvasRenderer_get_hasMoved::Call(Self(self)) != 0;
}

bool CanvasRenderer_get_cull(VuruzEngine_CanvasRenderer* self)
{
    return Binding::CanvasRenderer_get_cull::Call(Self(self)) != 0;
}

void CanvasRenderer_set_cull(VuruzEngine_CanvasRenderer* self, bool value)
{
    Binding::CanvasRenderer_set_cull::Call(Self(self), value ? 1 : 0);
}

void CanvasRenderer_SetColor(VuruzEngine_CanvasRenderer* self, VuruzEngine_Color color)
{
    // The injected form of the call takes structs by address. The address is that of this
    // function's own parameter, which lives until the call returns.
    Binding::CanvasRenderer_SetColor_Injected::Call(Self(self), &color);
}

VuruzEngine_Color CanvasRenderer_GetColor(VuruzEngine_CanvasRenderer* self)
{
    // The engine writes the result through the pointer; starting from zeros keeps the value
    // defined before that happens.
    VuruzEngine_Color color{0.0f, 0.0f, 0.0f, 0.0f};
    Binding::CanvasRenderer_GetColor_Injected::Call(Self(self), &color);
    return color;
}

void CanvasRenderer_EnableRectClipping(VuruzEngine_CanvasRenderer* self, VuruzEngine_Rect rect)
{
    // As with the color, the engine is handed the address of a local copy, so the caller's rect
    // cannot be changed by this call.
    Binding::CanvasRenderer_EnableRectClipping_Injected::Call(Self(self), &rect);
}

void CanvasRenderer_DisableRectClipping(VuruzEngine_CanvasRenderer* self)
{
    Binding::CanvasRenderer_DisableRectClipping::Call(Self(self));
}

void CanvasRenderer_SetMaterial(VuruzEngine_CanvasRenderer* self, VuruzEngine_Material* material, int32_t index)
{
    Binding::CanvasRenderer_SetMaterial::Call(Self(self), Arg(material), index);
}

// Shortcut for a graphic with one material and one texture. The three steps go through the public
// functions, each making its own engine call.
void CanvasRenderer_SetMaterialAndTexture(VuruzEngine_CanvasRenderer* self, VuruzEngine_Material* material,
                                          VuruzEngine_Texture* texture)
{
    // The slot must exist before the material is set, because setting a slot out of range only
    // logs an error. Taking the maximum never shrinks the count: 0 becomes 1, while 3 stays 3 and
    // slots 1 and 2 are not written here.
    CanvasRenderer_set_materialCount(self, std::max(1, CanvasRenderer_get_materialCount(self)));
    CanvasRenderer_SetMaterial(self, material, 0);
    CanvasRenderer_SetTexture(self, texture);
}

VuruzEngine_Material* CanvasRenderer_GetMaterial(VuruzEngine_CanvasRenderer* self, int32_t index)
{
    return reinterpret_cast<VuruzEngine_Material*>(Binding::CanvasRenderer_GetMaterial::Call(Self(self), index));
}

// Reads slot 0, the slot that SetMaterialAndTexture fills; with no slots the result is null.
VuruzEngine_Material* CanvasRenderer_GetMaterial(VuruzEngine_CanvasRenderer* self)
{
    return CanvasRenderer_GetMaterial(self, 0);
}

// Takes a slot index like SetMaterial but goes to a separate engine call, so it does not write the
// ordinary material slots.
void CanvasRenderer_SetPopMaterial(VuruzEngine_CanvasRenderer* self, VuruzEngine_Material* material, int32_t index)
{
    Binding::CanvasRenderer_SetPopMaterial::Call(Self(self), Arg(material), index);
}

void CanvasRenderer_SetTexture(VuruzEngine_CanvasRenderer* self, VuruzEngine_Texture* texture)
{
    Binding::CanvasRenderer_SetTexture::Call(Self(self), Arg(texture));
}

void CanvasRenderer_SetAlphaTexture(VuruzEngine_CanvasRenderer* self, VuruzEngine_Texture* texture)
{
    Binding::CanvasRenderer_SetAlphaTexture::Call(Self(self), Arg(texture));
}

void CanvasRenderer_SetMesh(VuruzEngine_CanvasRenderer* self, VuruzEngine_Mesh* mesh)
{
    Binding::CanvasRenderer_SetMesh::Call(Self(self), Arg(mesh));
}

void CanvasRenderer_Clear(VuruzEngine_CanvasRenderer* self)
{
    Binding::CanvasRenderer_Clear::Call(Self(self));
}

// Breaks a vertex list into one list per attribute plus an index list. The work is done in two
// engine calls that both read verts, so verts must stay unchanged between them.
void CanvasRenderer_SplitUIVertexStreams(ManagedList<VuruzEngine_UIVertex>* verts,
                                         ManagedList<VuruzEngine_Vector3>* positions,
                                         ManagedList<VuruzEngine_Color32>* colors,
                                         ManagedList<VuruzEngine_Vector2>* uv0S, ManagedList<VuruzEngine_Vector2>* uv1S,
                                         ManagedList<VuruzEngine_Vector2>* uv2S, ManagedList<VuruzEngine_Vector2>* uv3S,
                                         ManagedList<VuruzEngine_Vector3>* normals,
                                         ManagedList<VuruzEngine_Vector4>* tangents, ManagedList<int32_t>* indices)
{
    // Despite its name this helper splits: it fills the eight attribute lists from verts. The
    // indices are left to the call that follows.
    CanvasRenderer_AddUIVertexStream(verts, positions, colors, uv0S, uv1S, uv2S, uv3S, normals, tangents);
    Binding::CanvasRenderer_SplitIndicesStreamsInternal::Call(Arg(verts), Arg(indices));
}

void CanvasRenderer_AddUIVertexStream(ManagedList<VuruzEngine_UIVertex>* verts,
                                      ManagedList<VuruzEngine_Vector3>* positions,
                                      ManagedList<VuruzEngine_Color32>* colors, ManagedList<VuruzEngine_Vector2>* uv0S,
                                      ManagedList<VuruzEngine_Vector2>* uv1S, ManagedList<VuruzEngine_Vector2>* uv2S,
                                      ManagedList<VuruzEngine_Vector2>* uv3S, ManagedList<VuruzEngine_Vector3>* normals,
                                      ManagedList<VuruzEngine_Vector4>* tangents)
{
    // The four uv lists have the same type, so the compiler would not notice if two were swapped;
    // the same holds for positions and normals. Keep the order equal to the parameter order.
    Binding::CanvasRenderer_SplitUIVertexStreamsInternal::Call(Arg(verts), Arg(positions), Arg(colors), Arg(uv0S),
                                                               Arg(uv1S), Arg(uv2S), Arg(uv3S), Arg(normals),
                                                               Arg(tangents));
}

// The reverse of the split: the attribute and index lists are read and verts is the output,
// although it still comes first in the parameter list.
void CanvasRenderer_CreateUIVertexStream(ManagedList<VuruzEngine_UIVertex>* verts,
                                         ManagedList<VuruzEngine_Vector3>* positions,
                                         ManagedList<VuruzEngine_Color32>* colors,
                                         ManagedList<VuruzEngine_Vector2>* uv0S, ManagedList<VuruzEngine_Vector2>* uv1S,
                                         ManagedList<VuruzEngine_Vector2>* uv2S, ManagedList<VuruzEngine_Vector2>* uv3S,
                                         ManagedList<VuruzEngine_Vector3>* normals,
                                         ManagedList<VuruzEngine_Vector4>* tangents, ManagedList<int32_t>* indices)
{
    // A single engine call handles attributes and indices together, unlike the split, because each
    // output vertex is picked by an index.
    Binding::CanvasRenderer_CreateUIVertexStreamInternal::Call(Arg(verts), Arg(positions), Arg(colors), Arg(uv0S),
                                                               Arg(uv1S), Arg(uv2S), Arg(uv3S), Arg(normals),
                                                               Arg(tangents), Arg(indices));
}

// Describes the class to the scripting runtime. The type strings are plain text standing for the
// C++ signatures, so a change to a function's parameters or result has to be repeated here.
VO2ROD_CLASS_BEGIN(VuruzEngine_CanvasRenderer, VUZ_UI_MODULE_IMAGE, "VuruzEngine", "CanvasRenderer",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("set_hasPopInstruction", CanvasRenderer_set_hasPopInstruction, "System.Void", "System.Boolean",
                  kProperty);
    VO2ROD_METHOD("get_materialCount", CanvasRenderer_get_materialCount, "System.Int32", "", kProperty);
    VO2ROD_METHOD("set_materialCount", CanvasRenderer_set_materialCount, "System.Void", "System.Int32", kProperty);
    VO2ROD_METHOD("set_popMaterialCount", CanvasRenderer_set_popMaterialCount, "System.Void", "System.Int32",
                  kProperty);
    VO2ROD_METHOD("get_absoluteDepth", CanvasRenderer_get_absoluteDepth, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_hasMoved", CanvasRenderer_get_hasMoved, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("get_cull", CanvasRenderer_get_cull, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("set_cull", CanvasRenderer_set_cull, "System.Void", "System.Boolean", kProperty);
    VO2ROD_METHOD("SetColor", CanvasRenderer_SetColor, "System.Void", "VuruzEngine.Color", kMethodAttrPublic);
    VO2ROD_METHOD("GetColor", CanvasRenderer_GetColor, "VuruzEngine.Color", "", kMethodAttrPublic);
    VO2ROD_METHOD("EnableRectClipping", CanvasRenderer_EnableRectClipping, "System.Void", "VuruzEngine.Rect",
                  kMethodAttrPublic);
    VO2ROD_METHOD("DisableRectClipping", CanvasRenderer_DisableRectClipping, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("SetMaterial", CanvasRenderer_SetMaterial, "System.Void", "VuruzEngine.Material,System.Int32",
                  kMethodAttrPublic);
    // Registered under the same name as the entry above; the two SetMaterial overloads differ only
    // in the second parameter, an index in one and a texture in the other.
    VO2ROD_METHOD("SetMaterial", CanvasRenderer_SetMaterialAndTexture, "System.Void",
                  "VuruzEngine.Material,VuruzEngine.Texture", kMethodAttrPublic);
    // Both GetMaterial entries use the separately named wrappers, since the C++ name alone would
    // stand for two functions.
    VO2ROD_METHOD("GetMaterial", GetMaterial_Slot, "VuruzEngine.Material", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("GetMaterial", GetMaterial_First, "VuruzEngine.Material", "", kMethodAttrPublic);
    VO2ROD_METHOD("SetPopMaterial", CanvasRenderer_SetPopMaterial, "System.Void", "VuruzEngine.Material,System.Int32",
                  kMethodAttrPublic);
    VO2ROD_METHOD("SetTexture", CanvasRenderer_SetTexture, "System.Void", "VuruzEngine.Texture", kMethodAttrPublic);
    VO2ROD_METHOD("SetAlphaTexture", CanvasRenderer_SetAlphaTexture, "System.Void", "VuruzEngine.Texture",
                  kMethodAttrPublic);
    VO2ROD_METHOD("SetMesh", CanvasRenderer_SetMesh, "System.Void", "VuruzEngine.Mesh", kMethodAttrPublic);
    VO2ROD_METHOD("Clear", CanvasRenderer_Clear, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

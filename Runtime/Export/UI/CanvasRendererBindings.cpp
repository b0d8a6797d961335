/*
 * Forwards the managed CanvasRenderer calls to the native renderer and converts vertex data
 * between one interleaved list and separate lists per attribute. The stream helpers work in a
 * fixed order: check every list for null, view or copy the managed input, compute into temporary
 * native arrays, and only then write the managed output. StreamOf is the reading side and FillList
 * the writing side; both rely on ManagedListFields matching the managed object's memory. Material,
 * texture and mesh arguments may be null, while the renderer itself is required.
 */
#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasRenderer.h"

// The canvas renderer's calls and the three vertex-stream helpers, which read and refill managed
// List`1 objects in place.

using UI::CanvasRenderer;

namespace
{
// Returns a reference, so the calls below use the renderer without a null test.
CanvasRenderer& RendererOf(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<CanvasRenderer>(self);
}

// The layout of a managed List`1 as the engine reads it.
struct ManagedListFields
{
    // The object header must stay first and the fields after it in this order, because ListOf lays
    // this struct straight over the managed object. A changed order would read and write the wrong
    // fields.
    ScriptingObject header;
    ScriptingArrayPtr items;
    // The number of elements in use, which can be lower than the length of the items array: a list
    // of 4 elements may hold an array of 8.
    int32_t size;
    // Managed enumerators compare this number to notice that the list changed under them, so every
    // write to a list has to raise it.
    int32_t version;
};

// Checks for null only. The cast trusts the caller to pass a real List`1, as nothing here verifies
// the class.
ManagedListFields& ListOf(ScriptingObjectPtr list)
{
    if (list == nullptr)
        RaiseNullReferenceException();
    return *reinterpret_cast<ManagedListFields*>(list);
}

// Gives a view of the list's elements, not a copy. It is good only while the list keeps its array,
// so it must not be used after FillList has run on the same list. T must have the size of the
// managed element.
template <typename T>
UI::UIVertexStreams::Stream<T> StreamOf(ScriptingObjectPtr list)
{
    const ManagedListFields& fields = ListOf(list);
    UI::UIVertexStreams::Stream<T> stream;
    // A list without an array, or with a size of zero or less, becomes an empty stream. Testing
    // the sign before the cast matters, since a negative size would turn into a huge unsigned one.
    stream.size = fields.items != nullptr && fields.size > 0 ? static_cast<size_t>(fields.size) : 0;
    // The address of element 0 is taken only when there is one; an empty stream carries null.
    stream.data = stream.size != 0 ? static_cast<const T*>(scripting_array_element_address(fields.items, sizeof(T), 0))
                                   : nullptr;
    return stream;
}

// A shorter backing array is replaced by one of exactly the count, of the list's own element type;
// elements past the count of a reused array keep their values.
template <typename T>
void FillList(ScriptingObjectPtr list, const dynamic_array<T>& values)
{
    ManagedListFields& fields = ListOf(list);
    const uint32_t count = static_cast<uint32_t>(values.size());
    // For 6 values, an array of 4 is replaced by one of 6, while an array of 8 is reused and its
    // last 2 slots are left alone. A list with no array gets one even for a count of 0.
    if (fields.items == nullptr || scripting_array_length_u32(fields.items) < count)
    {
        // T gives only the element size; the managed class has to come from the list's own generic
        // argument.
        ScriptingClassPtr elementClass = scripting_class_get_generic_argument(scripting_object_get_class(list), 0);
        fields.items = scripting_array_new(elementClass, sizeof(T), count);
    }
    // Skipped for an empty result, where the array may have no element 0 to take the address of.
    if (count != 0)
        std::memcpy(scripting_array_element_address(fields.items, sizeof(T), 0), values.data(), count * sizeof(T));
    fields.size = static_cast<int32_t>(count);
    // Raised even when the count is 0 or unchanged, since the contents may still differ.
    ++fields.version;
}

// Every list is checked before any is written, so a null among them leaves all as they were.
void RequireLists(std::initializer_list<ScriptingObjectPtr> lists)
{
    // Called just for the exception it raises on null; the returned reference is dropped.
    for (ScriptingObjectPtr list : lists)
        ListOf(list);
}
} // namespace

void InternalCalls::CanvasRenderer_set_hasPopInstruction(ScriptingObjectPtr self, ScriptingBool value)
{
    RendererOf(self).SetHasPopInstruction(value != 0);
}

int32_t InternalCalls::CanvasRenderer_get_materialCount(ScriptingObjectPtr self)
{
    return RendererOf(self).GetMaterialCount();
}

void InternalCalls::CanvasRenderer_set_materialCount(ScriptingObjectPtr self, int32_t value)
{
    RendererOf(self).SetMaterialCount(value);
}

void InternalCalls::CanvasRenderer_set_popMaterialCount(ScriptingObjectPtr self, int32_t value)
{
    RendererOf(self).SetPopMaterialCount(value);
}

int32_t InternalCalls::CanvasRenderer_get_absoluteDepth(ScriptingObjectPtr self)
{
    return RendererOf(self).GetAbsoluteDepth();
}

ScriptingBool InternalCalls::CanvasRenderer_get_hasMoved(ScriptingObjectPtr self)
{
    return RendererOf(self).HasMoved() ? 1 : 0;
}

ScriptingBool InternalCalls::CanvasRenderer_get_cull(ScriptingObjectPtr self)
{
    return RendererOf(self).GetCull() ? 1 : 0;
}

void InternalCalls::CanvasRenderer_set_cull(ScriptingObjectPtr self, ScriptingBool value)
{
    RendererOf(self).SetCull(value != 0);
}

void InternalCalls::CanvasRenderer_SetColor_Injected(ScriptingObjectPtr self, void* color)
{
    // The address must point to a colour laid out like ColorRGBAf, as it is read in place.
    RendererOf(self).SetColor(*static_cast<const ColorRGBAf*>(color));
}

void InternalCalls::CanvasRenderer_GetColor_Injected(ScriptingObjectPtr self, void* color)
{
    *static_cast<ColorRGBAf*>(color) = RendererOf(self).GetColor();
}

void InternalCalls::CanvasRenderer_EnableRectClipping_Injected(ScriptingObjectPtr self, void* rect)
{
    const Rectf clip = *static_cast<const Rectf*>(rect);
    RendererOf(self).EnableRectClipping(clip.x, clip.y, clip.width, clip.height);
}

void InternalCalls::CanvasRenderer_DisableRectClipping(ScriptingObjectPtr self)
{
    RendererOf(self).DisableRectClipping();
}

void InternalCalls::CanvasRenderer_SetMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    // A null or destroyed material reaches the renderer as a null pointer. The index is not
    // checked here.
    RendererOf(self).SetMaterial(GetOptionalEngineObject<Material>(material), index);
}

void InternalCalls::CanvasRenderer_SetPopMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    RendererOf(self).SetPopMaterial(GetOptionalEngineObject<Material>(material), index);
}

ScriptingObjectPtr InternalCalls::CanvasRenderer_GetMaterial(ScriptingObjectPtr self, int32_t index)
{
    return GetOrCreateScriptingWrapper(RendererOf(self).GetMaterial(index));
}

void InternalCalls::CanvasRenderer_SetTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    RendererOf(self).SetTexture(GetOptionalEngineObject<Texture>(texture));
}

void InternalCalls::CanvasRenderer_SetAlphaTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    RendererOf(self).SetAlphaTexture(GetOptionalEngineObject<Texture>(texture));
}

void InternalCalls::CanvasRenderer_SetMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    RendererOf(self).SetMesh(GetOptionalEngineObject<Mesh>(mesh));
}

void InternalCalls::CanvasRenderer_Clear(ScriptingObjectPtr self)
{
    RendererOf(self).Clear();
}

void InternalCalls::CanvasRenderer_SplitIndicesStreamsInternal(ScriptingObjectPtr vertices, ScriptingObjectPtr indices)
{
    // Only the number of vertices matters, not their contents. A null vertex list raises on this
    // line, before the index list is looked at.
    const int32_t count = ListOf(vertices).size;
    RequireLists({indices});
    dynamic_array<int32_t> values(kMemTempAlloc);
    // A negative size is treated as 0; cast directly, -1 would ask for an enormous number of
    // indices.
    CanvasRenderer::SplitIndicesStreams(count > 0 ? static_cast<size_t>(count) : 0, values);
    FillList(indices, values);
}

void InternalCalls::CanvasRenderer_SplitUIVertexStreamsInternal(
    ScriptingObjectPtr vertices, ScriptingObjectPtr positions, ScriptingObjectPtr colors, ScriptingObjectPtr uv0List,
    ScriptingObjectPtr uv1List, ScriptingObjectPtr uv2List, ScriptingObjectPtr uv3List, ScriptingObjectPtr normals,
    ScriptingObjectPtr tangents)
{
    RequireLists({vertices, positions, colors, uv0List, uv1List, uv2List, uv3List, normals, tangents});
    // A native copy of the source: the outputs are written while it is read.
    const UI::UIVertexStreams::Stream<UIVertex> source = StreamOf<UIVertex>(vertices);
    dynamic_array<UIVertex> copy(kMemTempAlloc);
    // An empty source has null data and size 0, so this copies nothing.
    copy.assign(source.data, source.data + source.size);
    dynamic_array<Vector3f> outPositions(kMemTempAlloc), outNormals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> outColors(kMemTempAlloc);
    dynamic_array<Vector2f> outUV0(kMemTempAlloc), outUV1(kMemTempAlloc), outUV2(kMemTempAlloc), outUV3(kMemTempAlloc);
    dynamic_array<Vector4f> outTangents(kMemTempAlloc);
    // All eight results are complete in native memory before the first managed list is touched.
    CanvasRenderer::SplitUIVertexStreams(copy.data(), copy.size(), outPositions, outColors, outUV0, outUV1, outUV2,
                                         outUV3, outNormals, outTangents);
    // From here the managed lists change one after another, each taking the size of its own native
    // array.
    FillList(positions, outPositions);
    FillList(colors, outColors);
    FillList(uv0List, outUV0);
    FillList(uv1List, outUV1);
    FillList(uv2List, outUV2);
    FillList(uv3List, outUV3);
    FillList(normals, outNormals);
    FillList(tangents, outTangents);
}

void InternalCalls::CanvasRenderer_CreateUIVertexStreamInternal(
    ScriptingObjectPtr vertices, ScriptingObjectPtr positions, ScriptingObjectPtr colors, ScriptingObjectPtr uv0List,
    ScriptingObjectPtr uv1List, ScriptingObjectPtr uv2List, ScriptingObjectPtr uv3List, ScriptingObjectPtr normals,
    ScriptingObjectPtr tangents, ScriptingObjectPtr indices)
{
    // The vertex list is only written at the end, yet it is checked here too, so a null one raises
    // before any work is done.
    RequireLists({vertices, positions, colors, uv0List, uv1List, uv2List, uv3List, normals, tangents, indices});
    UI::UIVertexStreams streams;
    // Each stream carries its own size, so the lists need not be equally long. These are views
    // into the managed arrays, and no list may be refilled until the vertices are built.
    streams.positions = StreamOf<Vector3f>(positions);
    streams.colors = StreamOf<ColorRGBA32>(colors);
    streams.uv0 = StreamOf<Vector2f>(uv0List);
    streams.uv1 = StreamOf<Vector2f>(uv1List);
    streams.uv2 = StreamOf<Vector2f>(uv2List);
    streams.uv3 = StreamOf<Vector2f>(uv3List);
    streams.normals = StreamOf<Vector3f>(normals);
    streams.tangents = StreamOf<Vector4f>(tangents);
    const UI::UIVertexStreams::Stream<int32_t> order = StreamOf<int32_t>(indices);
    // Building into a separate array is what lets a failed call return without a half-written
    // vertex list.
    dynamic_array<UIVertex> built(kMemTempAlloc);
    // An index outside the streams has been reported; the vertex list is left as it was.
    if (!CanvasRenderer::CreateUIVertexStream(streams, order.data, order.size, built))
        return;
    FillList(vertices, built);
}

/*
 * Gives scripts access to native meshes: creation, vertex channels, index lists, bounds and
 * submesh counts, plus the mesh a MeshFilter shows. Writes pass through ArrayData, which bounds
 * the script's count by the array's real length and yields a raw pointer for the mesh to read.
 * Channel reads allocate the managed array first and let the mesh convert straight into it, while
 * index reads go through a temporary native buffer. Element sizes and classes are chosen here from
 * channel, type and dimension, so they must agree with what the mesh expects.
 */
#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"

namespace MeshBindings
{
// The managed array's first element and its usable count: never more elements than it holds.
const void* ArrayData(ScriptingArrayPtr array, int32_t count, size_t elementSize, uint32_t& outCount)
{
    // Set first so that the early return also leaves a defined count of 0.
    outCount = 0;
    if (array == nullptr || count <= 0)
        return nullptr;
    const uint32_t length = scripting_array_length_u32(array);
    // The sign was ruled out above, so the cast keeps the value. With count 10 and an array of 6
    // the result is 6; with count 4 it is 4.
    outCount = static_cast<uint32_t>(count) < length ? static_cast<uint32_t>(count) : length;
    // An empty array gives null, as it has no element 0 to point at.
    return outCount != 0 ? ScriptingArrayElementPtr(array, 0, elementSize) : nullptr;
}

// Null while the common classes are not available; callers pass that on as the element class.
ScriptingClassPtr Int32Class()
{
    const CommonScriptingClasses* classes = GetCommonScriptingClassesIfAvailable();
    return classes != nullptr ? classes->int32 : nullptr;
}
} // namespace MeshBindings

void InternalCalls::Mesh_Internal_Create(ScriptingObjectPtr self)
{
    Object* object = Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return;
    // The order matters: the fields get their defaults first, then the wrapper is bound, and the
    // awake call comes last so that it meets a reset and bound object.
    object->ResetFields();
    if (self != nullptr)
        BindScriptingWrapper(self, object);
    object->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
}

void InternalCalls::Mesh_ClearImpl(ScriptingObjectPtr self, ScriptingBool keepVertexLayout)
{
    GetRequiredEngineObject<Mesh>(self).Clear(keepVertexLayout != 0);
}

ScriptingArrayPtr InternalCalls::Mesh_GetAllocArrayFromChannelImpl(ScriptingObjectPtr self, int32_t channel,
                                                                   int32_t elementType, int32_t dimension)
{
    Mesh& mesh = GetRequiredEngineObject<Mesh>(self);
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    const size_t count = mesh.GetVertexCount();
    // The values are converted straight into the new managed array, which comes zero-filled.
    if (channel == kShaderChannelColor && elementType == Mesh::kScriptElementTypeColor32)
    {
        // Packed colours take 4 bytes per vertex. A null source asks for an array with nothing
        // copied in.
        ScriptingArrayPtr colors = CreateScriptingArrayOfValues(nullptr, count, 4, core.color32);
        // With no vertices the script gets an empty array and the conversion is skipped, because
        // there is no first element to point at.
        if (colors != nullptr && count != 0)
            mesh.ConvertColors32(static_cast<uint8_t*>(ScriptingArrayElementPtr(colors, 0, 4)));
        return colors;
    }
    // Float colours are read as four components whatever dimension the script passed, which also
    // gets them past the range check below.
    if (channel == kShaderChannelColor)
        dimension = 4;
    // Only two, three and four components have a managed vector class here; any other dimension
    // gives null rather than an array.
    if (dimension < 2 || dimension > 4)
        return nullptr;
    const ScriptingClassPtr klass = channel == kShaderChannelColor ? core.color
                                    : dimension == 2               ? core.vector2
                                    : dimension == 3               ? core.vector3
                                                                   : core.vector4;
    // Four bytes per float: dimension 3 gives 12-byte elements, so 100 vertices need 1200 bytes.
    // The class chosen above must have this same size.
    const size_t elementSize = size_t(dimension) * 4;
    ScriptingArrayPtr values = CreateScriptingArrayOfValues(nullptr, count, elementSize, klass);
    if (values != nullptr && count != 0)
        mesh.ConvertChannelToFloats(channel, uint32_t(dimension),
                                    static_cast<float*>(ScriptingArrayElementPtr(values, 0, elementSize)));
    return values;
}

ScriptingArrayPtr InternalCalls::Mesh_GetIndicesImpl(ScriptingObjectPtr self, int32_t submesh,
                                                     ScriptingBool applyBaseVertex)
{
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    // The submesh number is cast to unsigned, so -1 arrives as 4294967295 and not as a negative
    // value.
    GetRequiredEngineObject<Mesh>(self).GetIndices(indices, uint32_t(submesh), applyBaseVertex != 0);
    // The 32-bit unsigned indices are copied unchanged into a managed int array; both elements are
    // 4 bytes wide.
    return CreateScriptingArrayOfValues(indices.data(), indices.size(), 4, MeshBindings::Int32Class());
}

ScriptingBool InternalCalls::Mesh_HasChannel(ScriptingObjectPtr self, int32_t channel)
{
    return GetRequiredEngineObject<Mesh>(self).HasChannel(channel);
}

void InternalCalls::Mesh_MarkDynamicImpl(ScriptingObjectPtr self)
{
    GetRequiredEngineObject<Mesh>(self).MarkDynamic();
}

void InternalCalls::Mesh_PrintErrorCantAccessChannel(ScriptingObjectPtr self, int32_t channel)
{
    GetRequiredEngineObject<Mesh>(self).PrintErrorCantAccessChannel(channel);
}

void InternalCalls::Mesh_RecalculateBoundsImpl(ScriptingObjectPtr self)
{
    GetRequiredEngineObject<Mesh>(self).RecalculateBounds();
}

void InternalCalls::Mesh_RecalculateNormalsImpl(ScriptingObjectPtr self)
{
    GetRequiredEngineObject<Mesh>(self).RecalculateNormals();
}

void InternalCalls::Mesh_SetArrayForChannelImpl(ScriptingObjectPtr self, int32_t channel, int32_t elementType,
                                                int32_t dimension, ScriptingArrayPtr values, int32_t count)
{
    Mesh& mesh = GetRequiredEngineObject<Mesh>(self);
    // Default for the other channels: one 4-byte value per component, so dimension 2 gives 8. Zero
    // or negative dimensions count as 1, which keeps the size from becoming zero or huge.
    size_t elementSize = 4u * uint32_t(dimension > 0 ? dimension : 1);
    // These channels have a fixed element size, whatever dimension was passed: 12 bytes for
    // positions and normals, 16 for tangents. Colours take 4 bytes packed or 16 as floats.
    if (channel == kShaderChannelVertex || channel == kShaderChannelNormal)
        elementSize = 12;
    else if (channel == kShaderChannelTangent)
        elementSize = 16;
    else if (channel == kShaderChannelColor)
        elementSize = elementType == Mesh::kScriptElementTypeColor32 ? 4 : 16;
    uint32_t usable = 0;
    const void* data = MeshBindings::ArrayData(values, count, elementSize, usable);
    // A count past the array's end is cut to it: the mesh then refuses the size mismatch.
    mesh.SetArrayForChannel(channel, elementType, uint32_t(dimension), data, data != nullptr ? usable : 0);
}

void InternalCalls::Mesh_SetIndicesImpl(ScriptingObjectPtr self, int32_t submesh, int32_t topology,
                                        ScriptingArrayPtr indices, int32_t count, ScriptingBool calculateBounds,
                                        int32_t baseVertex)
{
    Mesh& mesh = GetRequiredEngineObject<Mesh>(self);
    uint32_t usable = 0;
    const void* data = MeshBindings::ArrayData(indices, count, 4, usable);
    // Null or empty input still reaches the mesh, as a null pointer with count 0. The base vertex
    // is reinterpreted as unsigned.
    mesh.SetIndicesFromScript(submesh, topology, static_cast<const uint32_t*>(data), usable, calculateBounds != 0,
                              uint32_t(baseVertex));
}

void InternalCalls::Mesh_get_bounds_Injected(ScriptingObjectPtr self, void* out)
{
    const AABB& bounds = GetRequiredEngineObject<Mesh>(self).GetLocalAABB();
    // The managed bounds must have the byte layout of AABB, since it is copied whole with no
    // conversion; the setter below relies on the same match.
    std::memcpy(out, &bounds, sizeof(AABB));
}

void InternalCalls::Mesh_set_bounds_Injected(ScriptingObjectPtr self, void* value)
{
    AABB bounds;
    std::memcpy(&bounds, value, sizeof(AABB));
    GetRequiredEngineObject<Mesh>(self).SetBounds(bounds);
}

ScriptingBool InternalCalls::Mesh_get_canAccess(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Mesh>(self).IsReadable();
}

int32_t InternalCalls::Mesh_get_subMeshCount(ScriptingObjectPtr self)
{
    return int32_t(GetRequiredEngineObject<Mesh>(self).GetSubMeshCount());
}

int32_t InternalCalls::Mesh_get_vertexCount(ScriptingObjectPtr self)
{
    return int32_t(GetRequiredEngineObject<Mesh>(self).GetVertexCount());
}

void InternalCalls::Mesh_set_subMeshCount(ScriptingObjectPtr self, int32_t count)
{
    GetRequiredEngineObject<Mesh>(self).SetSubMeshCount(count);
}

void InternalCalls::MeshFilter_set_mesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    Mesh* native = GetOptionalEngineObject<Mesh>(mesh);
    // The filter is given the mesh's instance id, not a pointer; id 0 stands for no mesh.
    GetRequiredEngineObject<MeshFilter>(self).SetSharedMesh(native != nullptr ? native->GetInstanceID() : 0);
}

void InternalCalls::MeshFilter_set_sharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    Mesh* native = GetOptionalEngineObject<Mesh>(mesh);
    // The same path as the mesh setter above: both store the given mesh's own id, and no copy of
    // the mesh is made here.
    GetRequiredEngineObject<MeshFilter>(self).SetSharedMesh(native != nullptr ? native->GetInstanceID() : 0);
}

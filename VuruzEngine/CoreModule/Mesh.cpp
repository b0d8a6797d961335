/*
 * Implements the scripting API's mesh: vertex channels, triangle indices, bounds and maintenance
 * calls, with the data itself kept by the engine behind internal calls. Typed vertex members
 * funnel into a few generic helpers that pick channel, format and dimension, and writes end in
 * Mesh_SetArrayForChannel. Index members pass a submesh check before they reach the engine. A mesh
 * that is not readable mostly leads to a logged error and an empty or skipped result instead of an
 * exception. The last part registers the class, its overloads, its generic instances and a nested
 * enum with the managed runtime.
 */
#include "VuruzEngine/CoreModule/Mesh.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/MeshTopology.h"
#include "VuruzEngine/CoreModule/NoAllocHelpers.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/CoreModule/VertexAttribute.h"

namespace
{
// Logged by SetTexCoordList; its stated range repeats the bounds tested there.
const char kInvalidUVIndexMessage[] = "The uv index is invalid. Must be in the range 0 to 7.";
// The placeholder takes the mesh's name, filled in by WithMeshName.
const char kCantAccessIndicesFormat[] =
    "Not allowed to access triangles/indices on mesh '{0}' (isReadable is false; Read/Write must be enabled in import "
    "settings)";
// The placeholder takes one of the two wordings below, so one format serves both setting and
// getting.
const char kSubmeshOutOfBoundsFormat[] = "Failed {0}. Submesh index is out of bounds.";
const char kTrianglesWording[] = "setting triangles";
const char kIndicesWording[] = "getting indices";
const char kRecalculateBoundsFormat[] = "Not allowed to call RecalculateBounds() on mesh '{0}'";
const char kRecalculateNormalsFormat[] = "Not allowed to call RecalculateNormals() on mesh '{0}'";

// The internal calls take an untyped object pointer; this and the next two helpers only change the
// pointer's type.
ScriptingObjectPtr Self(VuruzEngine_Mesh* mesh)
{
    return reinterpret_cast<ScriptingObjectPtr>(mesh);
}

// Goes through the base member, so it stays correct as long as the mesh struct contains its Object
// part.
VuruzEngine_Object* AsObject(VuruzEngine_Mesh* mesh)
{
    return &mesh->base;
}

// The form Debug_LogErrorWithContext wants for the object a message is about.
ScriptingObject* AsContext(VuruzEngine_Mesh* mesh)
{
    return reinterpret_cast<ScriptingObject*>(mesh);
}

// Asks the engine for the name at the time of the error and puts it into the format's single
// placeholder.
ScriptingString* WithMeshName(VuruzEngine_Mesh* self, const char* format)
{
    return String_Format1(scripting_string_new(format),
                          reinterpret_cast<ScriptingObject*>(EngineObject_get_name(AsObject(self))));
}

// Needed because NoAllocHelpers_ExtractArrayFromList takes a plain object, whatever the element
// type.
template <typename T> ScriptingObject* AsListObject(System_Collections_Generic_List<T>* list)
{
    return reinterpret_cast<ScriptingObject*>(list);
}

// Counts the elements in use, not the capacity of the backing array; a null list counts as empty.
template <typename T> int32_t ListCount(System_Collections_Generic_List<T>* list)
{
    return list != nullptr ? list->_size : 0;
}

// The generic channel operations the typed members funnel into.
template <typename T>
void SetArrayForChannelFormat(VuruzEngine_Mesh* self, int32_t channel, int32_t format, int32_t dimension,
                              ScriptingArray* values)
{
    // T plays no part in the call; it gives every element type an instance of its own to register.
    // The engine learns the layout from format and dimension alone, so callers must choose them to
    // match the array's elements.
    Mesh_SetArrayForChannel(self, channel, format, dimension, values, Mesh_ArrayLengthOrZero(values));
}

// For element types made of floats: the number of floats per vertex follows from the channel, 3
// for positions and 2 for texture coordinates.
template <typename T> void SetArrayForChannel(VuruzEngine_Mesh* self, int32_t channel, ScriptingArray* values)
{
    SetArrayForChannelFormat<T>(self, channel, kVertexChannelTypeFloat, Mesh_DefaultDimensionForChannel(channel),
                                values);
}

// Only the first count elements of the backing array are the list's; the engine copies that many.
template <typename T>
void SetListForChannelFormat(VuruzEngine_Mesh* self, int32_t channel, int32_t format, int32_t dimension,
                             System_Collections_Generic_List<T>* values)
{
    // A list holding 3 elements in a backing array of 4 passes the whole array with a count of 3.
    Mesh_SetArrayForChannel(self, channel, format, dimension, NoAllocHelpers_ExtractArrayFromList(AsListObject(values)),
                            ListCount(values));
}

// The list counterpart of SetArrayForChannel, with the same float format and the channel's default
// dimension.
template <typename T>
void SetListForChannel(VuruzEngine_Mesh* self, int32_t channel, System_Collections_Generic_List<T>* values)
{
    SetListForChannelFormat<T>(self, channel, kVertexChannelTypeFloat, Mesh_DefaultDimensionForChannel(channel),
                               values);
}

// The dimension comes from the caller because texture coordinates need not have the default two
// components; SetUVs passes 2 for its Vector2 lists.
template <typename T>
void SetTexCoordList(VuruzEngine_Mesh* self, int32_t uvIndex, int32_t dimension,
                     System_Collections_Generic_List<T>* uvs)
{
    // Logged rather than thrown: GetUVChannel would throw for the same index.
    if (uvIndex < 0 || uvIndex > 7)
    {
        Debug_LogError(reinterpret_cast<ScriptingObject*>(scripting_string_new(kInvalidUVIndexMessage)));
        return;
    }
    // The index is known to be 0 to 7 here, so GetUVChannel cannot raise.
    SetListForChannelFormat<T>(self, Mesh_GetUVChannel(uvIndex), kVertexChannelTypeFloat, dimension, uvs);
}

// Has three outcomes: an unreadable mesh gives a logged error and an empty array, an absent
// channel an empty array without any message, and otherwise the engine's array is returned.
template <typename T>
ScriptingArray* GetChannelArrayFormat(VuruzEngine_Mesh* self, int32_t channel, int32_t format, int32_t dimension)
{
    // Comes before the channel test, so an unreadable mesh reports its error whether or not it has
    // the channel.
    if (!Mesh_get_canAccess(self))
    {
        Binding::Mesh_PrintErrorCantAccessChannel::Call(Self(self), channel);
        return vo2rod_collections::NewArray<T>(0);
    }
    if (!Mesh_HasChannel(self, channel))
        return vo2rod_collections::NewArray<T>(0);
    ScriptingArray* values = Binding::Mesh_GetAllocArrayFromChannelImpl::Call(Self(self), channel, format, dimension);
    // The engine's array arrives without a static element type, and callers will read it as T[].
    // Comparing element classes stops a wrong channel, format and type combination here; a null
    // result skips the test and is passed on.
    if (values != nullptr && scripting_class_get_element_class(scripting_object_get_class(
                                 reinterpret_cast<ScriptingObjectPtr>(values))) != ManagedTypeTraits<T>::Class())
        RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
    return values;
}

// Reads with the float format and the channel's default dimension, so T must hold exactly that
// many floats: Vector3 for positions, Vector4 for tangents.
template <typename T> ScriptingArray* GetChannelArray(VuruzEngine_Mesh* self, int32_t channel)
{
    return GetChannelArrayFormat<T>(self, channel, kVertexChannelTypeFloat, Mesh_DefaultDimensionForChannel(channel));
}

// Registered overloads.
void SetTriangles_Array_Int32_Boolean(VuruzEngine_Mesh* self, ScriptingArray* triangles, int32_t submesh,
                                      bool calculateBounds)
{
    // These wrappers give each overload a distinct C++ name, so its address can be registered
    // without ambiguity. This one leads to a base vertex of 0.
    Mesh_SetTriangles(self, triangles, submesh, calculateBounds);
}
void SetTriangles_Array_Int32_Boolean_Int32(VuruzEngine_Mesh* self, ScriptingArray* triangles, int32_t submesh,
                                            bool calculateBounds, int32_t baseVertex)
{
    Mesh_SetTriangles(self, triangles, submesh, calculateBounds, baseVertex);
}
void SetTriangles_List_Int32(VuruzEngine_Mesh* self, System_Collections_Generic_List<int32_t>* triangles,
                             int32_t submesh)
{
    // The short list form recalculates the bounds and uses a base vertex of 0.
    Mesh_SetTriangles(self, triangles, submesh);
}
void SetTriangles_List_Int32_Boolean_Int32(VuruzEngine_Mesh* self, System_Collections_Generic_List<int32_t>* triangles,
                                           int32_t submesh, bool calculateBounds, int32_t baseVertex)
{
    Mesh_SetTriangles(self, triangles, submesh, calculateBounds, baseVertex);
}
ScriptingArray* GetIndices_Int32(VuruzEngine_Mesh* self, int32_t submesh)
{
    // Without the flag, the base vertex is applied to the returned indices.
    return Mesh_GetIndices(self, submesh);
}
ScriptingArray* GetIndices_Int32_Boolean(VuruzEngine_Mesh* self, int32_t submesh, bool applyBaseVertex)
{
    return Mesh_GetIndices(self, submesh, applyBaseVertex);
}
void Clear_Default(VuruzEngine_Mesh* self)
{
    // Without the flag, the vertex layout is kept.
    Mesh_Clear(self);
}
void Clear_Boolean(VuruzEngine_Mesh* self, bool keepVertexLayout)
{
    Mesh_Clear(self, keepVertexLayout);
}
// Gives the registration an ordinary function to point at; the helpers above use the binding
// directly.
void PrintErrorCantAccessChannel(VuruzEngine_Mesh* self, int32_t channel)
{
    Binding::Mesh_PrintErrorCantAccessChannel::Call(Self(self), channel);
}

// Copies the native constants into the enum's static fields, so managed code that reads the fields
// sees the values passed to the engine.
void InternalVertexChannelType_cctor()
{
    VuruzEngine_Mesh_InternalVertexChannelType_StaticFields* statics =
        VO2ROD_STATICS(VuruzEngine_Mesh_InternalVertexChannelType);
    statics->Float = kVertexChannelTypeFloat;
    statics->Color = kVertexChannelTypeColor;
}
} // namespace

// Order matters: VuruzEngine.Object's class constructor has to finish before the engine creates
// its side of the mesh.
void Mesh_ctor(VuruzEngine_Mesh* self)
{
    // The engine reads the instance-id offset that VuruzEngine.Object's class constructor prepares.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
    Binding::Mesh_Internal_Create::Call(Self(self));
}

// The gate for vertex and index data, asked of the engine on each use and not cached here. The
// internal call returns a number, turned into a bool by comparing it with 0.
bool Mesh_get_canAccess(VuruzEngine_Mesh* self)
{
    return Binding::Mesh_get_canAccess::Call(Self(self)) != 0;
}

// Counts and bounds go straight to the engine, with no readability check on this side.
int32_t Mesh_get_vertexCount(VuruzEngine_Mesh* self)
{
    return Binding::Mesh_get_vertexCount::Call(Self(self));
}

int32_t Mesh_get_subMeshCount(VuruzEngine_Mesh* self)
{
    return Binding::Mesh_get_subMeshCount::Call(Self(self));
}

// CheckCanAccessSubmesh compares against this count, so it has to be raised before triangles are
// set on a new submesh.
void Mesh_set_subMeshCount(VuruzEngine_Mesh* self, int32_t value)
{
    Binding::Mesh_set_subMeshCount::Call(Self(self), value);
}

// The channel is a vertex attribute number; GetChannelArrayFormat uses this to tell an absent
// channel from one it can fetch.
bool Mesh_HasChannel(VuruzEngine_Mesh* self, int32_t channel)
{
    return Binding::Mesh_HasChannel::Call(Self(self), channel) != 0;
}

// The struct is returned through a pointer, so a zeroed local receives it first.
VuruzEngine_Bounds Mesh_get_bounds(VuruzEngine_Mesh* self)
{
    VuruzEngine_Bounds result = {};
    Binding::Mesh_get_bounds_Injected::Call(Self(self), &result);
    return result;
}

// The engine gets the address of this function's copy, which lives only until the call returns.
void Mesh_set_bounds(VuruzEngine_Mesh* self, VuruzEngine_Bounds value)
{
    Binding::Mesh_set_bounds_Injected::Call(Self(self), &value);
}

// Gives the components per vertex: 3 for positions and normals, 2 for the eight texture coordinate
// sets, 4 for tangents and colours. Any other channel raises.
int32_t Mesh_DefaultDimensionForChannel(int32_t channel)
{
    if (channel == kVertexAttributePosition || channel == kVertexAttributeNormal)
        return 3;
    // A range test works only while the eight texture coordinate attributes are numbered
    // consecutively; GetUVChannel's addition relies on the same thing.
    if (channel >= kVertexAttributeTexCoord0 && channel <= kVertexAttributeTexCoord7)
        return 2;
    if (channel == kVertexAttributeTangent || channel == kVertexAttributeColor)
        return 4;
    // No return follows, so the function relies on this raise never coming back.
    RaiseArgumentException("DefaultDimensionForChannel called for bad channel", "channel");
}

// Maps a set number to its attribute, so 3 gives the attribute three after TexCoord0. Out-of-range
// numbers raise, whereas SetTexCoordList logs them before it gets here.
int32_t Mesh_GetUVChannel(int32_t uvIndex)
{
    // One unsigned comparison covers both ends: -1 turns into 4294967295, which is above 7.
    if (static_cast<uint32_t>(uvIndex) > 7u)
        RaiseArgumentException("GetUVChannel called for bad uvIndex", "uvIndex");
    return kVertexAttributeTexCoord0 + uvIndex;
}

// Lets callers hand over a null array with a count of 0 instead of failing on its length.
int32_t Mesh_ArrayLengthOrZero(ScriptingArray* array)
{
    return array != nullptr ? scripting_array_length32(array) : 0;
}

// Array and list setters for vertex data both end here, which makes it the single place where they
// check readability. On an unreadable mesh the error is logged and nothing is written. The count
// is passed on as given, so it must not exceed the array's length.
void Mesh_SetArrayForChannel(VuruzEngine_Mesh* self, int32_t channel, int32_t format, int32_t dimension,
                             ScriptingArray* values, int32_t count)
{
    if (Mesh_get_canAccess(self))
        Binding::Mesh_SetArrayForChannelImpl::Call(Self(self), channel, format, dimension, values, count);
    else
        Binding::Mesh_PrintErrorCantAccessChannel::Call(Self(self), channel);
}

// Shared by the submesh check and set_triangles; it logs the mesh's name but returns normally, so
// the caller must stop by itself.
void Mesh_PrintErrorCantAccessIndices(VuruzEngine_Mesh* self)
{
    Debug_LogError(reinterpret_cast<ScriptingObject*>(WithMeshName(self, kCantAccessIndicesFormat)));
}

// Returns true only when index work may go on; otherwise it has already logged the reason and the
// caller just skips the work. The last parameter affects only the wording.
bool Mesh_CheckCanAccessSubmesh(VuruzEngine_Mesh* self, int32_t submesh, bool errorAboutTriangles)
{
    // Tested before the index, so an unreadable mesh yields the access error alone, even if the
    // submesh is out of bounds too.
    if (!Mesh_get_canAccess(self))
    {
        Mesh_PrintErrorCantAccessIndices(self);
        return false;
    }
    // With a count of 2, submeshes 0 and 1 pass, while -1 and 2 are reported.
    if (submesh >= 0 && submesh < Mesh_get_subMeshCount(self))
        return true;
    ScriptingString* message = String_Format1(scripting_string_new(kSubmeshOutOfBoundsFormat),
                                              reinterpret_cast<ScriptingObject*>(scripting_string_new(
                                                  errorAboutTriangles ? kTrianglesWording : kIndicesWording)));
    // Logs with the mesh as context, because this message does not contain its name.
    Debug_LogErrorWithContext(reinterpret_cast<ScriptingObject*>(message), AsContext(self));
    return false;
}

// For the SetTriangles family; an error reads "Failed setting triangles."
bool Mesh_CheckCanAccessSubmeshTriangles(VuruzEngine_Mesh* self, int32_t submesh)
{
    return Mesh_CheckCanAccessSubmesh(self, submesh, true);
}

// For GetIndices; an error reads "Failed getting indices."
bool Mesh_CheckCanAccessSubmeshIndices(VuruzEngine_Mesh* self, int32_t submesh)
{
    return Mesh_CheckCanAccessSubmesh(self, submesh, false);
}

// Three floats per vertex, as the default dimension for positions. Modifying the returned array
// does not go through the setter, so changes have to be assigned back.
ScriptingArray* Mesh_get_vertices(VuruzEngine_Mesh* self)
{
    return GetChannelArray<VuruzEngine_Vector3>(self, kVertexAttributePosition);
}

// A null array is sent with a count of 0; the readability check comes later, in
// Mesh_SetArrayForChannel.
void Mesh_set_vertices(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannel<VuruzEngine_Vector3>(self, kVertexAttributePosition, value);
}

ScriptingArray* Mesh_get_normals(VuruzEngine_Mesh* self)
{
    return GetChannelArray<VuruzEngine_Vector3>(self, kVertexAttributeNormal);
}

void Mesh_set_normals(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannel<VuruzEngine_Vector3>(self, kVertexAttributeNormal, value);
}

// Tangents have four components, hence Vector4 where normals use Vector3.
ScriptingArray* Mesh_get_tangents(VuruzEngine_Mesh* self)
{
    return GetChannelArray<VuruzEngine_Vector4>(self, kVertexAttributeTangent);
}

void Mesh_set_tangents(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannel<VuruzEngine_Vector4>(self, kVertexAttributeTangent, value);
}

ScriptingArray* Mesh_get_uv(VuruzEngine_Mesh* self)
{
    return GetChannelArray<VuruzEngine_Vector2>(self, kVertexAttributeTexCoord0);
}

void Mesh_set_uv(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannel<VuruzEngine_Vector2>(self, kVertexAttributeTexCoord0, value);
}

// The property names count from one and the channels from zero: uv is TexCoord0, uv2 is TexCoord0
// + 1, and so on up to uv4 at + 3.
ScriptingArray* Mesh_get_uv2(VuruzEngine_Mesh* self)
{
    return GetChannelArray<VuruzEngine_Vector2>(self, kVertexAttributeTexCoord0 + 1);
}

void Mesh_set_uv2(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannel<VuruzEngine_Vector2>(self, kVertexAttributeTexCoord0 + 1, value);
}

ScriptingArray* Mesh_get_uv3(VuruzEngine_Mesh* self)
{
    return GetChannelArray<VuruzEngine_Vector2>(self, kVertexAttributeTexCoord0 + 2);
}

void Mesh_set_uv3(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannel<VuruzEngine_Vector2>(self, kVertexAttributeTexCoord0 + 2, value);
}

ScriptingArray* Mesh_get_uv4(VuruzEngine_Mesh* self)
{
    return GetChannelArray<VuruzEngine_Vector2>(self, kVertexAttributeTexCoord0 + 3);
}

// Takes colours as four floats each; set_colors32 writes the same channel in the packed format.
void Mesh_set_colors(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannel<VuruzEngine_Color>(self, kVertexAttributeColor, value);
}

// Uses the colour format with dimension 1, since a whole Color32 counts as one packed value. The
// default dimension of 4 belongs to the float form, so the default helper cannot be used.
ScriptingArray* Mesh_get_colors32(VuruzEngine_Mesh* self)
{
    return GetChannelArrayFormat<VuruzEngine_Color32>(self, kVertexAttributeColor, kVertexChannelTypeColor, 1);
}

// Format and dimension must match those of get_colors32, or the array would be read with the wrong
// element size.
void Mesh_set_colors32(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    SetArrayForChannelFormat<VuruzEngine_Color32>(self, kVertexAttributeColor, kVertexChannelTypeColor, 1, value);
}

// The element type is deduced from the list, and the array's unused tail is left out by the count.
void Mesh_SetVertices(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Vector3>* inVertices)
{
    SetListForChannel(self, kVertexAttributePosition, inVertices);
}

void Mesh_SetNormals(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Vector3>* inNormals)
{
    SetListForChannel(self, kVertexAttributeNormal, inNormals);
}

void Mesh_SetTangents(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Vector4>* inTangents)
{
    SetListForChannel(self, kVertexAttributeTangent, inTangents);
}

// Packed colours again: the explicit colour format and dimension 1, as in set_colors32.
void Mesh_SetColors(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Color32>* inColors)
{
    SetListForChannelFormat(self, kVertexAttributeColor, kVertexChannelTypeColor, 1, inColors);
}

// The channel parameter is a set number from 0 to 7, not a vertex attribute. A bad number is
// logged and the call does nothing.
void Mesh_SetUVs(VuruzEngine_Mesh* self, int32_t channel, System_Collections_Generic_List<VuruzEngine_Vector2>* uvs)
{
    SetTexCoordList(self, channel, 2, uvs);
}

// Passes -1 in place of a submesh index. The submesh check would refuse that value, so only
// readability is tested here. Bounds are recalculated and the base vertex is 0.
void Mesh_set_triangles(VuruzEngine_Mesh* self, ScriptingArray* value)
{
    if (Mesh_get_canAccess(self))
        Mesh_SetTrianglesImpl(self, -1, value, Mesh_ArrayLengthOrZero(value), true, 0);
    else
        Mesh_PrintErrorCantAccessIndices(self);
}

// Supplies a base vertex of 0; the checks happen in the longer overload.
void Mesh_SetTriangles(VuruzEngine_Mesh* self, ScriptingArray* triangles, int32_t submesh, bool calculateBounds)
{
    Mesh_SetTriangles(self, triangles, submesh, calculateBounds, 0);
}

// A failed check has already been logged, so the call then ends without touching the mesh. A null
// array is sent with a count of 0.
void Mesh_SetTriangles(VuruzEngine_Mesh* self, ScriptingArray* triangles, int32_t submesh, bool calculateBounds,
                       int32_t baseVertex)
{
    if (Mesh_CheckCanAccessSubmeshTriangles(self, submesh))
        Mesh_SetTrianglesImpl(self, submesh, triangles, Mesh_ArrayLengthOrZero(triangles), calculateBounds, baseVertex);
}

// Supplies recalculated bounds and a base vertex of 0.
void Mesh_SetTriangles(VuruzEngine_Mesh* self, System_Collections_Generic_List<int32_t>* triangles, int32_t submesh)
{
    Mesh_SetTriangles(self, triangles, submesh, true, 0);
}

// Works as the array form, but takes the count from the list, since the backing array may be
// longer. The array is extracted only after the check has passed.
void Mesh_SetTriangles(VuruzEngine_Mesh* self, System_Collections_Generic_List<int32_t>* triangles, int32_t submesh,
                       bool calculateBounds, int32_t baseVertex)
{
    if (Mesh_CheckCanAccessSubmeshTriangles(self, submesh))
        Mesh_SetTrianglesImpl(self, submesh, NoAllocHelpers_ExtractArrayFromList(AsListObject(triangles)),
                              ListCount(triangles), calculateBounds, baseVertex);
}

// Does no checking of its own, so callers must have tested access and, where there is one, the
// submesh index. Fixes the topology to triangles and turns the bool into the 1 or 0 the internal
// call takes.
void Mesh_SetTrianglesImpl(VuruzEngine_Mesh* self, int32_t submesh, ScriptingArray* triangles, int32_t count,
                           bool calculateBounds, int32_t baseVertex)
{
    Binding::Mesh_SetIndicesImpl::Call(Self(self), submesh, kMeshTopologyTriangles, triangles, count,
                                       calculateBounds ? 1 : 0, baseVertex);
}

// Returns indices with the base vertex applied.
ScriptingArray* Mesh_GetIndices(VuruzEngine_Mesh* self, int32_t submesh)
{
    return Mesh_GetIndices(self, submesh, true);
}

// Returns an empty array instead of null when the check fails, so callers can loop over the
// result; the log tells this case from a submesh without indices.
ScriptingArray* Mesh_GetIndices(VuruzEngine_Mesh* self, int32_t submesh, bool applyBaseVertex)
{
    if (Mesh_CheckCanAccessSubmeshIndices(self, submesh))
        return Binding::Mesh_GetIndicesImpl::Call(Self(self), submesh, applyBaseVertex ? 1 : 0);
    return vo2rod_collections::NewArray<int32_t>(0);
}

void Mesh_Clear(VuruzEngine_Mesh* self)
{
    Mesh_Clear(self, true);
}

// Reaches the engine without a readability check on this side, unlike the recalculation calls
// below.
void Mesh_Clear(VuruzEngine_Mesh* self, bool keepVertexLayout)
{
    Binding::Mesh_ClearImpl::Call(Self(self), keepVertexLayout ? 1 : 0);
}

// On an unreadable mesh, logs an error with the mesh's name and leaves the bounds alone.
void Mesh_RecalculateBounds(VuruzEngine_Mesh* self)
{
    if (Mesh_get_canAccess(self))
        Binding::Mesh_RecalculateBoundsImpl::Call(Self(self));
    else
        Debug_LogError(reinterpret_cast<ScriptingObject*>(WithMeshName(self, kRecalculateBoundsFormat)));
}

// Same pattern as RecalculateBounds, with its own message.
void Mesh_RecalculateNormals(VuruzEngine_Mesh* self)
{
    if (Mesh_get_canAccess(self))
        Binding::Mesh_RecalculateNormalsImpl::Call(Self(self));
    else
        Debug_LogError(reinterpret_cast<ScriptingObject*>(WithMeshName(self, kRecalculateNormalsFormat)));
}

// An unreadable mesh is skipped without a message, unlike in the two calls above.
void Mesh_MarkDynamic(VuruzEngine_Mesh* self)
{
    if (Mesh_get_canAccess(self))
        Binding::Mesh_MarkDynamicImpl::Call(Self(self));
}

// These macros are string literals, so they join with neighbouring literals into one signature; a
// comma inside such a string separates parameters.
#define MESH_VERTEX_ATTRIBUTE "VuruzEngine.Rendering.VertexAttribute"
// The slash marks a type nested in Mesh; the enum registered at the end must answer to this name.
#define MESH_CHANNEL_TYPE "VuruzEngine.Mesh/InternalVertexChannelType"
// The argument has to be a literal: MESH_LIST("System.Int32") gives
// "System.Collections.Generic.List`1<System.Int32>".
#define MESH_LIST(T) "System.Collections.Generic.List`1<" T ">"

VO2ROD_CLASS_BEGIN(VuruzEngine_Mesh, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Mesh", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    // The list instances named below exist only once C++ code uses them.
    (void)ListRecords<VuruzEngine_Vector2>::ListClass();
    (void)ListRecords<VuruzEngine_Vector3>::ListClass();
    (void)ListRecords<VuruzEngine_Vector4>::ListClass();
    (void)ListRecords<VuruzEngine_Color32>::ListClass();
    (void)ListRecords<int32_t>::ListClass();
    // Short names for the access flags used below. kProperty adds the special-name flag that
    // accessors carry, and serves the constructor as well.
    const uint32_t kPublic = kMethodAttrPublic;
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t kPrivate = kMethodAttrPrivate;
    const uint32_t kPrivateStatic = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", Mesh_ctor, "System.Void", "", kProperty);
    VO2ROD_METHOD("get_canAccess", Mesh_get_canAccess, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_vertexCount", Mesh_get_vertexCount, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_subMeshCount", Mesh_get_subMeshCount, "System.Int32", "", kProperty);
    VO2ROD_METHOD("set_subMeshCount", Mesh_set_subMeshCount, "System.Void", "System.Int32", kProperty);
    VO2ROD_METHOD("get_bounds", Mesh_get_bounds, "VuruzEngine.Bounds", "", kProperty);
    VO2ROD_METHOD("set_bounds", Mesh_set_bounds, "System.Void", "VuruzEngine.Bounds", kProperty);
    VO2ROD_METHOD("HasChannel", Mesh_HasChannel, "System.Boolean", MESH_VERTEX_ATTRIBUTE, kPublic);
    // Points at the local wrapper, as the internal call has no function of its own here with this
    // signature.
    VO2ROD_METHOD("PrintErrorCantAccessChannel", PrintErrorCantAccessChannel, "System.Void", MESH_VERTEX_ATTRIBUTE,
                  kPrivate);
    VO2ROD_METHOD("DefaultDimensionForChannel", Mesh_DefaultDimensionForChannel, "System.Int32", MESH_VERTEX_ATTRIBUTE,
                  kPrivateStatic);
    // Returns a plain int32_t in C++ but is declared as returning the attribute enum; the two
    // agree because the enum travels as its number.
    VO2ROD_METHOD("GetUVChannel", Mesh_GetUVChannel, MESH_VERTEX_ATTRIBUTE, "System.Int32", kPrivateStatic);
    VO2ROD_METHOD("ArrayLengthOrZero", Mesh_ArrayLengthOrZero, "System.Int32", "System.Array", kPrivateStatic);
    VO2ROD_METHOD("SetArrayForChannel", Mesh_SetArrayForChannel, "System.Void",
                  MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE ",System.Int32,System.Array,System.Int32", kPrivate);
    VO2ROD_METHOD("PrintErrorCantAccessIndices", Mesh_PrintErrorCantAccessIndices, "System.Void", "", kPrivate);
    VO2ROD_METHOD("CheckCanAccessSubmesh", Mesh_CheckCanAccessSubmesh, "System.Boolean", "System.Int32,System.Boolean",
                  kPrivate);
    VO2ROD_METHOD("CheckCanAccessSubmeshTriangles", Mesh_CheckCanAccessSubmeshTriangles, "System.Boolean",
                  "System.Int32", kPrivate);
    VO2ROD_METHOD("CheckCanAccessSubmeshIndices", Mesh_CheckCanAccessSubmeshIndices, "System.Boolean", "System.Int32",
                  kPrivate);

    // The generic channel operations and the instances that the typed members use.
    VO2ROD_GENERIC_METHOD("SetArrayForChannel", "System.Void", MESH_VERTEX_ATTRIBUTE ",!!0[]", kPrivate, 1);
    // The entry above is the open definition, where !!0 stands for the method's first type
    // parameter; each instance then binds one element type to its own C++ function. A further
    // element type needs an instance line here.
    VO2ROD_GENERIC_METHOD_INSTANCE("SetArrayForChannel", SetArrayForChannel<VuruzEngine_Vector2>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE ",VuruzEngine.Vector2[]", kPrivate, "VuruzEngine.Vector2");
    VO2ROD_GENERIC_METHOD_INSTANCE("SetArrayForChannel", SetArrayForChannel<VuruzEngine_Vector3>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE ",VuruzEngine.Vector3[]", kPrivate, "VuruzEngine.Vector3");
    VO2ROD_GENERIC_METHOD_INSTANCE("SetArrayForChannel", SetArrayForChannel<VuruzEngine_Vector4>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE ",VuruzEngine.Vector4[]", kPrivate, "VuruzEngine.Vector4");
    VO2ROD_GENERIC_METHOD_INSTANCE("SetArrayForChannel", SetArrayForChannel<VuruzEngine_Color>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE ",VuruzEngine.Color[]", kPrivate, "VuruzEngine.Color");
    // A second managed overload of the same name, told apart by the format and dimension
    // parameters. In C++ it is the separate template SetArrayForChannelFormat.
    VO2ROD_GENERIC_METHOD("SetArrayForChannel", "System.Void",
                          MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE ",System.Int32,!!0[]", kPrivate, 1);
    VO2ROD_GENERIC_METHOD_INSTANCE("SetArrayForChannel", SetArrayForChannelFormat<VuruzEngine_Color32>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE ",System.Int32,VuruzEngine.Color32[]",
                                   kPrivate, "VuruzEngine.Color32");
    VO2ROD_GENERIC_METHOD("SetListForChannel", "System.Void",
                          MESH_VERTEX_ATTRIBUTE ",System.Collections.Generic.List`1", kPrivate, 1);
    // Positions and normals share the Vector3 instance; tangents use the Vector4 one.
    VO2ROD_GENERIC_METHOD_INSTANCE("SetListForChannel", SetListForChannel<VuruzEngine_Vector3>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE "," MESH_LIST("VuruzEngine.Vector3"), kPrivate,
                                   "VuruzEngine.Vector3");
    VO2ROD_GENERIC_METHOD_INSTANCE("SetListForChannel", SetListForChannel<VuruzEngine_Vector4>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE "," MESH_LIST("VuruzEngine.Vector4"), kPrivate,
                                   "VuruzEngine.Vector4");
    // The overload with explicit format and dimension, used for packed colours and for texture
    // coordinates.
    VO2ROD_GENERIC_METHOD("SetListForChannel", "System.Void",
                          MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE ",System.Int32,System.Collections.Generic.List`1",
                          kPrivate, 1);
    VO2ROD_GENERIC_METHOD_INSTANCE("SetListForChannel", SetListForChannelFormat<VuruzEngine_Color32>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE
                                                         ",System.Int32," MESH_LIST("VuruzEngine.Color32"),
                                   kPrivate, "VuruzEngine.Color32");
    // Vector2 lists appear only in this overload because SetTexCoordList passes its dimension
    // explicitly.
    VO2ROD_GENERIC_METHOD_INSTANCE("SetListForChannel", SetListForChannelFormat<VuruzEngine_Vector2>, "System.Void",
                                   MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE
                                                         ",System.Int32," MESH_LIST("VuruzEngine.Vector2"),
                                   kPrivate, "VuruzEngine.Vector2");
    VO2ROD_GENERIC_METHOD("SetTexCoordList", "System.Void",
                          "System.Int32,System.Int32,System.Collections.Generic.List`1", kPrivate, 1);
    VO2ROD_GENERIC_METHOD_INSTANCE("SetTexCoordList", SetTexCoordList<VuruzEngine_Vector2>, "System.Void",
                                   "System.Int32,System.Int32," MESH_LIST("VuruzEngine.Vector2"), kPrivate,
                                   "VuruzEngine.Vector2");
    // The getters for Vector2, Vector3 and Vector4 channels all use this form; colours32 needs the
    // longer one below.
    VO2ROD_GENERIC_METHOD("GetChannelArray", "!!0[]", MESH_VERTEX_ATTRIBUTE, kPrivate, 1);
    VO2ROD_GENERIC_METHOD_INSTANCE("GetChannelArray", GetChannelArray<VuruzEngine_Vector2>, "VuruzEngine.Vector2[]",
                                   MESH_VERTEX_ATTRIBUTE, kPrivate, "VuruzEngine.Vector2");
    VO2ROD_GENERIC_METHOD_INSTANCE("GetChannelArray", GetChannelArray<VuruzEngine_Vector3>, "VuruzEngine.Vector3[]",
                                   MESH_VERTEX_ATTRIBUTE, kPrivate, "VuruzEngine.Vector3");
    VO2ROD_GENERIC_METHOD_INSTANCE("GetChannelArray", GetChannelArray<VuruzEngine_Vector4>, "VuruzEngine.Vector4[]",
                                   MESH_VERTEX_ATTRIBUTE, kPrivate, "VuruzEngine.Vector4");
    VO2ROD_GENERIC_METHOD("GetChannelArray", "!!0[]", MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE ",System.Int32",
                          kPrivate, 1);
    // The C++ function must be the Format template, whose parameters match the three in the
    // signature.
    VO2ROD_GENERIC_METHOD_INSTANCE("GetChannelArray", GetChannelArrayFormat<VuruzEngine_Color32>,
                                   "VuruzEngine.Color32[]", MESH_VERTEX_ATTRIBUTE "," MESH_CHANNEL_TYPE ",System.Int32",
                                   kPrivate, "VuruzEngine.Color32");

    // The managed types here must match the element types chosen in the accessors, because the C++
    // side sees arrays only as ScriptingArray.
    VO2ROD_METHOD("get_vertices", Mesh_get_vertices, "VuruzEngine.Vector3[]", "", kProperty);
    VO2ROD_METHOD("set_vertices", Mesh_set_vertices, "System.Void", "VuruzEngine.Vector3[]", kProperty);
    VO2ROD_METHOD("get_normals", Mesh_get_normals, "VuruzEngine.Vector3[]", "", kProperty);
    VO2ROD_METHOD("set_normals", Mesh_set_normals, "System.Void", "VuruzEngine.Vector3[]", kProperty);
    VO2ROD_METHOD("get_tangents", Mesh_get_tangents, "VuruzEngine.Vector4[]", "", kProperty);
    VO2ROD_METHOD("set_tangents", Mesh_set_tangents, "System.Void", "VuruzEngine.Vector4[]", kProperty);
    VO2ROD_METHOD("get_uv", Mesh_get_uv, "VuruzEngine.Vector2[]", "", kProperty);
    VO2ROD_METHOD("set_uv", Mesh_set_uv, "System.Void", "VuruzEngine.Vector2[]", kProperty);
    VO2ROD_METHOD("get_uv2", Mesh_get_uv2, "VuruzEngine.Vector2[]", "", kProperty);
    VO2ROD_METHOD("set_uv2", Mesh_set_uv2, "System.Void", "VuruzEngine.Vector2[]", kProperty);
    VO2ROD_METHOD("get_uv3", Mesh_get_uv3, "VuruzEngine.Vector2[]", "", kProperty);
    VO2ROD_METHOD("set_uv3", Mesh_set_uv3, "System.Void", "VuruzEngine.Vector2[]", kProperty);
    VO2ROD_METHOD("get_uv4", Mesh_get_uv4, "VuruzEngine.Vector2[]", "", kProperty);
    VO2ROD_METHOD("set_colors", Mesh_set_colors, "System.Void", "VuruzEngine.Color[]", kProperty);
    VO2ROD_METHOD("get_colors32", Mesh_get_colors32, "VuruzEngine.Color32[]", "", kProperty);
    VO2ROD_METHOD("set_colors32", Mesh_set_colors32, "System.Void", "VuruzEngine.Color32[]", kProperty);
    VO2ROD_METHOD("SetVertices", Mesh_SetVertices, "System.Void", MESH_LIST("VuruzEngine.Vector3"), kPublic);
    VO2ROD_METHOD("SetNormals", Mesh_SetNormals, "System.Void", MESH_LIST("VuruzEngine.Vector3"), kPublic);
    VO2ROD_METHOD("SetTangents", Mesh_SetTangents, "System.Void", MESH_LIST("VuruzEngine.Vector4"), kPublic);
    VO2ROD_METHOD("SetColors", Mesh_SetColors, "System.Void", MESH_LIST("VuruzEngine.Color32"), kPublic);
    VO2ROD_METHOD("SetUVs", Mesh_SetUVs, "System.Void", "System.Int32," MESH_LIST("VuruzEngine.Vector2"), kPublic);
    VO2ROD_METHOD("set_triangles", Mesh_set_triangles, "System.Void", "System.Int32[]", kProperty);
    // Four managed overloads share this name and differ only in the signature string, so each
    // string has to fit the wrapper beside it.
    VO2ROD_METHOD("SetTriangles", SetTriangles_Array_Int32_Boolean, "System.Void",
                  "System.Int32[],System.Int32,System.Boolean", kPublic);
    VO2ROD_METHOD("SetTriangles", SetTriangles_Array_Int32_Boolean_Int32, "System.Void",
                  "System.Int32[],System.Int32,System.Boolean,System.Int32", kPublic);
    VO2ROD_METHOD("SetTriangles", SetTriangles_List_Int32, "System.Void", MESH_LIST("System.Int32") ",System.Int32",
                  kPublic);
    VO2ROD_METHOD("SetTriangles", SetTriangles_List_Int32_Boolean_Int32, "System.Void",
                  MESH_LIST("System.Int32") ",System.Int32,System.Boolean,System.Int32", kPublic);
    // Declared with System.Array, since both the array and the list paths pass their indices
    // through it.
    VO2ROD_METHOD("SetTrianglesImpl", Mesh_SetTrianglesImpl, "System.Void",
                  "System.Int32,System.Array,System.Int32,System.Boolean,System.Int32", kPrivate);
    VO2ROD_METHOD("GetIndices", GetIndices_Int32, "System.Int32[]", "System.Int32", kPublic);
    VO2ROD_METHOD("GetIndices", GetIndices_Int32_Boolean, "System.Int32[]", "System.Int32,System.Boolean", kPublic);
    // Both forms of Clear are registered through wrappers, as taking the address of the overloaded
    // C++ name would be ambiguous.
    VO2ROD_METHOD("Clear", Clear_Default, "System.Void", "", kPublic);
    VO2ROD_METHOD("Clear", Clear_Boolean, "System.Void", "System.Boolean", kPublic);
    VO2ROD_METHOD("RecalculateBounds", Mesh_RecalculateBounds, "System.Void", "", kPublic);
    VO2ROD_METHOD("RecalculateNormals", Mesh_RecalculateNormals, "System.Void", "", kPublic);
    VO2ROD_METHOD("MarkDynamic", Mesh_MarkDynamic, "System.Void", "", kPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_Mesh_InternalVertexChannelType, VUZ_CORE_MODULE_IMAGE, "", "InternalVertexChannelType",
                  kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Mesh));
    // The enum's values are 32-bit integers, which is why the C++ helpers pass the format as
    // int32_t.
    builder.EnumUnderlyingType("System.Int32");
    // The instance field that holds an enum value's number, under the name the CLI prescribes.
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    // Float and Color are marked as literals, yet their storage is filled by the class constructor
    // registered below.
    VO2ROD_STATIC_FIELD(VuruzEngine_Mesh_InternalVertexChannelType_StaticFields, Float, MESH_CHANNEL_TYPE,
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_Mesh_InternalVertexChannelType_StaticFields, Color, MESH_CHANNEL_TYPE,
                        kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&InternalVertexChannelType_cctor);
VO2ROD_CLASS_END()

/*
 * Lets managed code create sprites, read their geometry and textures, drive sprite renderers and
 * reach atlases. A call resolves its managed handles to engine objects, then moves structures
 * through raw addresses or returns wrappers, arrays and plain numbers. Mesh data is read under a
 * counted reference that must be given back. Control also runs the other way: at static
 * initialization two functions are installed in the atlas manager, which uses them to invoke
 * managed methods, and a clone function is installed in the atlas class.
 */
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Graphics/SpriteAtlasManager.h"
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The native side of the sprite, sprite renderer and atlas internal calls. Structures arrive as the
// addresses of the caller's values; a null or destroyed receiver raises NullReferenceException.

// The rows' declarations, expanded here as Runtime/Export/InternalCallDeclarations.h does (this
// library sits below RuntimeExport, which links it): a definition whose signature drifts from its row
// fails to compile.
namespace InternalCalls
{
// The alias names a function type, not a pointer, so this line declares the function itself. The
// qualified definitions below need such a declaration to match.
#define SPRITE_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
// Expands to nothing: a Stub row gets its type alias but no function declaration, so no definition
// is expected for it here.
#define SPRITE_INTERNAL_CALL_DECLARE_Stub(id)
// The row's last argument is pasted onto the macro name to pick one of the two forms above. A
// Native row called Sprite_GetPacked yields the alias Sprite_GetPacked_Function and a declaration
// of Sprite_GetPacked.
#define INTERNAL_CALL(id, name, parameters, type, native)                                                              \
    using id##_Function = type;                                                                                        \
    SPRITE_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef SPRITE_INTERNAL_CALL_DECLARE_Stub
#undef SPRITE_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

namespace
{
Sprite& Self(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Sprite>(self);
}

// T is deduced from the value passed, so a getter's return type decides how many bytes are stored;
// the caller's structure must have the same layout. The getter is evaluated before the store, so a
// receiver that raises leaves the result untouched.
template <typename T> void Write(void* address, const T& value)
{
    *static_cast<T*>(address) = value;
}

template <typename T> T Read(const void* address)
{
    return *static_cast<const T*>(address);
}

// Null maps to a null managed reference, so callers can pass on an absent texture or sprite
// without a check.
ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// Two components of one channel of every vertex, read under a reference of the mesh record and
// written straight into the new array (zeroed, so a missing channel reads as zeros).
ScriptingArrayPtr ChannelAsVector2(const Sprite& sprite, int channel)
{
    // Released also when the allocation raises.
    struct Reference
    {
        SharedMeshData* mesh;
        // Runs on every way out of the function, including the early returns below, so the vertex
        // data stays referenced for as long as it is being read.
        ~Reference() { mesh->Release(); }
    } held{sprite.GetRenderData().AcquireMeshData()};
    const size_t count = size_t(held.mesh->vertexData.GetVertexCount());
    ScriptingArrayPtr array = CreateScriptingArrayForValues(count, sizeof(Vector2f), GetCoreScriptingClasses().vector2);
    // With no vertices there is no element 0 whose address could be taken, so the empty array is
    // returned as it is.
    if (array == nullptr || count == 0)
        return array;
    float* out = static_cast<float*>(ScriptingArrayElementPtr(array, 0, sizeof(Vector2f)));
    const VertexData& vertices = held.mesh->vertexData;
    const ChannelInfo& info = vertices.GetChannel(channel);
    // The direct copy needs vertex data, float components and at least two of them. Only the low
    // four bits of the dimension are compared, so 0x12 counts as 2 while 0x11 counts as 1 and
    // takes the conversion path.
    if (vertices.GetData() == nullptr || info.format != kVertexFormatFloat || (info.dimension & 15u) < 2)
    {
        ConvertVertexChannelToFloats(vertices, channel, 2, out);
        return array;
    }
    // Sprite meshes store their channels as floats: the first two of each are copied as they are.
    StrideIterator in = vertices.MakeStrideIterator(channel);
    // Source and target advance differently: the input moves by the vertex stride, the output by
    // two floats. Vertex 3 is written to out + 6, which is byte 24 of the array.
    for (size_t i = 0; i < count; ++i, in.pointer += in.stride)
        std::memcpy(out + i * 2, in.pointer, sizeof(Vector2f));
    return array;
}

// The invocation leaves the exception to us: it is logged under the manager's context text.
bool InvokeManaged(ScriptingInvocation& invocation, const char* exceptionContext, bool& raised)
{
    ScriptingExceptionPtr exception = nullptr;
    // Must precede the invocation; otherwise the exception could be logged there as well as below,
    // where the context text is added.
    invocation.SetLogException(false);
    const bool result = invocation.InvokeReturningBool(&exception);
    raised = exception != nullptr;
    if (raised)
        LogScriptingException(exception, 0, (std::string(exceptionContext) + "\n").c_str());
    // The result is returned even after an exception, so a caller that must tell failure from a
    // plain false has to look at raised.
    return result;
}

bool RequestAtlas(const char* tag, const char* exceptionContext, bool& raised)
{
    // Set before the early return, so a missing managed method reports false with no exception.
    raised = false;
    ScriptingMethodPtr method = GetCoreScriptingClasses().spriteAtlasManager_RequestAtlas;
    if (method == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    invocation.AddString(tag);
    return InvokeManaged(invocation, exceptionContext, raised);
}

// Nothing is reported back: an exception is logged by InvokeManaged, and both its flag and the
// boolean result are dropped.
void PostRegisteredAtlas(SpriteAtlas& atlas, const char* exceptionContext)
{
    ScriptingMethodPtr method = GetCoreScriptingClasses().spriteAtlasManager_PostRegisteredAtlas;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddObject(GetOrCreateScriptingWrapper(&atlas));
    bool raised = false;
    InvokeManaged(invocation, exceptionContext, raised);
}

// The atlas's calls up into managed code and into cloning, which sit above the sprites.
void InstallAtlasServices(void*)
{
    SpriteAtlasManager::SetManagedCalls(SpriteAtlasManagedCalls{&RequestAtlas, &PostRegisteredAtlas});
    SpriteAtlas::SetCloneFunction(&CloneObject);
}

// Undoes the installation in reverse order, leaving null pointers instead of functions of this
// code.
void RemoveAtlasServices(void*)
{
    SpriteAtlas::SetCloneFunction(nullptr);
    SpriteAtlasManager::SetManagedCalls(SpriteAtlasManagedCalls{nullptr, nullptr});
}

const StaticInitRegistration s_AtlasServices(&InstallAtlasServices, &RemoveAtlasServices);
} // namespace

ScriptingObjectPtr InternalCalls::Sprite_CreateSprite_Injected(ScriptingObjectPtr texture, void* rect, void* pivot,
                                                               float pixelsPerUnit, uint32_t extrude, int32_t meshType,
                                                               void* border, ScriptingBool generateFallbackPhysicsShape)
{
    // The three structures are copied to locals first, so creation works on its own values and not
    // on the caller's memory.
    const Rectf r = Read<Rectf>(rect);
    const Vector2f p = Read<Vector2f>(pivot);
    const Vector4f b = Read<Vector4f>(border);
    // The texture is resolved as optional, so a null one is handed to CreateSprite and does not
    // raise here.
    Sprite* sprite = Sprite::CreateSprite(GetOptionalEngineObject<Texture2D>(texture), r, p, pixelsPerUnit, extrude,
                                          static_cast<SpriteMeshType>(meshType), b, generateFallbackPhysicsShape != 0);
    return WrapperOf(sprite);
}

void InternalCalls::Sprite_GetInnerUVs_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, Self(self).GetInnerUVs());
}

void InternalCalls::Sprite_GetOuterUVs_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, Self(self).GetOuterUVs());
}

void InternalCalls::Sprite_GetPadding_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, Self(self).GetPadding());
}

ScriptingBool InternalCalls::Sprite_GetPacked(ScriptingObjectPtr self)
{
    return Self(self).GetRenderData().IsPacked() ? 1 : 0;
}

int32_t InternalCalls::Sprite_GetPackingMode(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetRenderData().GetPackingMode());
}

int32_t InternalCalls::Sprite_GetPackingRotation(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetRenderData().GetPackingRotation());
}

void InternalCalls::Sprite_GetTextureRect_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, Self(self).GetRenderData().textureRect);
}

ScriptingObjectPtr InternalCalls::Sprite_get_associatedAlphaSplitTexture(ScriptingObjectPtr self)
{
    Texture2D* texture = Self(self).GetRenderData().alphaTexture;
    return WrapperOf(texture);
}

ScriptingObjectPtr InternalCalls::Sprite_get_texture(ScriptingObjectPtr self)
{
    Texture2D* texture = Self(self).GetRenderData().texture;
    return WrapperOf(texture);
}

void InternalCalls::Sprite_get_border_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, Self(self).GetBorder());
}

void InternalCalls::Sprite_get_bounds_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, Self(self).GetBounds(false, false, false));
}

void InternalCalls::Sprite_get_pivot_Injected(ScriptingObjectPtr self, void* result)
{
    const Sprite& sprite = Self(self);
    const Rectf& rect = sprite.GetRect();
    // Scales the normalized pivot by the rectangle's size; the rectangle's position is not added.
    // A 64 by 32 rectangle with pivot (0.5, 0.25) gives (32, 8).
    Write(result, Vector2f(rect.width * sprite.GetPivot().x, rect.height * sprite.GetPivot().y));
}

float InternalCalls::Sprite_get_pixelsPerUnit(ScriptingObjectPtr self)
{
    return Self(self).GetPixelsToUnits();
}

void InternalCalls::Sprite_get_rect_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, Self(self).GetRect());
}

ScriptingArrayPtr InternalCalls::Sprite_get_vertices(ScriptingObjectPtr self)
{
    return ChannelAsVector2(Self(self), kShaderChannelVertex);
}

ScriptingArrayPtr InternalCalls::Sprite_get_uv(ScriptingObjectPtr self)
{
    Sprite& sprite = Self(self);
    // The coordinates are generated when the sprite is prepared for drawing.
    sprite.PrepareRenderData(true);
    return ChannelAsVector2(sprite, kShaderChannelTexCoord0);
}

ScriptingArrayPtr InternalCalls::Sprite_get_triangles(ScriptingObjectPtr self)
{
    SharedMeshData* mesh = Self(self).GetRenderData().AcquireMeshData();
    // The indices go into a native buffer first, so the mesh reference is already given back when
    // the managed array is allocated. An exception from that allocation therefore needs no guard
    // object, unlike in ChannelAsVector2.
    std::vector<uint16_t> indices(mesh->GetIndexCount());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(mesh->GetIndex(i));
    mesh->Release();
    const CommonScriptingClasses* classes = GetCommonScriptingClassesIfAvailable();
    // The element class is null when the common classes are not available yet; the element size is
    // passed separately.
    return CreateScriptingArrayOfValues(indices.data(), indices.size(), sizeof(uint16_t),
                                        classes != nullptr ? classes->uInt16 : nullptr);
}

void InternalCalls::SpriteRenderer_get_color_Injected(ScriptingObjectPtr self, void* result)
{
    Write(result, GetRequiredEngineObject<SpriteRenderer>(self).GetColor());
}

void InternalCalls::SpriteRenderer_set_color_Injected(ScriptingObjectPtr self, void* value)
{
    GetRequiredEngineObject<SpriteRenderer>(self).SetColor(Read<ColorRGBAf>(value));
}

void InternalCalls::SpriteRenderer_set_sprite(ScriptingObjectPtr self, ScriptingObjectPtr sprite)
{
    // The renderer is resolved first, so a bad receiver raises before the sprite argument is
    // looked at.
    SpriteRenderer& renderer = GetRequiredEngineObject<SpriteRenderer>(self);
    Sprite* value = GetOptionalEngineObject<Sprite>(sprite);
    // The renderer takes an instance ID, not a pointer, and 0 stands for no sprite. Assigning null
    // from managed code thus clears it.
    renderer.SetSprite(value != nullptr ? value->GetInstanceID() : 0);
}

ScriptingBool InternalCalls::U2D_SpriteAtlas_CanBindTo(ScriptingObjectPtr self, ScriptingObjectPtr sprite)
{
    const SpriteAtlas& atlas = GetRequiredEngineObject<SpriteAtlas>(self);
    // Only the atlas is required; a null sprite is passed on and CanBindTo decides the answer.
    return atlas.CanBindTo(GetOptionalEngineObject<Sprite>(sprite)) ? 1 : 0;
}

ScriptingObjectPtr InternalCalls::U2D_SpriteAtlas_GetSprite(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    SpriteAtlas& atlas = GetRequiredEngineObject<SpriteAtlas>(self);
    // The converted UTF-8 temporary lives until the end of this declaration, long enough for text
    // to be built from its characters. A null name skips the conversion.
    const core::string text(name != nullptr ? scripting_string_to_utf8(name).c_str() : "");
    return WrapperOf(atlas.GetSprite(text));
}

void InternalCalls::U2D_SpriteAtlasManager_Register(ScriptingObjectPtr atlas)
{
    SpriteAtlas* value = GetOptionalEngineObject<SpriteAtlas>(atlas);
    // A null atlas is ignored without an exception, as it is an argument and not a receiver. The
    // manager is given the instance ID, not the pointer.
    if (value != nullptr)
        GetSpriteAtlasManager().InvokeAtlasRegistered(value->GetInstanceID());
}

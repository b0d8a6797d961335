#include "VuruzEngine/CoreModule/Sprite.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
constexpr int32_t kMeshTypeTight = 1;
constexpr int32_t kPackingModeRectangle = 1;

ScriptingObject* Self(VuruzEngine_Sprite* self)
{
    return &self->base.header;
}

void RaiseNullReference()
{
    RaiseCorlibException("System", "NullReferenceException", nullptr);
}

template <typename T> void SetBoxed(ScriptingArray* array, uintptr_t index, ScriptingClass* klass, T value)
{
    *static_cast<ScriptingObject**>(scripting_array_element_address(array, sizeof(ScriptingObject*), index)) =
        scripting_value_box(klass, &value);
}

[[noreturn]] void RaiseOutsideTexture(const VuruzEngine_Rect& rect, int32_t width, int32_t height)
{
    ScriptingArray* values = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 6);
    const float edges[] = {rect.x, rect.y, rect.width, rect.height};
    for (uintptr_t i = 0; i < 4; ++i)
        SetBoxed(values, i, VO2ROD_CLASS(System_Single), edges[i]);
    SetBoxed(values, 4, VO2ROD_CLASS(System_Int32), width);
    SetBoxed(values, 5, VO2ROD_CLASS(System_Int32), height);
    ScriptingString* message = String_Format(
        scripting_string_new("Could not create sprite ({0}, {1}, {2}, {3}) from a {4}x{5} texture."), values);
    RaiseArgumentException(scripting_string_to_utf8(message).c_str(), nullptr);
}

VuruzEngine_Texture2D* AsTexture(ScriptingObject* object)
{
    return reinterpret_cast<VuruzEngine_Texture2D*>(object);
}
} // namespace

void Sprite_ctor(VuruzEngine_Sprite*)
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
}

VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude, int32_t meshType, VuruzEngine_Vector4 border,
                                  bool generateFallbackPhysicsShape)
{
    VuruzEngine_Object* object = reinterpret_cast<VuruzEngine_Object*>(texture);
    if (EngineObject_op_Equality(object, nullptr))
        return nullptr;
    VuruzEngine_Texture* base = &texture->base;
    if (rect.x + rect.width > static_cast<float>(Texture_VirtualGetWidth(base)) ||
        rect.y + rect.height > static_cast<float>(Texture_VirtualGetHeight(base)))
        RaiseOutsideTexture(rect, Texture_VirtualGetWidth(base), Texture_VirtualGetHeight(base));
    if (pixelsPerUnit <= 0.0f)
        RaiseArgumentException("pixelsPerUnit must be set to a positive non-zero value.", nullptr);
    VuruzEngine_Rect r = rect;
    VuruzEngine_Vector2 p = pivot;
    VuruzEngine_Vector4 b = border;
    ScriptingObject* sprite = Binding::Sprite_CreateSprite_Injected::Call(
        &object->header, &r, &p, pixelsPerUnit, extrude, meshType, &b, generateFallbackPhysicsShape ? 1 : 0);
    return reinterpret_cast<VuruzEngine_Sprite*>(sprite);
}

VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude, int32_t meshType, VuruzEngine_Vector4 border)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType, border, false);
}

VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude, int32_t meshType)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType, VuruzEngine_Vector4{0, 0, 0, 0},
                         false);
}

VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, extrude, kMeshTypeTight);
}

VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, 0, kMeshTypeTight);
}

VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot)
{
    return Sprite_Create(texture, rect, pivot, 100.0f, 0, kMeshTypeTight);
}

VuruzEngine_Bounds Sprite_get_bounds(VuruzEngine_Sprite* self)
{
    VuruzEngine_Bounds value{};
    Binding::Sprite_get_bounds_Injected::Call(Self(self), &value);
    return value;
}

VuruzEngine_Rect Sprite_get_rect(VuruzEngine_Sprite* self)
{
    VuruzEngine_Rect value{};
    Binding::Sprite_get_rect_Injected::Call(Self(self), &value);
    return value;
}

VuruzEngine_Vector4 Sprite_get_border(VuruzEngine_Sprite* self)
{
    VuruzEngine_Vector4 value{};
    Binding::Sprite_get_border_Injected::Call(Self(self), &value);
    return value;
}

VuruzEngine_Texture2D* Sprite_get_texture(VuruzEngine_Sprite* self)
{
    return AsTexture(Binding::Sprite_get_texture::Call(Self(self)));
}

float Sprite_get_pixelsPerUnit(VuruzEngine_Sprite* self)
{
    return Binding::Sprite_get_pixelsPerUnit::Call(Self(self));
}

VuruzEngine_Texture2D* Sprite_get_associatedAlphaSplitTexture(VuruzEngine_Sprite* self)
{
    return AsTexture(Binding::Sprite_get_associatedAlphaSplitTexture::Call(Self(self)));
}

VuruzEngine_Vector2 Sprite_get_pivot(VuruzEngine_Sprite* self)
{
    VuruzEngine_Vector2 value{};
    Binding::Sprite_get_pivot_Injected::Call(Self(self), &value);
    return value;
}

bool Sprite_get_packed(VuruzEngine_Sprite* self)
{
    return Binding::Sprite_GetPacked::Call(Self(self)) == 1;
}

int32_t Sprite_get_packingMode(VuruzEngine_Sprite* self)
{
    return Binding::Sprite_GetPackingMode::Call(Self(self));
}

int32_t Sprite_get_packingRotation(VuruzEngine_Sprite* self)
{
    return Binding::Sprite_GetPackingRotation::Call(Self(self));
}

VuruzEngine_Rect Sprite_get_textureRect(VuruzEngine_Sprite* self)
{
    if (Sprite_get_packed(self) && Sprite_get_packingMode(self) != kPackingModeRectangle)
        return VuruzEngine_Rect{0, 0, 0, 0};
    VuruzEngine_Rect value{};
    Binding::Sprite_GetTextureRect_Injected::Call(Self(self), &value);
    return value;
}

ScriptingArray* Sprite_get_vertices(VuruzEngine_Sprite* self)
{
    return Binding::Sprite_get_vertices::Call(Self(self));
}

ScriptingArray* Sprite_get_triangles(VuruzEngine_Sprite* self)
{
    return Binding::Sprite_get_triangles::Call(Self(self));
}

ScriptingArray* Sprite_get_uv(VuruzEngine_Sprite* self)
{
    return Binding::Sprite_get_uv::Call(Self(self));
}

VuruzEngine_Vector4 Sprite_GetInnerUVs(VuruzEngine_Sprite* self)
{
    VuruzEngine_Vector4 value{};
    Binding::Sprite_GetInnerUVs_Injected::Call(Self(self), &value);
    return value;
}

VuruzEngine_Vector4 Sprite_GetOuterUVs(VuruzEngine_Sprite* self)
{
    VuruzEngine_Vector4 value{};
    Binding::Sprite_GetOuterUVs_Injected::Call(Self(self), &value);
    return value;
}

VuruzEngine_Vector4 Sprite_GetPadding(VuruzEngine_Sprite* self)
{
    VuruzEngine_Vector4 value{};
    Binding::Sprite_GetPadding_Injected::Call(Self(self), &value);
    return value;
}

VuruzEngine_Vector4 Sprite_GetInnerUVChecked(VuruzEngine_Sprite* sprite)
{
    if (sprite == nullptr)
        RaiseNullReference();
    return Sprite_GetInnerUVs(sprite);
}

VuruzEngine_Vector4 Sprite_GetOuterUVChecked(VuruzEngine_Sprite* sprite)
{
    if (sprite == nullptr)
        RaiseNullReference();
    return Sprite_GetOuterUVs(sprite);
}

VuruzEngine_Vector4 Sprite_GetPaddingChecked(VuruzEngine_Sprite* sprite)
{
    if (sprite == nullptr)
        RaiseNullReference();
    return Sprite_GetPadding(sprite);
}

VuruzEngine_Vector2 Sprite_GetBorderMinimumSize(VuruzEngine_Sprite* sprite)
{
    if (sprite == nullptr)
        RaiseNullReference();
    // One property read per component, as compiled property accesses do.
    const float x = Sprite_get_border(sprite).x + Sprite_get_border(sprite).z;
    const float y = Sprite_get_border(sprite).y + Sprite_get_border(sprite).w;
    return VuruzEngine_Vector2{x, y};
}

namespace
{
// Overloads are registered under unique C++ names.
VuruzEngine_Sprite* CreateFull(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                               float pixelsPerUnit, uint32_t extrude, int32_t meshType, VuruzEngine_Vector4 border,
                               bool generateFallbackPhysicsShape)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType, border,
                         generateFallbackPhysicsShape);
}
VuruzEngine_Sprite* CreateWithBorder(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect,
                                     VuruzEngine_Vector2 pivot, float pixelsPerUnit, uint32_t extrude,
                                     int32_t meshType, VuruzEngine_Vector4 border)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType, border);
}
VuruzEngine_Sprite* CreateWithMeshType(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect,
                                       VuruzEngine_Vector2 pivot, float pixelsPerUnit, uint32_t extrude,
                                       int32_t meshType)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType);
}
VuruzEngine_Sprite* CreateWithExtrude(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect,
                                      VuruzEngine_Vector2 pivot, float pixelsPerUnit, uint32_t extrude)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit, extrude);
}
VuruzEngine_Sprite* CreateWithPixelsPerUnit(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect,
                                            VuruzEngine_Vector2 pivot, float pixelsPerUnit)
{
    return Sprite_Create(texture, rect, pivot, pixelsPerUnit);
}
VuruzEngine_Sprite* CreateWithPivot(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot)
{
    return Sprite_Create(texture, rect, pivot);
}

#define SPRITE_CREATE_HEAD "VuruzEngine.Texture2D,VuruzEngine.Rect,VuruzEngine.Vector2"
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_Sprite, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Sprite", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", Sprite_ctor, "System.Void", "", kMethodAttrPrivate | kMethodAttrSpecialName);
    const uint32_t create = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Create", CreateFull, "VuruzEngine.Sprite",
                  SPRITE_CREATE_HEAD ",System.Single,System.UInt32,VuruzEngine.SpriteMeshType,VuruzEngine.Vector4,"
                                     "System.Boolean",
                  create);
    VO2ROD_METHOD("Create", CreateWithBorder, "VuruzEngine.Sprite",
                  SPRITE_CREATE_HEAD ",System.Single,System.UInt32,VuruzEngine.SpriteMeshType,VuruzEngine.Vector4",
                  create);
    VO2ROD_METHOD("Create", CreateWithMeshType, "VuruzEngine.Sprite",
                  SPRITE_CREATE_HEAD ",System.Single,System.UInt32,VuruzEngine.SpriteMeshType", create);
    VO2ROD_METHOD("Create", CreateWithExtrude, "VuruzEngine.Sprite", SPRITE_CREATE_HEAD ",System.Single,System.UInt32",
                  create);
    VO2ROD_METHOD("Create", CreateWithPixelsPerUnit, "VuruzEngine.Sprite", SPRITE_CREATE_HEAD ",System.Single", create);
    VO2ROD_METHOD("Create", CreateWithPivot, "VuruzEngine.Sprite", SPRITE_CREATE_HEAD, create);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_bounds", Sprite_get_bounds, "VuruzEngine.Bounds", "", property);
    VO2ROD_METHOD("get_rect", Sprite_get_rect, "VuruzEngine.Rect", "", property);
    VO2ROD_METHOD("get_border", Sprite_get_border, "VuruzEngine.Vector4", "", property);
    VO2ROD_METHOD("get_texture", Sprite_get_texture, "VuruzEngine.Texture2D", "", property);
    VO2ROD_METHOD("get_pixelsPerUnit", Sprite_get_pixelsPerUnit, "System.Single", "", property);
    VO2ROD_METHOD("get_associatedAlphaSplitTexture", Sprite_get_associatedAlphaSplitTexture,
                  "VuruzEngine.Texture2D", "", property);
    VO2ROD_METHOD("get_pivot", Sprite_get_pivot, "VuruzEngine.Vector2", "", property);
    VO2ROD_METHOD("get_packed", Sprite_get_packed, "System.Boolean", "", property);
    VO2ROD_METHOD("get_packingMode", Sprite_get_packingMode, "VuruzEngine.SpritePackingMode", "", property);
    VO2ROD_METHOD("get_packingRotation", Sprite_get_packingRotation, "VuruzEngine.SpritePackingRotation", "",
                  property);
    VO2ROD_METHOD("get_textureRect", Sprite_get_textureRect, "VuruzEngine.Rect", "", property);
    VO2ROD_METHOD("get_vertices", Sprite_get_vertices, "VuruzEngine.Vector2[]", "", property);
    VO2ROD_METHOD("get_triangles", Sprite_get_triangles, "System.UInt16[]", "", property);
    VO2ROD_METHOD("get_uv", Sprite_get_uv, "VuruzEngine.Vector2[]", "", property);
    const uint32_t internal = kMethodAttrPrivate;
    VO2ROD_METHOD("GetInnerUVs", Sprite_GetInnerUVs, "VuruzEngine.Vector4", "", internal);
    VO2ROD_METHOD("GetOuterUVs", Sprite_GetOuterUVs, "VuruzEngine.Vector4", "", internal);
    VO2ROD_METHOD("GetPadding", Sprite_GetPadding, "VuruzEngine.Vector4", "", internal);
    const uint32_t helper = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("GetInnerUVChecked", Sprite_GetInnerUVChecked, "VuruzEngine.Vector4", "VuruzEngine.Sprite", helper);
    VO2ROD_METHOD("GetOuterUVChecked", Sprite_GetOuterUVChecked, "VuruzEngine.Vector4", "VuruzEngine.Sprite", helper);
    VO2ROD_METHOD("GetPaddingChecked", Sprite_GetPaddingChecked, "VuruzEngine.Vector4", "VuruzEngine.Sprite", helper);
    VO2ROD_METHOD("GetBorderMinimumSize", Sprite_GetBorderMinimumSize, "VuruzEngine.Vector2", "VuruzEngine.Sprite",
                  helper);
VO2ROD_CLASS_END()

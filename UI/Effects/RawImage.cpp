#include "UI/Effects/RawImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Mathf.h"

namespace
{
typedef VuruzEngine_UI_RawImage RawImage;
typedef VuruzEngine_Vector2 Vector2;
typedef VuruzEngine_Vector3 Vector3;

VuruzEngine_UI_Graphic* AsGraphic(RawImage* self)
{
    return &self->base.base;
}

void SetVerticesDirty(RawImage* self)
{
    UI_VIRTUAL(void (*)(RawImage*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetVerticesDirty", 0)(self);
}

void SetMaterialDirty(RawImage* self)
{
    UI_VIRTUAL(void (*)(RawImage*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetMaterialDirty", 0)(self);
}

VuruzEngine_Texture* MainTexture(RawImage* self)
{
    return UI_VIRTUAL(VuruzEngine_Texture* (*)(RawImage*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic),
                      "get_mainTexture", 0)(self);
}
} // namespace

void RawImage_ctor(VuruzEngine_UI_RawImage* self)
{
    self->m_UVRect = VuruzEngine_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    MaskableGraphic_ctor(&self->base);
    AsGraphic(self)->useLegacyMeshGeneration = false;
}

VuruzEngine_Texture* RawImage_get_mainTexture(VuruzEngine_UI_RawImage* self)
{
    if (UIExists(self->m_Texture))
        return self->m_Texture;
    VuruzEngine_Material* material = UI_VIRTUAL(VuruzEngine_Material* (*)(RawImage*), self,
                                                VO2ROD_CLASS(VuruzEngine_UI_Graphic), "get_material", 0)(self);
    if (UIExists(material) && UIExists(Material_get_mainTexture(material)))
        return Material_get_mainTexture(material);
    return Graphic_get_mainTexture(AsGraphic(self));
}

VuruzEngine_Texture* RawImage_get_texture(VuruzEngine_UI_RawImage* self)
{
    return self->m_Texture;
}

void RawImage_set_texture(VuruzEngine_UI_RawImage* self, VuruzEngine_Texture* value)
{
    if (UISameObject(self->m_Texture, value))
        return;
    self->m_Texture = value;
    SetVerticesDirty(self);
    SetMaterialDirty(self);
}

VuruzEngine_Rect RawImage_get_uvRect(VuruzEngine_UI_RawImage* self)
{
    return self->m_UVRect;
}

void RawImage_set_uvRect(VuruzEngine_UI_RawImage* self, VuruzEngine_Rect value)
{
    if (Rect_op_Equality(self->m_UVRect, value))
        return;
    self->m_UVRect = value;
    SetVerticesDirty(self);
}

void RawImage_SetNativeSize(VuruzEngine_UI_RawImage* self)
{
    VuruzEngine_Texture* texture = MainTexture(self);
    if (!UIExists(texture))
        return;
    const int32_t w = Mathf_RoundToInt(static_cast<float>(Texture_VirtualGetWidth(texture)) * self->m_UVRect.width);
    const int32_t h = Mathf_RoundToInt(static_cast<float>(Texture_VirtualGetHeight(texture)) * self->m_UVRect.height);
    VuruzEngine_RectTransform* rect = Graphic_get_rectTransform(AsGraphic(self));
    RectTransform_set_anchorMax(rect, RectTransform_get_anchorMin(rect));
    RectTransform_set_sizeDelta(rect, Vector2{static_cast<float>(w), static_cast<float>(h)});
}

void RawImage_OnPopulateMesh(VuruzEngine_UI_RawImage* self, VuruzEngine_UI_VertexHelper* vh)
{
    VertexHelper_Clear(vh);
    VuruzEngine_Texture* texture = MainTexture(self);
    if (!UIExists(texture))
        return;
    const VuruzEngine_Rect r = Graphic_GetPixelAdjustedRect(AsGraphic(self));
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Vector2 texel = Texture_get_texelSize(texture);
    const float sx = static_cast<float>(Texture_VirtualGetWidth(texture)) * texel.x;
    const float sy = static_cast<float>(Texture_VirtualGetHeight(texture)) * texel.y;
    const VuruzEngine_Rect& uv = self->m_UVRect;
    const float u0 = uv.x * sx, u1 = (uv.x + uv.width) * sx, v0 = uv.y * sy, v1 = (uv.y + uv.height) * sy;
    const VuruzEngine_Color32 c = Color32_op_Implicit_FromColor(
        UI_VIRTUAL(VuruzEngine_Color (*)(RawImage*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "get_color", 0)(self));
    VertexHelper_AddVert(vh, Vector3{x0, y0, 0.0f}, c, Vector2{u0, v0});
    VertexHelper_AddVert(vh, Vector3{x0, y1, 0.0f}, c, Vector2{u0, v1});
    VertexHelper_AddVert(vh, Vector3{x1, y1, 0.0f}, c, Vector2{u1, v1});
    VertexHelper_AddVert(vh, Vector3{x1, y0, 0.0f}, c, Vector2{u1, v0});
    VertexHelper_AddTriangle(vh, 0, 1, 2);
    VertexHelper_AddTriangle(vh, 2, 3, 0);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_RawImage, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "RawImage",
                   VO2ROD_DEF(VuruzEngine_UI_MaskableGraphic), kTypeAttrPublic)
    VO2ROD_FIELD(m_Texture, "VuruzEngine.Texture", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_UVRect, "VuruzEngine.Rect", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", RawImage_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_mainTexture", RawImage_get_mainTexture, "VuruzEngine.Texture", "", virt | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_texture", RawImage_get_texture, "VuruzEngine.Texture", "", prop);
    VO2ROD_METHOD("set_texture", RawImage_set_texture, "System.Void", "VuruzEngine.Texture", prop);
    VO2ROD_METHOD("get_uvRect", RawImage_get_uvRect, "VuruzEngine.Rect", "", prop);
    VO2ROD_METHOD("set_uvRect", RawImage_set_uvRect, "System.Void", "VuruzEngine.Rect", prop);
    VO2ROD_METHOD("SetNativeSize", RawImage_SetNativeSize, "System.Void", "", virt);
    VO2ROD_METHOD("OnPopulateMesh", RawImage_OnPopulateMesh, "System.Void", "VuruzEngine.UI.VertexHelper",
                  kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

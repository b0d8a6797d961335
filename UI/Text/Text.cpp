#include "UI/Text/Text.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Text/FontUpdateTracker.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Resources.h"

namespace
{
typedef VuruzEngine_UI_Text Text;
typedef VuruzEngine_UIVertex UIVertex;
typedef VuruzEngine_Vector2 Vector2;

VuruzEngine_UI_Graphic* AsGraphic(Text* self)
{
    return &self->base.base;
}


void SetVerticesDirty(Text* self)
{
    static const ScriptingMethodPtr s_Declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetVerticesDirty", 0);
    UIOverrideOf<void (*)(Text*)>(self, s_Declared)(self);
}

void SetLayoutDirty(Text* self)
{
    static const ScriptingMethodPtr s_Declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetLayoutDirty", 0);
    UIOverrideOf<void (*)(Text*)>(self, s_Declared)(self);
}

void SetAllDirty(Text* self)
{
    static const ScriptingMethodPtr s_Declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetAllDirty", 0);
    UIOverrideOf<void (*)(Text*)>(self, s_Declared)(self);
}

void UpdateGeometry(Text* self)
{
    static const ScriptingMethodPtr s_Declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "UpdateGeometry", 0);
    UIOverrideOf<void (*)(Text*)>(self, s_Declared)(self);
}

// A changed layout setting redraws and re-measures; the geometry-only ones just redraw.
template <typename T>
void SetSetting(Text* self, T& field, T value, bool affectsLayout)
{
    if (field == value)
        return;
    field = value;
    SetVerticesDirty(self);
    if (affectsLayout)
        SetLayoutDirty(self);
}

VuruzEngine_TextGenerator* NewGenerator(int32_t initialCapacity)
{
    auto* generator =
        reinterpret_cast<VuruzEngine_TextGenerator*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_TextGenerator)));
    if (initialCapacity > 0)
        TextGenerator_ctor(generator, initialCapacity);
    else
        TextGenerator_ctor(generator);
    return generator;
}

ScriptingString* ShownText(Text* self)
{
    return UI_VIRTUAL(ScriptingString* (*)(Text*), self, VO2ROD_CLASS(VuruzEngine_UI_Text), "get_text", 0)(self);
}

bool HasFont(Text* self)
{
    return UIExists(self->m_FontData->m_Font);
}

// The settings kept in the font data: property, field, type, managed type, whether a change
// re-measures the layout.
#define VUZ_TEXT_SETTINGS(X)                                                                                           \
    X(richText, m_RichText, bool, "System.Boolean", true)                                                              \
    X(bestFit, m_BestFit, bool, "System.Boolean", true)                                                                \
    X(minSize, m_MinSize, int32_t, "System.Int32", true)                                                               \
    X(maxSize, m_MaxSize, int32_t, "System.Int32", true)                                                               \
    X(alignment, m_Alignment, int32_t, "System.Int32", true)                                                           \
    X(alignByGeometry, m_AlignByGeometry, bool, "System.Boolean", false)                                               \
    X(fontSize, m_FontSize, int32_t, "System.Int32", true)                                                             \
    X(horizontalOverflow, m_HorizontalOverflow, int32_t, "System.Int32", true)                                         \
    X(verticalOverflow, m_VerticalOverflow, int32_t, "System.Int32", true)                                             \
    X(lineSpacing, m_LineSpacing, float, "System.Single", true)                                                        \
    X(fontStyle, m_FontStyle, int32_t, "System.Int32", true)
#define VUZ_TEXT_GETTER(Name, member, Type, TypeName, affectsLayout)                                                   \
    Type Text_get_##Name(Text* self)                                                                                   \
    {                                                                                                                  \
        return self->m_FontData->member;                                                                               \
    }
VUZ_TEXT_SETTINGS(VUZ_TEXT_GETTER)
#undef VUZ_TEXT_GETTER

void Nothing(Text*)
{
}

float Zero(Text*)
{
    return 0.0f;
}

float NoFlexibleSize(Text*)
{
    return -1.0f;
}

int32_t LayoutPriority(Text*)
{
    return 0;
}

float PreferredSize(Text* self, Vector2 extents, float (*query)(VuruzEngine_TextGenerator*, ScriptingString*,
                                                                VuruzEngine_TextGenerationSettings))
{
    const VuruzEngine_TextGenerationSettings settings = Text_GetGenerationSettings(self, extents);
    return query(Text_get_layoutTextGenerator(self), self->m_Text, settings) / Text_get_pixelsPerUnit(self);
}
} // namespace

void Text_ctor(VuruzEngine_UI_Text* self)
{
    self->m_FontData = FontData_get_defaultFontData();
    self->m_Text = StringEmpty();
    self->m_TempVerts = vo2rod_collections::NewArray<UIVertex>(4);
    MaskableGraphic_ctor(&self->base);
    AsGraphic(self)->useLegacyMeshGeneration = false;
}

VuruzEngine_TextGenerator* Text_get_textGenerator(VuruzEngine_UI_Text* self)
{
    if (self->m_TextGenerator == nullptr)
        self->m_TextGenerator = NewGenerator(String_get_Length(self->m_Text));
    return self->m_TextGenerator;
}

VuruzEngine_TextGenerator* Text_get_layoutTextGenerator(VuruzEngine_UI_Text* self)
{
    if (self->m_LayoutTextGenerator == nullptr)
        self->m_LayoutTextGenerator = NewGenerator(0);
    return self->m_LayoutTextGenerator;
}

VuruzEngine_Texture* Text_get_mainTexture(VuruzEngine_UI_Text* self)
{
    VuruzEngine_Font* font = Text_get_font(self);
    if (UIExists(font))
    {
        auto* material = reinterpret_cast<VuruzEngine_Material*>(Font_get_material(font));
        if (UIExists(material))
        {
            VuruzEngine_Texture* texture = Material_get_mainTexture(material);
            if (UIExists(texture))
                return texture;
        }
    }
    VuruzEngine_Material* own = AsGraphic(self)->m_Material;
    if (UIExists(own))
        return Material_get_mainTexture(own);
    return Graphic_get_mainTexture(AsGraphic(self));
}

VuruzEngine_Font* Text_get_font(VuruzEngine_UI_Text* self)
{
    return self->m_FontData->m_Font;
}

void Text_set_font(VuruzEngine_UI_Text* self, VuruzEngine_Font* value)
{
    if (UISameObject(self->m_FontData->m_Font, value))
        return;
    FontUpdateTracker_UntrackText(self);
    self->m_FontData->m_Font = value;
    FontUpdateTracker_TrackText(self);
    SetAllDirty(self);
}

void Text_AssignDefaultFont(VuruzEngine_UI_Text* self)
{
    VuruzEngine_Object* found = Resources_GetBuiltinResource(
        scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Font)), scripting_string_new("Arial.ttf"));
    Text_set_font(self, reinterpret_cast<VuruzEngine_Font*>(
                            EngineObject_CastTo(reinterpret_cast<ScriptingObject*>(found), VO2ROD_CLASS(VuruzEngine_Font))));
}

ScriptingString* Text_get_text(VuruzEngine_UI_Text* self)
{
    return self->m_Text;
}

void Text_set_text(VuruzEngine_UI_Text* self, ScriptingString* value)
{
    if (String_IsNullOrEmpty(value))
    {
        if (String_IsNullOrEmpty(self->m_Text))
            return;
        self->m_Text = StringEmpty();
        SetVerticesDirty(self);
        return;
    }
    if (StringEquals(self->m_Text, value))
        return;
    self->m_Text = value;
    SetVerticesDirty(self);
    SetLayoutDirty(self);
}

#define VUZ_TEXT_SETTER(Name, member, Type, TypeName, affectsLayout)                                                   \
    void Text_set_##Name(VuruzEngine_UI_Text* self, Type value)                                                        \
    {                                                                                                                  \
        SetSetting(self, self->m_FontData->member, value, affectsLayout);                                              \
    }
VUZ_TEXT_SETTINGS(VUZ_TEXT_SETTER)
#undef VUZ_TEXT_SETTER

float Text_get_pixelsPerUnit(VuruzEngine_UI_Text* self)
{
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(AsGraphic(self));
    if (!UIExists(canvas))
        return 1.0f;
    VuruzEngine_Font* font = Text_get_font(self);
    if (!UIExists(font) || Font_get_dynamic(font))
        return Canvas_get_scaleFactor(canvas);
    const int32_t asked = self->m_FontData->m_FontSize;
    const int32_t own = Font_get_fontSize(font);
    if (asked <= 0 || own <= 0)
        return 1.0f;
    return float(own) / float(asked);
}

VuruzEngine_TextGenerationSettings Text_GetGenerationSettings(VuruzEngine_UI_Text* self, VuruzEngine_Vector2 extents)
{
    const VuruzEngine_UI_FontData& data = *self->m_FontData;
    VuruzEngine_TextGenerationSettings settings{};
    settings.generationExtents = extents;
    VuruzEngine_Font* font = data.m_Font;
    if (UIExists(font) && Font_get_dynamic(font))
    {
        settings.fontSize = data.m_FontSize;
        settings.resizeTextMinSize = data.m_MinSize;
        settings.resizeTextMaxSize = data.m_MaxSize;
    }
    settings.textAnchor = data.m_Alignment;
    settings.alignByGeometry = data.m_AlignByGeometry;
    settings.scaleFactor = Text_get_pixelsPerUnit(self);
    settings.color =
        UI_VIRTUAL(VuruzEngine_Color (*)(Text*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "get_color", 0)(self);
    settings.font = font;
    settings.pivot = RectTransform_get_pivot(Graphic_get_rectTransform(AsGraphic(self)));
    settings.richText = data.m_RichText;
    settings.lineSpacing = data.m_LineSpacing;
    settings.fontStyle = data.m_FontStyle;
    settings.resizeTextForBestFit = data.m_BestFit;
    settings.updateBounds = false;
    settings.horizontalOverflow = data.m_HorizontalOverflow;
    settings.verticalOverflow = data.m_VerticalOverflow;
    settings.generateOutOfBounds = false;
    return settings;
}

VuruzEngine_Vector2 Text_GetTextAnchorPivot(int32_t anchor)
{
    if (anchor < 0 || anchor > 8)
        return Vector2{0.0f, 0.0f};
    const float x = float(anchor % 3) * 0.5f;
    const float y = 1.0f - float(anchor / 3) * 0.5f;
    return Vector2{x, y};
}

void Text_OnPopulateMesh(VuruzEngine_UI_Text* self, VuruzEngine_UI_VertexHelper* toFill)
{
    if (!HasFont(self))
        return;
    self->m_DisableFontTextureRebuiltCallback = true;
    const VuruzEngine_Rect rect = RectTransform_get_rect(Graphic_get_rectTransform(AsGraphic(self)));
    const VuruzEngine_TextGenerationSettings settings =
        Text_GetGenerationSettings(self, Vector2{rect.width, rect.height});
    VuruzEngine_TextGenerator* generator = Text_get_textGenerator(self);
    TextGenerator_PopulateWithErrors(generator, ShownText(self), settings,
                                     reinterpret_cast<ScriptingObject*>(UIGameObjectOf(self)));
    ManagedList<UIVertex>* verts = TextGenerator_get_verts(generator);
    const float unitsPerPixel = 1.0f / Text_get_pixelsPerUnit(self);
    // The generator always ends with four vertices that are not drawn.
    const int32_t count = List_get_Count(verts) - 4;
    if (count <= 0)
    {
        VertexHelper_Clear(toFill);
        self->m_DisableFontTextureRebuiltCallback = false;
        return;
    }
    const UIVertex* generated = vo2rod_collections::Elements<UIVertex>(verts->_items);
    const Vector2 first{generated[0].position.x * unitsPerPixel, generated[0].position.y * unitsPerPixel};
    const Vector2 adjusted = Graphic_PixelAdjustPoint(AsGraphic(self), first);
    const Vector2 offset{adjusted.x - first.x, adjusted.y - first.y};
    const bool moves = offset.x != 0.0f || offset.y != 0.0f;
    UIVertex* quad = vo2rod_collections::Elements<UIVertex>(self->m_TempVerts);
    VertexHelper_Clear(toFill);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t corner = i & 3;
        UIVertex& v = quad[corner];
        v = generated[i];
        v.position.x *= unitsPerPixel;
        v.position.y *= unitsPerPixel;
        v.position.z *= unitsPerPixel;
        if (moves)
        {
            v.position.x += offset.x;
            v.position.y += offset.y;
        }
        if (corner == 3)
            VertexHelper_AddQuad(toFill, self->m_TempVerts);
    }
    self->m_DisableFontTextureRebuiltCallback = false;
}

void Text_UpdateGeometry(VuruzEngine_UI_Text* self)
{
    if (HasFont(self))
        Graphic_UpdateGeometry(AsGraphic(self));
}

void Text_FontTextureChanged(VuruzEngine_UI_Text* self)
{
    if (UIBehaviour_IsDestroyed(&AsGraphic(self)->base) || self->m_DisableFontTextureRebuiltCallback)
        return;
    TextGenerator_Invalidate(Text_get_textGenerator(self));
    if (!UIBehaviour_CallIsActive(self))
        return;
    if (CanvasUpdateRegistry_IsRebuildingGraphics() || CanvasUpdateRegistry_IsRebuildingLayout())
        UpdateGeometry(self);
    else
        SetAllDirty(self);
}

float Text_get_preferredWidth(VuruzEngine_UI_Text* self)
{
    return PreferredSize(self, Vector2{0.0f, 0.0f}, &TextGenerator_GetPreferredWidth);
}

float Text_get_preferredHeight(VuruzEngine_UI_Text* self)
{
    const float width = Graphic_GetPixelAdjustedRect(AsGraphic(self)).width;
    return PreferredSize(self, Vector2{width, 0.0f}, &TextGenerator_GetPreferredHeight);
}

void Text_OnEnable(VuruzEngine_UI_Text* self)
{
    MaskableGraphic_OnEnable(&self->base);
    TextGenerator_Invalidate(Text_get_textGenerator(self));
    FontUpdateTracker_TrackText(self);
}

void Text_OnDisable(VuruzEngine_UI_Text* self)
{
    FontUpdateTracker_UntrackText(self);
    MaskableGraphic_OnDisable(&self->base);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Text, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Text",
                   VO2ROD_DEF(VuruzEngine_UI_MaskableGraphic), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutElement");
    const uint32_t stored = kFieldAttrPrivate;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_FontData, "VuruzEngine.UI.FontData", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Text, "System.String", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_TextGenerator, "VuruzEngine.TextGenerator", hidden);
    VO2ROD_FIELD(m_LayoutTextGenerator, "VuruzEngine.TextGenerator", hidden);
    VO2ROD_FIELD(m_DisableFontTextureRebuiltCallback, "System.Boolean", hidden);
    VO2ROD_FIELD(m_TempVerts, "VuruzEngine.UIVertex[]", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Text_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_textGenerator", Text_get_textGenerator, "VuruzEngine.TextGenerator", "", prop);
    VO2ROD_METHOD("get_layoutTextGenerator", Text_get_layoutTextGenerator, "VuruzEngine.TextGenerator", "",
                  prop);
    VO2ROD_METHOD("get_mainTexture", Text_get_mainTexture, "VuruzEngine.Texture", "", virtProp);
    VO2ROD_METHOD("FontTextureChanged", Text_FontTextureChanged, "System.Void", "", pub);
    VO2ROD_METHOD("get_font", Text_get_font, "VuruzEngine.Font", "", prop);
    VO2ROD_METHOD("set_font", Text_set_font, "System.Void", "VuruzEngine.Font", prop);
    VO2ROD_METHOD("get_text", Text_get_text, "System.String", "", virtProp);
    VO2ROD_METHOD("set_text", Text_set_text, "System.Void", "System.String", virtProp);
#define VUZ_TEXT_ACCESSORS(Name, member, Type, TypeName, affectsLayout)                                                \
    VO2ROD_METHOD("get_" #Name, Text_get_##Name, TypeName, "", prop);                                                  \
    VO2ROD_METHOD("set_" #Name, Text_set_##Name, "System.Void", TypeName, prop);
    VUZ_TEXT_SETTINGS(VUZ_TEXT_ACCESSORS)
#undef VUZ_TEXT_ACCESSORS
    VO2ROD_METHOD("get_pixelsPerUnit", Text_get_pixelsPerUnit, "System.Single", "", prop);
    VO2ROD_METHOD("GetGenerationSettings", Text_GetGenerationSettings, "VuruzEngine.TextGenerationSettings",
                  "VuruzEngine.Vector2", pub);
    VO2ROD_METHOD("GetTextAnchorPivot", Text_GetTextAnchorPivot, "VuruzEngine.Vector2", "System.Int32",
                  pub | kMethodAttrStatic);
    VO2ROD_METHOD("AssignDefaultFont", Text_AssignDefaultFont, "System.Void", "", pub);
    VO2ROD_METHOD("OnEnable", Text_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Text_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("UpdateGeometry", Text_UpdateGeometry, "System.Void", "", message);
    VO2ROD_METHOD("OnPopulateMesh", Text_OnPopulateMesh, "System.Void", "VuruzEngine.UI.VertexHelper", message);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("get_minWidth", Zero, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredWidth", Text_get_preferredWidth, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleWidth", NoFlexibleSize, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_minHeight", Zero, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredHeight", Text_get_preferredHeight, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleHeight", NoFlexibleSize, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_layoutPriority", LayoutPriority, "System.Int32", "", virtProp);
VO2ROD_CLASS_END()

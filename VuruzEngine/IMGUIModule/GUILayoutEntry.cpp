#include "VuruzEngine/IMGUIModule/GUILayoutEntry.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/IMGUIModule/GUILayoutGroup.h"
#include "VuruzEngine/IMGUIModule/GUILayoutOption.h"
#include "VuruzEngine/IMGUIModule/GUIScrollGroup.h"
#include "VuruzEngine/IMGUIModule/GUIWrappedTextEntry.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
typedef GUILayoutEntryObject Entry;

enum EntryKind
{
    kPlainEntry,
    kGroupEntry,
    kScrollGroupEntry,
    kWrappedTextEntry,
};

EntryKind KindOf(Entry* entry)
{
    ScriptingClass* klass = scripting_object_get_class(&entry->header);
    if (klass == VO2ROD_CLASS(VuruzEngine_GUILayoutEntry))
        return kPlainEntry;
    if (klass == VO2ROD_CLASS(VuruzEngine_GUILayoutGroup))
        return kGroupEntry;
    if (klass == VO2ROD_CLASS(VuruzEngine_GUIScrollGroup) ||
        scripting_class_has_parent(klass, VO2ROD_CLASS(VuruzEngine_GUIScrollGroup)))
        return kScrollGroupEntry;
    if (scripting_class_has_parent(klass, VO2ROD_CLASS(VuruzEngine_GUILayoutGroup)))
        return kGroupEntry;
    if (klass == VO2ROD_CLASS(VuruzEngine_GUIWrappedTextEntry) ||
        scripting_class_has_parent(klass, VO2ROD_CLASS(VuruzEngine_GUIWrappedTextEntry)))
        return kWrappedTextEntry;
    return kPlainEntry;
}

bool IsGroup(EntryKind kind)
{
    return kind == kGroupEntry || kind == kScrollGroupEntry;
}

GUILayoutGroupObject* AsGroup(Entry* entry)
{
    return reinterpret_cast<GUILayoutGroupObject*>(entry);
}

VuruzEngine_RectOffset* Margin(Entry* entry)
{
    return GUIStyle_GetMargin(entry->m_Style);
}

void InitFields(Entry* self, float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    self->rect = VuruzEngine_Rect{0.0f, 0.0f, 0.0f, 0.0f};
    self->consideredForMargin = true;
    self->m_Style = GUIStyle_get_none();
    self->minWidth = minWidth;
    self->maxWidth = maxWidth;
    self->minHeight = minHeight;
    self->maxHeight = maxHeight;
}

void Ctor(Entry* self, float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyleObject* style)
{
    GUILayoutEntry_Init(self, minWidth, maxWidth, minHeight, maxHeight, style);
}
} // namespace

VuruzEngine_Rect GUILayoutEntry_kDummyRect()
{
    return VuruzEngine_Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

void GUILayoutEntry_Init(GUILayoutEntryObject* self, float minWidth, float maxWidth, float minHeight, float maxHeight,
                         GUIStyleObject* style)
{
    InitFields(self, minWidth, maxWidth, minHeight, maxHeight);
    GUILayoutEntry_SetStyle(self, style != nullptr ? style : GUIStyle_get_none());
}

GUILayoutEntryObject* GUILayoutEntry_New(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                         GUIStyleObject* style, ScriptingArray* options)
{
    Entry* entry = vo2rod_collections::NewObject<Entry>(VO2ROD_CLASS(VuruzEngine_GUILayoutEntry));
    // This form takes the style as given: a null one fails when its settings are read.
    InitFields(entry, minWidth, maxWidth, minHeight, maxHeight);
    GUILayoutEntry_SetStyle(entry, style);
    GUILayoutEntry_ApplyLayoutOptions(entry, options);
    return entry;
}

void GUILayoutEntry_SetStyle(GUILayoutEntryObject* self, GUIStyleObject* style)
{
    self->m_Style = style;
    GUILayoutEntry_ApplyStyle(self, style);
}

int32_t GUILayoutEntry_MarginLeft(GUILayoutEntryObject* self)
{
    if (IsGroup(KindOf(self)))
        return AsGroup(self)->m_MarginLeft;
    return RectOffset_get_left(Margin(self));
}

int32_t GUILayoutEntry_MarginRight(GUILayoutEntryObject* self)
{
    if (IsGroup(KindOf(self)))
        return AsGroup(self)->m_MarginRight;
    return RectOffset_get_right(Margin(self));
}

int32_t GUILayoutEntry_MarginTop(GUILayoutEntryObject* self)
{
    if (IsGroup(KindOf(self)))
        return AsGroup(self)->m_MarginTop;
    return RectOffset_get_top(Margin(self));
}

int32_t GUILayoutEntry_MarginBottom(GUILayoutEntryObject* self)
{
    if (IsGroup(KindOf(self)))
        return AsGroup(self)->m_MarginBottom;
    return RectOffset_get_bottom(Margin(self));
}

void GUILayoutEntry_MeasureWidth(GUILayoutEntryObject* self)
{
    switch (KindOf(self))
    {
        case kGroupEntry: GUILayoutGroup_MeasureWidth(AsGroup(self)); break;
        case kScrollGroupEntry: GUIScrollGroup_MeasureWidth(reinterpret_cast<GUIScrollGroupObject*>(self)); break;
        case kWrappedTextEntry: GUIWrappedTextEntry_MeasureWidth(reinterpret_cast<GUIWrappedTextEntryObject*>(self)); break;
        default: break;
    }
}

void GUILayoutEntry_MeasureHeight(GUILayoutEntryObject* self)
{
    switch (KindOf(self))
    {
        case kGroupEntry: GUILayoutGroup_MeasureHeight(AsGroup(self)); break;
        case kScrollGroupEntry: GUIScrollGroup_MeasureHeight(reinterpret_cast<GUIScrollGroupObject*>(self)); break;
        case kWrappedTextEntry: GUIWrappedTextEntry_MeasureHeight(reinterpret_cast<GUIWrappedTextEntryObject*>(self)); break;
        default: break;
    }
}

void GUILayoutEntry_PlaceHorizontally(GUILayoutEntryObject* self, float x, float width)
{
    switch (KindOf(self))
    {
        case kGroupEntry: GUILayoutGroup_PlaceHorizontally(AsGroup(self), x, width); break;
        case kScrollGroupEntry:
            GUIScrollGroup_PlaceHorizontally(reinterpret_cast<GUIScrollGroupObject*>(self), x, width);
            break;
        default:
            self->rect.x = x;
            self->rect.width = width;
            break;
    }
}

void GUILayoutEntry_PlaceVertically(GUILayoutEntryObject* self, float y, float height)
{
    switch (KindOf(self))
    {
        case kGroupEntry: GUILayoutGroup_PlaceVertically(AsGroup(self), y, height); break;
        case kScrollGroupEntry:
            GUIScrollGroup_PlaceVertically(reinterpret_cast<GUIScrollGroupObject*>(self), y, height);
            break;
        default:
            self->rect.y = y;
            self->rect.height = height;
            break;
    }
}

void GUILayoutEntry_ApplyStyle(GUILayoutEntryObject* self, GUIStyleObject* style)
{
    if (IsGroup(KindOf(self)))
        GUILayoutGroup_ApplyStyle(AsGroup(self), style);
    else
        GUILayoutEntry_BaseApplyStyle(self, style);
}

void GUILayoutEntry_ApplyLayoutOptions(GUILayoutEntryObject* self, ScriptingArray* options)
{
    if (IsGroup(KindOf(self)))
        GUILayoutGroup_ApplyLayoutOptions(AsGroup(self), options);
    else
        GUILayoutEntry_BaseApplyLayoutOptions(self, options);
}

void GUILayoutEntry_BaseApplyStyle(GUILayoutEntryObject* self, GUIStyleObject* style)
{
    self->stretchWidth = GUIStyle_get_fixedWidth(style) == 0.0f && GUIStyle_get_stretchWidth(style) ? 1 : 0;
    self->stretchHeight = GUIStyle_get_fixedHeight(style) == 0.0f && GUIStyle_get_stretchHeight(style) ? 1 : 0;
    self->m_Style = style;
}

void GUILayoutEntry_BaseApplyLayoutOptions(GUILayoutEntryObject* self, ScriptingArray* options)
{
    if (options == nullptr)
        return;
    const int32_t count = GUILayoutOption_Count(options);
    for (int32_t i = 0; i < count; ++i)
    {
        VuruzEngine_GUILayoutOption* option = GUILayoutOption_At(options, i);
        switch (option->type)
        {
            case kLayoutFixedWidth:
                self->minWidth = self->maxWidth = GUILayoutOption_FloatValue(option);
                self->stretchWidth = 0;
                break;
            case kLayoutFixedHeight:
                self->minHeight = self->maxHeight = GUILayoutOption_FloatValue(option);
                self->stretchHeight = 0;
                break;
            case kLayoutMinWidth:
                self->minWidth = GUILayoutOption_FloatValue(option);
                if (self->maxWidth < self->minWidth)
                    self->maxWidth = self->minWidth;
                break;
            case kLayoutMaxWidth:
                self->maxWidth = GUILayoutOption_FloatValue(option);
                if (self->minWidth > self->maxWidth)
                    self->minWidth = self->maxWidth;
                self->stretchWidth = 0;
                break;
            case kLayoutMinHeight:
                self->minHeight = GUILayoutOption_FloatValue(option);
                if (self->maxHeight < self->minHeight)
                    self->maxHeight = self->minHeight;
                break;
            case kLayoutMaxHeight:
                self->maxHeight = GUILayoutOption_FloatValue(option);
                if (self->minHeight > self->maxHeight)
                    self->minHeight = self->maxHeight;
                self->stretchHeight = 0;
                break;
            case kLayoutStretchWidth: self->stretchWidth = GUILayoutOption_IntValue(option); break;
            case kLayoutStretchHeight: self->stretchHeight = GUILayoutOption_IntValue(option); break;
            default: break;
        }
    }
    if (self->maxWidth != 0.0f && self->maxWidth < self->minWidth)
        self->maxWidth = self->minWidth;
    if (self->maxHeight != 0.0f && self->maxHeight < self->minHeight)
        self->maxHeight = self->minHeight;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUILayoutEntry, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUILayoutEntry",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    VO2ROD_FIELD(minWidth, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(maxWidth, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(minHeight, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(maxHeight, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(rect, "VuruzEngine.Rect", kFieldAttrPublic);
    VO2ROD_FIELD(stretchWidth, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(stretchHeight, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(consideredForMargin, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(m_Style, "VuruzEngine.GUIStyle", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "System.Single,System.Single,System.Single,System.Single,VuruzEngine.GUIStyle",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

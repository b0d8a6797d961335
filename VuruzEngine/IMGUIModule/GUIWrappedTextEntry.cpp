/*
 * Builds and measures a layout entry for wrapped text, whose height can be known only once its
 * width is. The layout pass runs MeasureWidth, places the entry by width, then runs MeasureHeight,
 * which reads the placed width from the entry's rect. A size of zero means "not set yet"
 * throughout, so sizes fixed by layout options are kept and the rest come from the style.
 */
#include "VuruzEngine/IMGUIModule/GUIWrappedTextEntry.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

GUIWrappedTextEntryObject* GUIWrappedTextEntry_New(GUIStyleObject* style, VuruzEngine_GUIContent* content,
                                                   ScriptingArray* options)
{
    GUIWrappedTextEntryObject* entry =
        vo2rod_collections::NewObject<GUIWrappedTextEntryObject>(VO2ROD_CLASS(VuruzEngine_GUIWrappedTextEntry));
    // The entry starts with zero sizes, so after ApplyLayoutOptions a nonzero height can only have
    // come from the options.
    GUILayoutEntry_Init(&entry->base, 0.0f, 0.0f, 0.0f, 0.0f, style);
    entry->m_Content = GUIContent_NewCopy(content);
    GUILayoutEntry_ApplyLayoutOptions(&entry->base, options);
    // Kept apart from the entry's own heights because MeasureHeight overwrites those; without the
    // copy, a measured height would pass for a forced one next time.
    entry->m_ForcedMinHeight = entry->base.minHeight;
    entry->m_ForcedMaxHeight = entry->base.maxHeight;
    return entry;
}

void GUIWrappedTextEntry_MeasureWidth(GUIWrappedTextEntryObject* self)
{
    GUILayoutEntryObject& own = self->base;
    if (own.minWidth != 0.0f && own.maxWidth != 0.0f)
        return;
    float minWidth = 0.0f, maxWidth = 0.0f;
    GUIStyle_CalcMinMaxWidth(own.m_Style, self->m_Content, &minWidth, &maxWidth);
    // Rounded up so the text still fits: 41.2 becomes 42.
    if (own.minWidth == 0.0f)
        own.minWidth = std::ceil(minWidth);
    if (own.maxWidth == 0.0f)
        own.maxWidth = std::ceil(maxWidth);
}

void GUIWrappedTextEntry_MeasureHeight(GUIWrappedTextEntryObject* self)
{
    if (self->m_ForcedMinHeight != 0.0f && self->m_ForcedMaxHeight != 0.0f)
        return;
    GUILayoutEntryObject& own = self->base;
    const float height = GUIStyle_CalcHeight(own.m_Style, self->m_Content, own.rect.width);
    // With a forced minimum of 30 and a measured height of 48, the entry ranges from 30 to 48.
    own.minHeight = self->m_ForcedMinHeight != 0.0f ? self->m_ForcedMinHeight : height;
    own.maxHeight = self->m_ForcedMaxHeight != 0.0f ? self->m_ForcedMaxHeight : height;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIWrappedTextEntry, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIWrappedTextEntry",
                   VO2ROD_DEF(VuruzEngine_GUILayoutEntry), kTypeAttrNotPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Content, "VuruzEngine.GUIContent", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ForcedMinHeight, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ForcedMaxHeight, "System.Single", kFieldAttrPrivate);
VO2ROD_CLASS_END()

#include "VuruzEngine/IMGUIModule/GUIScrollGroup.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
typedef GUIScrollGroupObject Scroll;

// How much a view shrinks its parent's minimum when the caller fixed none.
constexpr float kMinimumScrollSize = 32.0f;

GUILayoutEntryObject& Own(Scroll* self)
{
    return self->base.base;
}

float VerticalBarWidth(Scroll* self)
{
    return GUIStyle_get_fixedWidth(self->verticalScrollbar) +
           static_cast<float>(RectOffset_get_left(GUIStyle_GetMargin(self->verticalScrollbar)));
}

float HorizontalBarHeight(Scroll* self)
{
    return GUIStyle_get_fixedHeight(self->horizontalScrollbar) +
           static_cast<float>(RectOffset_get_top(GUIStyle_GetMargin(self->horizontalScrollbar)));
}

void Ctor(Scroll* self)
{
    GUILayoutGroup_Init(&self->base);
    self->allowHorizontalScroll = true;
    self->allowVerticalScroll = true;
}
} // namespace

void GUIScrollGroup_MeasureWidth(GUIScrollGroupObject* self)
{
    GUILayoutEntryObject& own = Own(self);
    const float minWidth = own.minWidth, maxWidth = own.maxWidth;
    if (self->allowHorizontalScroll)
    {
        own.minWidth = 0.0f;
        own.maxWidth = 0.0f;
    }
    GUILayoutGroup_MeasureWidth(&self->base);
    self->calcMinWidth = own.minWidth;
    self->calcMaxWidth = own.maxWidth;
    if (self->allowHorizontalScroll)
    {
        if (minWidth != 0.0f)
            own.minWidth = minWidth;
        else if (own.minWidth > kMinimumScrollSize)
            own.minWidth = kMinimumScrollSize;
        if (maxWidth != 0.0f)
        {
            own.maxWidth = maxWidth;
            own.stretchWidth = 0;
        }
    }
}

void GUIScrollGroup_PlaceHorizontally(GUIScrollGroupObject* self, float x, float width)
{
    GUILayoutEntryObject& own = Own(self);
    float client = width;
    if (self->needsVerticalScrollbar)
        client -= VerticalBarWidth(self);
    if (self->allowHorizontalScroll && client < self->calcMinWidth)
    {
        self->needsHorizontalScrollbar = true;
        own.minWidth = self->calcMinWidth;
        own.maxWidth = self->calcMaxWidth;
        GUILayoutGroup_PlaceHorizontally(&self->base, x, self->calcMinWidth);
        own.rect.width = width;
        self->clientWidth = self->calcMinWidth;
        return;
    }
    self->needsHorizontalScrollbar = false;
    if (self->allowHorizontalScroll)
    {
        own.minWidth = self->calcMinWidth;
        own.maxWidth = self->calcMaxWidth;
    }
    GUILayoutGroup_PlaceHorizontally(&self->base, x, client);
    own.rect.width = width;
    self->clientWidth = client;
}

void GUIScrollGroup_MeasureHeight(GUIScrollGroupObject* self)
{
    GUILayoutEntryObject& own = Own(self);
    const float minHeight = own.minHeight, maxHeight = own.maxHeight;
    if (self->allowVerticalScroll)
    {
        own.minHeight = 0.0f;
        own.maxHeight = 0.0f;
    }
    GUILayoutGroup_MeasureHeight(&self->base);
    self->calcMinHeight = own.minHeight;
    self->calcMaxHeight = own.maxHeight;
    if (self->needsHorizontalScrollbar)
    {
        const float bar = HorizontalBarHeight(self);
        own.minHeight += bar;
        own.maxHeight += bar;
    }
    if (self->allowVerticalScroll)
    {
        if (minHeight != 0.0f)
            own.minHeight = minHeight;
        else if (own.minHeight > kMinimumScrollSize)
            own.minHeight = kMinimumScrollSize;
        if (maxHeight != 0.0f)
        {
            own.maxHeight = maxHeight;
            own.stretchHeight = 0;
        }
    }
}

void GUIScrollGroup_PlaceVertically(GUIScrollGroupObject* self, float y, float height)
{
    GUILayoutEntryObject& own = Own(self);
    float client = height;
    if (self->needsHorizontalScrollbar)
        client -= HorizontalBarHeight(self);
    if (self->allowVerticalScroll && client < self->calcMinHeight)
    {
        if (!self->needsHorizontalScrollbar && !self->needsVerticalScrollbar)
        {
            // The vertical bar takes width, which may call for the horizontal one too.
            self->clientWidth = own.rect.width - VerticalBarWidth(self);
            if (self->clientWidth < self->calcMinWidth)
                self->clientWidth = self->calcMinWidth;
            const float width = own.rect.width;
            GUIScrollGroup_PlaceHorizontally(self, own.rect.x, self->clientWidth);
            GUIScrollGroup_MeasureHeight(self);
            own.rect.width = width;
        }
        const float minHeight = own.minHeight, maxHeight = own.maxHeight;
        own.minHeight = self->calcMinHeight;
        own.maxHeight = self->calcMaxHeight;
        GUILayoutGroup_PlaceVertically(&self->base, y, self->calcMinHeight);
        own.minHeight = minHeight;
        own.maxHeight = maxHeight;
        own.rect.height = height;
        self->clientHeight = self->calcMinHeight;
        return;
    }
    if (self->allowVerticalScroll)
    {
        own.minHeight = self->calcMinHeight;
        own.maxHeight = self->calcMaxHeight;
    }
    GUILayoutGroup_PlaceVertically(&self->base, y, client);
    own.rect.height = height;
    self->clientHeight = client;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIScrollGroup, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIScrollGroup",
                   VO2ROD_DEF(VuruzEngine_GUILayoutGroup), kTypeAttrNotPublic)
    VO2ROD_FIELD(calcMinWidth, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(calcMaxWidth, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(calcMinHeight, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(calcMaxHeight, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(clientWidth, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(clientHeight, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(allowHorizontalScroll, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(allowVerticalScroll, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(needsHorizontalScrollbar, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(needsVerticalScrollbar, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(horizontalScrollbar, "VuruzEngine.GUIStyle", kFieldAttrPublic);
    VO2ROD_FIELD(verticalScrollbar, "VuruzEngine.GUIStyle", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

/*
 * Fits the view rect and scrollbars of a scroll view around its content and shows or hides the
 * bars by need. ScrollRect_UpdateCachedData has to run first, because the layout passes rely on
 * its expand flags, bar rects and sizes. The horizontal pass then sizes the view, remeasuring
 * between steps, and the vertical pass places the bars and measures once more. The steps
 * communicate through m_ViewBounds and m_ContentBounds, which the overflow tests read without
 * refreshing them. The closing function registers these operations under their managed names.
 */
#include "UI/ScrollViews/ScrollRectLayout.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/LayoutRebuilder.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef VuruzEngine_Vector2 Vec2;
typedef VuruzEngine_RectTransform Rect;

ScriptingObject* TransformOf(const void* component)
{
    return Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(const_cast<void*>(component)));
}

// The class is checked before the cast because a plain Transform has no rectangle to read. The
// exact match is tried first, then the subclass test.
Rect* RectOrNull(VuruzEngine_UI_Scrollbar* scrollbar)
{
    if (!UIExists(scrollbar))
        return nullptr;
    ScriptingObject* transform = TransformOf(scrollbar);
    ScriptingClassPtr klass = scripting_object_get_class(transform);
    ScriptingClassPtr rect = VO2ROD_CLASS(VuruzEngine_RectTransform);
    return klass == rect || scripting_class_is_subclass_of(klass, rect) ? reinterpret_cast<Rect*>(transform) : nullptr;
}

// Only the direct parent counts; a rect nested one level deeper gives false.
bool ParentIs(Rect* rect, ScriptingObject* parent)
{
    return UISameObject(Transform_get_parent(reinterpret_cast<VuruzEngine_Transform*>(rect)), parent);
}

float SizeOf(Rect* rect, int32_t axis)
{
    const VuruzEngine_Rect r = RectTransform_get_rect(rect);
    return axis == 0 ? r.width : r.height;
}

float AxisSize(const VuruzEngine_Bounds& box, int32_t axis)
{
    // Bounds hold half sizes, so an extent of 150 is a size of 300.
    return (axis == 0 ? box.m_Extent.x : box.m_Extent.y) * 2.0f;
}

bool ScrollingNeeded(UIScrollRect* self, int32_t axis)
{
    // Outside play mode both axes count as overflowing, so auto-hide bars and their insets stay
    // visible whatever the content size.
    if (!Application_get_isPlaying())
        return true;
    // The 0.01 margin keeps rounding noise from switching a bar on: in a view of 300, content of
    // 300.005 fits and content of 300.02 overflows.
    return AxisSize(self->m_ContentBounds, axis) > AxisSize(self->m_ViewBounds, axis) + 0.01f;
}

void UpdateOneScrollbarVisibility(bool needed, bool axisEnabled, int32_t visibility, VuruzEngine_UI_Scrollbar* scrollbar)
{
    if (!UIExists(scrollbar))
        return;
    // Any mode other than permanent follows the overflow test and ignores the axis flag.
    const bool wanted = visibility == kScrollbarPermanent ? axisEnabled : needed;
    VuruzEngine_GameObject* gameObject = UIGameObjectOf(scrollbar);
    // Compares the object's own flag, not its state in the hierarchy, so an inactive parent does
    // not cause a repeated SetActive call.
    if (GameObject_get_activeSelf(gameObject) != wanted)
        GameObject_SetActive(gameObject, wanted);
}

// View bounds from the view rect's own rectangle, content bounds as the content's corners give them.
void RecomputeBounds(UIScrollRect* self)
{
    const VuruzEngine_Rect view = RectTransform_get_rect(ScrollRect_get_viewRect(self));
    // A rectangle's x and y are its lower corner, so half the size is added to reach the centre: x
    // -50 with width 200 gives centre 50 and extent 100.
    self->m_ViewBounds = VuruzEngine_Bounds{{view.x + view.width * 0.5f, view.y + view.height * 0.5f, 0.0f},
                                            {view.width * 0.5f, view.height * 0.5f, 0.0f}};
    self->m_ContentBounds = ScrollRect_GetBounds(self);
}

void RebuildContent(UIScrollRect* self)
{
    // The rebuild has to finish before returning, because the callers measure the content right
    // afterwards.
    LayoutRebuilder_ForceRebuildLayoutImmediate(self->m_Content);
}

float InsetOf(float barSize, float spacing)
{
    // Negative because the view's anchors span the whole parent, where sizeDelta is added to the
    // parent's size: thickness 20 and spacing -3 give -17, so a parent of 200 leaves 183.
    return -(barSize + spacing);
}

// Nothing to compute beforehand, as the sizes reported to layout are constants.
void Nothing(UIScrollRect*) {}

// The scroll view never asks a parent layout for a size.
float NoSize(UIScrollRect*)
{
    return -1.0f;
}

int32_t NoPriority(UIScrollRect*)
{
    return -1;
}
} // namespace

void ScrollRect_UpdateCachedData(UIScrollRect* self)
{
    ScriptingObject* own = TransformOf(self);
    self->m_HorizontalScrollbarRect = RectOrNull(self->m_HorizontalScrollbar);
    self->m_VerticalScrollbarRect = RectOrNull(self->m_VerticalScrollbar);
    // False also when the view rect is the scroll view's own rect, which is not its own child.
    // Insets are relative to the parent, so view and bars need the same one for their edges to
    // meet.
    const bool viewIsChild = ParentIs(ScrollRect_get_viewRect(self), own);
    // A missing bar passes the test, so a view with a single bar can still expand.
    const bool hIsChild = self->m_HorizontalScrollbarRect == nullptr || ParentIs(self->m_HorizontalScrollbarRect, own);
    const bool vIsChild = self->m_VerticalScrollbarRect == nullptr || ParentIs(self->m_VerticalScrollbarRect, own);
    const bool all = viewIsChild && hIsChild && vIsChild;
    // Both flags share the parent test: one bar placed elsewhere turns expansion off for both
    // axes.
    self->m_HSliderExpand = all && self->m_HorizontalScrollbarRect != nullptr &&
                            self->m_HorizontalScrollbarVisibility == kScrollbarAutoHideAndExpandViewport;
    self->m_VSliderExpand = all && self->m_VerticalScrollbarRect != nullptr &&
                            self->m_VerticalScrollbarVisibility == kScrollbarAutoHideAndExpandViewport;
    // Thickness runs across the bar: height (axis 1) for the horizontal one, width (axis 0) for
    // the vertical one.
    self->m_HSliderHeight =
        self->m_HorizontalScrollbarRect != nullptr ? SizeOf(self->m_HorizontalScrollbarRect, 1) : 0.0f;
    self->m_VSliderWidth = self->m_VerticalScrollbarRect != nullptr ? SizeOf(self->m_VerticalScrollbarRect, 0) : 0.0f;
}

bool ScrollRect_hScrollingNeeded(UIScrollRect* self)
{
    return ScrollingNeeded(self, 0);
}

bool ScrollRect_vScrollingNeeded(UIScrollRect* self)
{
    return ScrollingNeeded(self, 1);
}

void ScrollRect_UpdateScrollbarVisibility(UIScrollRect* self)
{
    // Both tests use the stored bounds, so these must be up to date before the call.
    UpdateOneScrollbarVisibility(ScrollRect_vScrollingNeeded(self), self->m_Vertical,
                                 self->m_VerticalScrollbarVisibility, self->m_VerticalScrollbar);
    UpdateOneScrollbarVisibility(ScrollRect_hScrollingNeeded(self), self->m_Horizontal,
                                 self->m_HorizontalScrollbarVisibility, self->m_HorizontalScrollbar);
}

void ScrollRect_SetLayoutHorizontal(UIScrollRect* self)
{
    Rect* view = ScrollRect_get_viewRect(self);
    // Starts from a view that fills its parent. An inset left from the previous pass would make
    // the view look too small and could keep a bar that is no longer needed. With neither flag
    // set, the view's size and the bounds are left alone.
    if (self->m_HSliderExpand || self->m_VSliderExpand)
    {
        RectTransform_set_anchorMin(view, Vec2{0.0f, 0.0f});
        RectTransform_set_anchorMax(view, Vec2{1.0f, 1.0f});
        RectTransform_set_sizeDelta(view, Vec2{0.0f, 0.0f});
        RectTransform_set_anchoredPosition(view, Vec2{0.0f, 0.0f});
        RebuildContent(self);
        RecomputeBounds(self);
    }
    if (self->m_VSliderExpand && ScrollRect_vScrollingNeeded(self))
    {
        RectTransform_set_sizeDelta(view, Vec2{InsetOf(self->m_VSliderWidth, self->m_VerticalScrollbarSpacing),
                                               RectTransform_get_sizeDelta(view).y});
        // A narrower view can reflow the content and make it taller, so it is rebuilt before
        // measuring.
        RebuildContent(self);
        RecomputeBounds(self);
    }
    // Tested after the vertical inset because that can cause the overflow: content 190 wide fits a
    // view of 200, but not one of 183.
    if (self->m_HSliderExpand && ScrollRect_hScrollingNeeded(self))
    {
        RectTransform_set_sizeDelta(view, Vec2{RectTransform_get_sizeDelta(view).x,
                                               InsetOf(self->m_HSliderHeight, self->m_HorizontalScrollbarSpacing)});
        // Lets the vertical test below see the reduced height.
        RecomputeBounds(self);
    }
    // Content that needs vertical scrolling only once the horizontal bar took its room.
    const Vec2 sizeDelta = RectTransform_get_sizeDelta(view);
    // An x of 0 means no vertical inset yet, and a negative y means the horizontal bar took
    // height. Example: content 95 high fits a view of 100, but not the 83 left by a 17-unit inset,
    // so the width is now inset too. The bounds are not refreshed here;
    // ScrollRect_SetLayoutVertical does that.
    if (self->m_VSliderExpand && ScrollRect_vScrollingNeeded(self) && sizeDelta.x == 0.0f && sizeDelta.y < 0.0f)
        RectTransform_set_sizeDelta(view,
                                    Vec2{InsetOf(self->m_VSliderWidth, self->m_VerticalScrollbarSpacing), sizeDelta.y});
}

void ScrollRect_SetLayoutVertical(UIScrollRect* self)
{
    // The bars are placed from the bounds the horizontal pass left; the measurement afterwards
    // serves later readers.
    ScrollRect_UpdateScrollbarLayout(self);
    RecomputeBounds(self);
}

void ScrollRect_UpdateScrollbarLayout(UIScrollRect* self)
{
    // Each bar ends where the other one begins, so the two never overlap.
    if (self->m_VSliderExpand && UIExists(self->m_HorizontalScrollbar))
    {
        Rect* bar = self->m_HorizontalScrollbarRect;
        // Only the x parts change here; the y parts are written back as read, so the bar keeps its
        // thickness and its edge.
        RectTransform_set_anchorMin(bar, Vec2{0.0f, RectTransform_get_anchorMin(bar).y});
        RectTransform_set_anchorMax(bar, Vec2{1.0f, RectTransform_get_anchorMax(bar).y});
        RectTransform_set_anchoredPosition(bar, Vec2{0.0f, RectTransform_get_anchoredPosition(bar).y});
        // Without vertical overflow the bar spans the full width. Otherwise it shortens by the
        // same amount as the view, and its pivot decides which end gives way: with pivot x at 0
        // the left end stays put.
        const float inset =
            ScrollRect_vScrollingNeeded(self) ? InsetOf(self->m_VSliderWidth, self->m_VerticalScrollbarSpacing) : 0.0f;
        RectTransform_set_sizeDelta(bar, Vec2{inset, RectTransform_get_sizeDelta(bar).y});
    }
    // The same with axes swapped: x parts are kept, and the height gives way to the horizontal
    // bar.
    if (self->m_HSliderExpand && UIExists(self->m_VerticalScrollbar))
    {
        Rect* bar = self->m_VerticalScrollbarRect;
        RectTransform_set_anchorMin(bar, Vec2{RectTransform_get_anchorMin(bar).x, 0.0f});
        RectTransform_set_anchorMax(bar, Vec2{RectTransform_get_anchorMax(bar).x, 1.0f});
        RectTransform_set_anchoredPosition(bar, Vec2{RectTransform_get_anchoredPosition(bar).x, 0.0f});
        const float inset = ScrollRect_hScrollingNeeded(self)
                                ? InsetOf(self->m_HSliderHeight, self->m_HorizontalScrollbarSpacing)
                                : 0.0f;
        RectTransform_set_sizeDelta(bar, Vec2{RectTransform_get_sizeDelta(bar).x, inset});
    }
}

void ScrollRect_DescribeLayoutMembers(ClassBuilder& builder)
{
    // Virtual with a new slot, so these methods do not override a base class method of the same
    // name.
    const uint32_t slot = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrNewSlot;
    // Property getters also carry the special-name flag, which marks them as accessors.
    const uint32_t size = slot | kMethodAttrSpecialName;
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Nothing, "System.Void", "", slot);
    VO2ROD_METHOD("CalculateLayoutInputVertical", Nothing, "System.Void", "", slot);
    VO2ROD_METHOD("get_minWidth", NoSize, "System.Single", "", size);
    VO2ROD_METHOD("get_preferredWidth", NoSize, "System.Single", "", size);
    VO2ROD_METHOD("get_flexibleWidth", NoSize, "System.Single", "", size);
    VO2ROD_METHOD("get_minHeight", NoSize, "System.Single", "", size);
    VO2ROD_METHOD("get_preferredHeight", NoSize, "System.Single", "", size);
    VO2ROD_METHOD("get_flexibleHeight", NoSize, "System.Single", "", size);
    VO2ROD_METHOD("get_layoutPriority", NoPriority, "System.Int32", "", size);
    VO2ROD_METHOD("SetLayoutHorizontal", ScrollRect_SetLayoutHorizontal, "System.Void", "", slot);
    VO2ROD_METHOD("SetLayoutVertical", ScrollRect_SetLayoutVertical, "System.Void", "", slot);
    // Registered as private, yet the layout code above calls the same functions directly, so a
    // change here affects both routes.
    VO2ROD_METHOD("get_hScrollingNeeded", ScrollRect_hScrollingNeeded, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_vScrollingNeeded", ScrollRect_vScrollingNeeded, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("UpdateCachedData", ScrollRect_UpdateCachedData, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateScrollbarVisibility", ScrollRect_UpdateScrollbarVisibility, "System.Void", "",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateScrollbarLayout", ScrollRect_UpdateScrollbarLayout, "System.Void", "", kMethodAttrPrivate);
}

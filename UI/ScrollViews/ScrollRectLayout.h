#pragma once
#include "UI/ScrollViews/ScrollRect.h"

// The scroll view's layout side: which scrollbars show, and in AutoHideAndExpandViewport the
// viewport that takes a hidden bar's room. It never asks a parent layout for a size.

// The pre-layout step: the scrollbars' rects and sizes, and whether each bar may expand the viewport
// (only when the viewport and the bars are direct children of the scroll view).
void ScrollRect_UpdateCachedData(UIScrollRect* self);
// Always true outside play, so that authored layouts show every bar.
bool ScrollRect_hScrollingNeeded(UIScrollRect* self);
bool ScrollRect_vScrollingNeeded(UIScrollRect* self);
// Vertical first, then horizontal; an active flag is written only when it changes.
void ScrollRect_UpdateScrollbarVisibility(UIScrollRect* self);
void ScrollRect_SetLayoutHorizontal(UIScrollRect* self);
void ScrollRect_SetLayoutVertical(UIScrollRect* self);
void ScrollRect_UpdateScrollbarLayout(UIScrollRect* self);
// Registers the layout members on the scroll view's class record, after the movement ones.
class ClassBuilder;
void ScrollRect_DescribeLayoutMembers(ClassBuilder& builder);

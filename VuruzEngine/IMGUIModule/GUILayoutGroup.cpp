/*
 * Lays out a run of entries along one direction or side by side, in a measuring pass that works
 * out sizes from the children and a placing pass that hands rectangles down to them. Measure and
 * Place are written once and driven by an Axis table, so the width and height functions differ
 * only in the table and direction they pass. Measure leaves the child totals, stretch count and
 * margins in the group, and Place reads them, so an axis must be measured before it is placed. A
 * cursor then hands out the placed entries in the order they were added.
 */
#include "VuruzEngine/IMGUIModule/GUILayoutGroup.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUILayoutOption.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
typedef GUILayoutGroupObject Group;
typedef GUILayoutEntryObject Entry;

// Rounds by the current floating-point mode; in the default mode halves go to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4.
float Round(float value)
{
    return std::nearbyint(value);
}

// Compares pointers, not contents: a separate style object with the same settings as the none
// style still counts as a style, and its padding is then used.
bool HasEmptyStyle(Group* self)
{
    return self->base.m_Style == GUIStyle_get_none();
}

VuruzEngine_RectOffset* Padding(Group* self)
{
    return GUIStyle_GetPadding(self->base.m_Style);
}

// Gives -1 without a current event, so that NextEntry can build its error message in that case
// too.
int32_t RawEventType()
{
    VuruzEngine_Event* current = Event_get_current();
    return current != nullptr ? Event_get_rawType(current) : -1;
}

// One axis of the passes: what differs between the width and the height pass.
struct Axis
{
    float Entry::*minSize;
    float Entry::*maxSize;
    int32_t Entry::*stretch;
    int32_t (*marginStart)(Entry*);
    int32_t (*marginEnd)(Entry*);
    void (*measure)(Entry*);
    void (*place)(Entry*, float, float);
    float Group::*childMin;
    float Group::*childMax;
    // Sum of the children's stretch values, written by Measure and used by Place to divide surplus
    // space.
    int32_t Group::*stretchCount;
    // When set, Measure keeps the outer child margins inside the group even with the none style.
    bool Group::*padded;
    // Margins the group shows to its own parent; Measure overwrites them with child margins when
    // the group has neither a style nor the padded flag.
    int32_t Group::*ownMarginStart;
    int32_t Group::*ownMarginEnd;
    int32_t (*paddingStart)(VuruzEngine_RectOffset*);
    int32_t (*paddingEnd)(VuruzEngine_RectOffset*);
    bool (*styleStretch)(GUIStyleObject*);
    float (*styleFixed)(GUIStyleObject*);
    float VuruzEngine_Rect::*rectStart;
    float VuruzEngine_Rect::*rectSize;
};

// The initialisers are positional and must follow the field order of Axis. Several neighbouring
// members share a type, so a swapped pair would compile and mix up start with end or minimum with
// maximum.
const Axis kWidthAxis = {&Entry::minWidth,
                         &Entry::maxWidth,
                         &Entry::stretchWidth,
                         &GUILayoutEntry_MarginLeft,
                         &GUILayoutEntry_MarginRight,
                         &GUILayoutEntry_MeasureWidth,
                         &GUILayoutEntry_PlaceHorizontally,
                         &Group::m_ChildMinWidth,
                         &Group::m_ChildMaxWidth,
                         &Group::m_StretchableCountX,
                         &Group::m_UserSpecifiedWidth,
                         &Group::m_MarginLeft,
                         &Group::m_MarginRight,
                         &RectOffset_get_left,
                         &RectOffset_get_right,
                         &GUIStyle_get_stretchWidth,
                         &GUIStyle_get_fixedWidth,
                         &VuruzEngine_Rect::x,
                         &VuruzEngine_Rect::width};

const Axis kHeightAxis = {&Entry::minHeight,
                          &Entry::maxHeight,
                          &Entry::stretchHeight,
                          &GUILayoutEntry_MarginTop,
                          &GUILayoutEntry_MarginBottom,
                          &GUILayoutEntry_MeasureHeight,
                          &GUILayoutEntry_PlaceVertically,
                          &Group::m_ChildMinHeight,
                          &Group::m_ChildMaxHeight,
                          &Group::m_StretchableCountY,
                          &Group::m_UserSpecifiedHeight,
                          &Group::m_MarginTop,
                          &Group::m_MarginBottom,
                          &RectOffset_get_top,
                          &RectOffset_get_bottom,
                          &GUIStyle_get_stretchHeight,
                          &GUIStyle_get_fixedHeight,
                          &VuruzEngine_Rect::y,
                          &VuruzEngine_Rect::height};

// The bottom-up pass. Stacking sums the children with spacing and collapsed margins; side by side
// takes the largest child (with its margins only on the width pass).
void Measure(Group* self, const Axis& axis, bool stacking)
{
    Entry& own = self->base;
    const int32_t count = GUILayoutGroup_EntryCount(self);
    // An empty group is just its padding. The child totals and the stretch count keep their
    // earlier values here, and margins, style limits and fixed sizes are not consulted.
    if (count == 0)
    {
        VuruzEngine_RectOffset* padding = Padding(self);
        own.*axis.maxSize = own.*axis.minSize = static_cast<float>(axis.paddingStart(padding) + axis.paddingEnd(padding));
        return;
    }
    float& childMin = self->*axis.childMin;
    float& childMax = self->*axis.childMax;
    // The totals live in the group and are added to below, so they must start from zero on each
    // measuring pass.
    childMin = childMax = 0.0f;
    self->*axis.stretchCount = 0;
    int32_t start = 0, end = 0;
    bool first = true;
    if (!stacking)
    {
        // The table is recognised by address, so callers must pass kWidthAxis itself; a copy would
        // measure as if it were the height axis.
        const bool withMargins = &axis == &kWidthAxis;
        for (int32_t i = 0; i < count; ++i)
        {
            Entry* entry = GUILayoutGroup_EntryAt(self, i);
            // The child is measured before its sizes and margins are read, because for a nested
            // group these may come out of its own measuring.
            axis.measure(entry);
            const int32_t entryStart = axis.marginStart(entry), entryEnd = axis.marginEnd(entry);
            if (entry->consideredForMargin)
            {
                // The first counted entry seeds the minimum; starting from the initial 0 would
                // hold positive margins at 0.
                if (first)
                {
                    start = entryStart;
                    end = entryEnd;
                    first = false;
                }
                else
                {
                    start = std::min(entryStart, start);
                    end = std::min(entryEnd, end);
                }
            }
            // Children of 50 with margins 4 and 4, and of 30 with margins 10 and 10, need 58 and
            // 50, so the total becomes 58.
            const float margins = withMargins ? static_cast<float>(entryEnd + entryStart) : 0.0f;
            childMin = std::max(entry->*axis.minSize + margins, childMin);
            childMax = std::max(entry->*axis.maxSize + margins, childMax);
            self->*axis.stretchCount += entry->*axis.stretch;
        }
        if (withMargins)
        {
            // The smallest margins are taken out again because they are accounted for below, as
            // padding or as the group's own margins. With 4 and 4 the 58 above returns to 50.
            childMin -= static_cast<float>(start + end);
            childMax -= static_cast<float>(start + end);
        }
    }
    else
    {
        int32_t last = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            Entry* entry = GUILayoutGroup_EntryAt(self, i);
            axis.measure(entry);
            if (entry->consideredForMargin)
            {
                // Neighbouring margins collapse to the larger one: an end margin of 4 followed by
                // a start margin of 10 leaves 10, not 14. The first gap is 0 because the leading
                // margin is handled after the loop.
                const int32_t gap = first ? 0 : std::max(last, axis.marginStart(entry));
                childMin += entry->*axis.minSize + self->spacing + static_cast<float>(gap);
                childMax += entry->*axis.maxSize + self->spacing + static_cast<float>(gap);
                last = axis.marginEnd(entry);
                first = false;
            }
            else
            {
                // An entry outside the margin rules adds only its size and leaves last alone, so
                // the margins of its neighbours collapse across it.
                childMin += entry->*axis.minSize;
                childMax += entry->*axis.maxSize;
            }
            self->*axis.stretchCount += entry->*axis.stretch;
        }
        // Spacing was added once per counted entry, which is one more than the gaps between them.
        // Sizes 20 and 30 with spacing 2 and margins of 4 give 22 + 36 - 2 = 56.
        childMin -= self->spacing;
        childMax -= self->spacing;
        start = axis.marginStart(GUILayoutGroup_EntryAt(self, 0));
        end = last;
    }
    float padStart = 0.0f, padEnd = 0.0f;
    if (!HasEmptyStyle(self) || self->*axis.padded)
    {
        VuruzEngine_RectOffset* padding = Padding(self);
        // Padding and the outer child margin overlap instead of adding up: padding 6 with a margin
        // of 10 reserves 10.
        padStart = static_cast<float>(std::max(axis.paddingStart(padding), start));
        padEnd = static_cast<float>(std::max(axis.paddingEnd(padding), end));
    }
    else
    {
        // With no style to hold them inside, the outer margins become the group's own, where the
        // parent can collapse them with those of its neighbours.
        self->*axis.ownMarginStart = start;
        self->*axis.ownMarginEnd = end;
    }
    GUIStyleObject* style = own.m_Style;
    // A minimum already set on the group survives as a lower bound: 200 stays 200 when the content
    // needs only 150.
    own.*axis.minSize = std::max(own.*axis.minSize, padEnd + padStart + childMin);
    // A maximum of 0 means that none was set, so the content decides it and the group takes on its
    // children's stretch, plus one if the style stretches. With a maximum set, the group does not
    // stretch.
    if (own.*axis.maxSize == 0.0f)
    {
        own.*axis.stretch += self->*axis.stretchCount + (axis.styleStretch(style) ? 1 : 0);
        own.*axis.maxSize = padEnd + padStart + childMax;
    }
    else
        own.*axis.stretch = 0;
    // The minimum wins over a smaller maximum: a maximum of 100 with content that needs 120
    // becomes 120.
    own.*axis.maxSize = std::max(own.*axis.maxSize, own.*axis.minSize);
    // A nonzero fixed size from the style comes last and so overrides the options, the content and
    // stretching.
    const float fixed = axis.styleFixed(style);
    if (fixed != 0.0f)
    {
        own.*axis.maxSize = own.*axis.minSize = fixed;
        own.*axis.stretch = 0;
    }
}

// A stretching child takes the offered size as it is, even beyond its maximum. Another child is
// held to its own limits, so one with a range of 40 to 80 that is offered 100 gets 80.
void PlaceChild(Entry* entry, const Axis& axis, float position, float size)
{
    if (entry->*axis.stretch != 0)
        axis.place(entry, position, size);
    else
        axis.place(entry, position, Mathf_Clamp(size, entry->*axis.minSize, entry->*axis.maxSize));
}

// The top-down pass. Across: every child gets the full size less margins and padding; along: the
// size is spread by one interpolation factor, and the surplus goes to the stretching children.
void Place(Group* self, const Axis& axis, bool along, float position, float size)
{
    Entry& own = self->base;
    own.rect.*axis.rectStart = position;
    own.rect.*axis.rectSize = size;
    const int32_t count = GUILayoutGroup_EntryCount(self);
    // The group's own rectangle has already been stored with the position given by the parent;
    // only the children start again from 0, so this must stay after that store.
    if (self->resetCoords)
        position = 0.0f;
    if (!along)
    {
        if (!HasEmptyStyle(self))
        {
            VuruzEngine_RectOffset* padding = Padding(self);
            for (int32_t i = 0; i < count; ++i)
            {
                Entry* entry = GUILayoutGroup_EntryAt(self, i);
                // The larger of margin and padding applies at each edge. With padding 10, margins
                // of 4 and a size of 100, the child is offered 80 starting at 10.
                const float start = static_cast<float>(std::max(axis.marginStart(entry), axis.paddingStart(padding)));
                const float end = static_cast<float>(std::max(axis.marginEnd(entry), axis.paddingEnd(padding)));
                PlaceChild(entry, axis, position + start, size - end - start);
            }
        }
        else
        {
            // The group's own margins lie outside its rectangle, so they are added back before
            // each child's margins are cut off. With own margins 4 and 4, size 50 and child
            // margins 10 and 10, the child starts at 6 and is offered 58 - 20 = 38.
            const float basePosition = position - static_cast<float>(self->*axis.ownMarginStart);
            const float baseSize =
                size + static_cast<float>(self->*axis.ownMarginStart + self->*axis.ownMarginEnd);
            for (int32_t i = 0; i < count; ++i)
            {
                Entry* entry = GUILayoutGroup_EntryAt(self, i);
                const int32_t start = axis.marginStart(entry), end = axis.marginEnd(entry);
                PlaceChild(entry, axis, basePosition + static_cast<float>(start),
                           baseSize - static_cast<float>(start + end));
            }
        }
        return;
    }
    if (!HasEmptyStyle(self))
    {
        VuruzEngine_RectOffset* padding = Padding(self);
        int32_t start = axis.paddingStart(padding), end = axis.paddingEnd(padding);
        if (count > 0)
        {
            // Only the first and last entries touch the group's edges. Their margins overlap the
            // padding, so padding 6 and a first margin of 10 move the start by 10.
            start = std::max(start, axis.marginStart(GUILayoutGroup_EntryAt(self, 0)));
            end = std::max(end, axis.marginEnd(GUILayoutGroup_EntryAt(self, count - 1)));
        }
        position += static_cast<float>(start);
        size -= static_cast<float>(end + start);
    }
    size -= self->spacing * static_cast<float>(count - 1);
    const float childMin = self->*axis.childMin, childMax = self->*axis.childMax;
    // Equal totals would divide by zero, so they give 0. With totals of 100 and 200 and a size of
    // 150 the factor is 0.5, and a child ranging from 40 to 80 gets 60. Too little space clamps to
    // 0: children keep their minimums and run past the end.
    const float t = childMin == childMax ? 0.0f : Mathf_Clamp((size - childMin) / (childMax - childMin), 0.0f, 1.0f);
    const int32_t stretchCount = self->*axis.stretchCount;
    // Surplus exists only beyond the summed maximums. A size of 260 against 200 with two stretch
    // shares gives 30 per share, so a child with maximum 80 and stretch 1 gets 110.
    const float extra = size > childMax && stretchCount > 0 ? (size - childMax) / static_cast<float>(stretchCount) : 0.0f;
    int32_t last = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        Entry* entry = GUILayoutGroup_EntryAt(self, i);
        const float entrySize =
            Mathf_Lerp(entry->*axis.minSize, entry->*axis.maxSize, t) + extra * static_cast<float>(entry->*axis.stretch);
        if (entry->consideredForMargin)
        {
            // For the first counted entry both operands are 0, as its leading margin was dealt
            // with before the loop.
            const int32_t gap = std::max(last, first ? 0 : axis.marginStart(entry));
            position += static_cast<float>(gap);
            last = axis.marginEnd(entry);
            first = false;
        }
        // Only the values handed to the child are rounded. The running position keeps its
        // fraction, so rounding errors do not pile up along the run.
        axis.place(entry, Round(position), Round(entrySize));
        position += entrySize + self->spacing;
    }
}

// Registered as the managed constructor: the object is already allocated here, whereas
// GUILayoutGroup_New also creates it.
void Ctor(Group* self)
{
    GUILayoutGroup_Init(self);
}
} // namespace

GUILayoutGroupObject* GUILayoutGroup_New()
{
    Group* group = vo2rod_collections::NewObject<Group>(VO2ROD_CLASS(VuruzEngine_GUILayoutGroup));
    GUILayoutGroup_Init(group);
    return group;
}

// Gives the group a new entry list of its own, so no children carry over from an earlier group,
// and sets up the base entry with zero sizes and the none style. The zero maximum is what lets
// Measure derive one from the content.
void GUILayoutGroup_Init(GUILayoutGroupObject* self)
{
    self->entries = List_New<ScriptingObject*>();
    self->isVertical = true;
    self->resetCoords = false;
    self->spacing = 0.0f;
    // LayoutScreen takes -1 to mean that the group does not belong to a window.
    self->windowID = -1;
    self->m_Cursor = 0;
    self->m_StretchableCountX = self->m_StretchableCountY = 100;
    self->m_UserSpecifiedWidth = self->m_UserSpecifiedHeight = false;
    // Equal minimum and maximum totals make the interpolation factor in Place 0 until a measuring
    // pass has replaced them.
    self->m_ChildMinWidth = self->m_ChildMaxWidth = self->m_ChildMinHeight = self->m_ChildMaxHeight = 100.0f;
    self->m_MarginLeft = self->m_MarginRight = self->m_MarginTop = self->m_MarginBottom = 0;
    GUILayoutEntry_Init(&self->base, 0.0f, 0.0f, 0.0f, 0.0f, GUIStyle_get_none());
}

// Stores the pointer to the entry's header. Order of adding is the order of placing and of handing
// out by NextEntry.
void GUILayoutGroup_AddEntry(GUILayoutGroupObject* self, GUILayoutEntryObject* entry)
{
    List_Add<ScriptingObject*>(self->entries, &entry->header);
}

int32_t GUILayoutGroup_EntryCount(GUILayoutGroupObject* self)
{
    return self->entries->_size;
}

// The cast is unchecked: it relies on the list holding nothing but entries and on header being the
// entry's first member.
GUILayoutEntryObject* GUILayoutGroup_EntryAt(GUILayoutGroupObject* self, int32_t index)
{
    return reinterpret_cast<GUILayoutEntryObject*>(List_get_Item<ScriptingObject*>(self->entries, index));
}

// Hands out entries in the order they were added and moves the cursor past each. When they run out
// the cursor stays where it is and an ArgumentException is raised.
GUILayoutEntryObject* GUILayoutGroup_NextEntry(GUILayoutGroupObject* self)
{
    const int32_t count = GUILayoutGroup_EntryCount(self);
    if (self->m_Cursor < count)
        return GUILayoutGroup_EntryAt(self, self->m_Cursor++);
    const std::string message = "Getting control " + std::to_string(self->m_Cursor) + "'s position in a group with only " +
                                std::to_string(count) + " controls when doing " + std::to_string(RawEventType()) +
                                "\nAborting";
    // This call must not return, as no result follows it.
    RaiseArgumentException(message.c_str(), nullptr);
}

// Returns the rectangle of the entry that NextEntry gave out last, without moving the cursor. Both
// failures log an error and yield the dummy rectangle instead of raising.
VuruzEngine_Rect GUILayoutGroup_LastEntryRect(GUILayoutGroupObject* self)
{
    const int32_t count = GUILayoutGroup_EntryCount(self);
    if (self->m_Cursor == 0)
    {
        Debug_LogError(reinterpret_cast<ScriptingObject*>(
            scripting_string_new("You cannot call GetLastRect immediately after beginning a group.")));
        return GUILayoutEntry_kDummyRect();
    }
    // The cursor stands one past the entry last handed out, so a cursor of 3 means index 2.
    // Equality with count is valid and means that the final entry was just used.
    if (self->m_Cursor <= count)
        return GUILayoutGroup_EntryAt(self, self->m_Cursor - 1)->rect;
    const std::string message = "Getting control " + std::to_string(self->m_Cursor) +
                                "'s position in a group with only " + std::to_string(count) + " controls when doing " +
                                std::to_string(Event_get_type(Event_get_current()));
    Debug_LogError(reinterpret_cast<ScriptingObject*>(scripting_string_new(message.c_str())));
    return GUILayoutEntry_kDummyRect();
}

void GUILayoutGroup_ResetCursor(GUILayoutGroupObject* self)
{
    self->m_Cursor = 0;
}

// A horizontal group adds up widths, while a vertical one takes the widest child.
void GUILayoutGroup_MeasureWidth(GUILayoutGroupObject* self)
{
    Measure(self, kWidthAxis, !self->isVertical);
}

// The direction flag is the opposite of the width pass: a vertical group adds up heights. Entries
// whose height follows from their width need the horizontal placing to be done first.
void GUILayoutGroup_MeasureHeight(GUILayoutGroupObject* self)
{
    Measure(self, kHeightAxis, self->isVertical);
}

void GUILayoutGroup_PlaceHorizontally(GUILayoutGroupObject* self, float x, float width)
{
    Place(self, kWidthAxis, !self->isVertical, x, width);
}

// An empty group only records its rectangle.
void GUILayoutGroup_PlaceVertically(GUILayoutGroupObject* self, float y, float height)
{
    if (GUILayoutGroup_EntryCount(self) == 0)
    {
        self->base.rect.y = y;
        self->base.rect.height = height;
        return;
    }
    Place(self, kHeightAxis, self->isVertical, y, height);
}

// Copies the style's margins into the group. They last while the group has a real style; with the
// none style Measure may replace them by the children's margins.
void GUILayoutGroup_ApplyStyle(GUILayoutGroupObject* self, GUIStyleObject* style)
{
    GUILayoutEntry_BaseApplyStyle(&self->base, style);
    VuruzEngine_RectOffset* margin = GUIStyle_GetMargin(style);
    self->m_MarginLeft = RectOffset_get_left(margin);
    self->m_MarginRight = RectOffset_get_right(margin);
    self->m_MarginTop = RectOffset_get_top(margin);
    self->m_MarginBottom = RectOffset_get_bottom(margin);
}

// Lets the base entry take the options first, then picks out those that concern a group. A null
// array changes nothing, and of repeated spacing options the last one wins.
void GUILayoutGroup_ApplyLayoutOptions(GUILayoutGroupObject* self, ScriptingArray* options)
{
    if (options == nullptr)
        return;
    GUILayoutEntry_BaseApplyLayoutOptions(&self->base, options);
    const int32_t count = GUILayoutOption_Count(options);
    for (int32_t i = 0; i < count; ++i)
    {
        VuruzEngine_GUILayoutOption* option = GUILayoutOption_At(options, i);
        switch (option->type)
        {
            // Width limits mark the height pass, height limits the width pass.
            case kLayoutFixedWidth:
            case kLayoutMinWidth:
            case kLayoutMaxWidth: self->m_UserSpecifiedHeight = true; break;
            case kLayoutFixedHeight:
            case kLayoutMinHeight:
            case kLayoutMaxHeight: self->m_UserSpecifiedWidth = true; break;
            // Spacing is boxed as an int, unlike the size options, so it is read with IntValue;
            // FloatValue would raise InvalidCastException.
            case kLayoutSpacing: self->spacing = static_cast<float>(GUILayoutOption_IntValue(option)); break;
            default: break;
        }
    }
}

// Describes the struct to the runtime. The type strings have to agree with the C++ members; the
// list is given as holding System.Object because the struct stores plain object pointers.
VO2ROD_CLASS_BEGIN(VuruzEngine_GUILayoutGroup, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUILayoutGroup",
                   VO2ROD_DEF(VuruzEngine_GUILayoutEntry), kTypeAttrNotPublic)
    VO2ROD_FIELD(entries, "System.Collections.Generic.List`1<System.Object>", kFieldAttrPublic);
    VO2ROD_FIELD(isVertical, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(resetCoords, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(spacing, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(windowID, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(m_Cursor, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_StretchableCountX, "System.Int32", kFieldAttrFamily);
    VO2ROD_FIELD(m_StretchableCountY, "System.Int32", kFieldAttrFamily);
    VO2ROD_FIELD(m_UserSpecifiedWidth, "System.Boolean", kFieldAttrFamily);
    VO2ROD_FIELD(m_UserSpecifiedHeight, "System.Boolean", kFieldAttrFamily);
    VO2ROD_FIELD(m_ChildMinWidth, "System.Single", kFieldAttrFamily);
    VO2ROD_FIELD(m_ChildMaxWidth, "System.Single", kFieldAttrFamily);
    VO2ROD_FIELD(m_ChildMinHeight, "System.Single", kFieldAttrFamily);
    VO2ROD_FIELD(m_ChildMaxHeight, "System.Single", kFieldAttrFamily);
    VO2ROD_FIELD(m_MarginLeft, "System.Int32", kFieldAttrFamily);
    VO2ROD_FIELD(m_MarginRight, "System.Int32", kFieldAttrFamily);
    VO2ROD_FIELD(m_MarginTop, "System.Int32", kFieldAttrFamily);
    VO2ROD_FIELD(m_MarginBottom, "System.Int32", kFieldAttrFamily);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

/*
 * Works out a rect's min, preferred and flexible layout sizes by gathering the layout-element
 * components on it and letting priority pick the winner of each size separately. A single-property
 * query runs one PropertyWinner that asks elements by slot, while an axis query runs three of them
 * as an AxisWinners, through getters resolved beforehand. The GetSizes overloads lead to
 * LayoutUtility_GetSizesInto, which makes sure a gathering scope is open before the elements are
 * gathered. LayoutUtility_GetGatheredSizesInto then answers a lone element from its kept calls
 * where it can, and leaves the rest to ManyElementSizes. The named getters, registered at the end,
 * take the single-property route.
 */
#include "UI/Core/LayoutUtility.h"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// One property's winner so far, by the rules of LayoutUtility_GetLayoutProperty.
struct PropertyWinner
{
    LayoutElementSlot slot;
    float value;
    // Priority of the winner, or the lowest int32 while there is none, so an element of a higher
    // priority beats the default even with size 0.
    int32_t priority;
    // Stays null while the default stands, which tells a caller that no element supplied the
    // value.
    ScriptingObject* source;

    void Offer(ScriptingObject* element, int32_t elementPriority)
    {
        // An element below the winner's priority is not asked for its size at all, so its getter
        // does not run.
        if (elementPriority >= priority)
            Take(element, elementPriority, ILayoutElement_Size(element, slot));
    }

    // The same rule with the getter already resolved, which spares the look-up by slot; slot is
    // not used on this route.
    void Offer(ScriptingObject* element, int32_t elementPriority, float (*sizeOf)(ScriptingObject*))
    {
        if (elementPriority >= priority)
            Take(element, elementPriority, sizeOf(element));
    }

    void Take(ScriptingObject* element, int32_t elementPriority, float size)
    {
        // A negative size means no answer, and returning before priority is touched keeps the
        // element from shutting out lower ones. With offers of 30 at priority 1, -1 at priority 2
        // and 50 at priority 1, the second changes nothing and the third wins with 50.
        if (size < 0.0f)
            return;
        // A higher priority replaces the value even by a smaller one: 10 at priority 2 displaces
        // 80 at priority 1.
        if (elementPriority > priority)
        {
            value = size;
            priority = elementPriority;
            source = element;
        }
        else if (size > value)
        {
            // Equal priority, so priority itself needs no update. The strict comparison above
            // leaves the earlier element as source on a tie.
            value = size;
            source = element;
        }
    }
};
} // namespace

float LayoutUtility_GetLayoutProperty(VuruzEngine_RectTransform* rect, LayoutElementSlot property, float defaultValue,
                                      ScriptingObject** source)
{
    *source = nullptr;
    // Source has been cleared by now, so a null rect leaves it null as well.
    if (UIComponentLookup_IsNull(rect))
        return 0.0f;
    // The default stands in as a winner of the lowest priority; an element of that same priority
    // has to exceed it to win.
    PropertyWinner winner{property, defaultValue, std::numeric_limits<int32_t>::min(), nullptr};
    // Within a layout rebuild the rect's elements were gathered by its first query.
    const UIComponentGatheringScope scope;
    const UIComponentGathering elements = UIComponentLookup_Gather(reinterpret_cast<VuruzEngine_Component*>(rect),
                                                                   VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement));
    for (int32_t i = 0; i < elements.count; ++i)
    {
        // The gathering is a range, first and count, into storage the look-up keeps, so items are
        // fetched by position while the scope above is open.
        ScriptingObject* element = UIComponentLookup_GatheredItem(elements.first + i);
        // Activity is tested first, so an inactive behaviour is asked for neither its priority nor
        // its size.
        if (UIComponentLookup_IsActiveOrNotBehaviour(element))
            winner.Offer(element, ILayoutElement_get_layoutPriority(element));
    }
    *source = winner.source;
    return winner.value;
}

LayoutSizes LayoutUtility_GetSizes(VuruzEngine_RectTransform* rect, int32_t axis)
{
    bool stored = false;
    return LayoutUtility_GetSizes(rect, axis, &stored);
}

LayoutSizes LayoutUtility_GetSizes(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored)
{
    // Without a place for the other axis, both two-axis shortcuts are skipped and just the
    // requested axis is asked.
    return LayoutUtility_GetSizes(rect, axis, stored, nullptr);
}

namespace
{
// Three independent contests over the same elements, so one axis's sizes may come from different
// components. Take A at priority 1 with min 40, preferred -1, flexible -1, and B at priority 0
// with min 0, preferred 120, flexible 0: A wins min, B wins the other two, and the result is 40,
// 120, 0.
struct AxisWinners
{
    PropertyWinner min;
    PropertyWinner preferred;
    PropertyWinner flexible;

    explicit AxisWinners(int32_t axis)
        : min{axis == 0 ? kLayoutMinWidth : kLayoutMinHeight, 0.0f, std::numeric_limits<int32_t>::min(), nullptr},
          preferred{axis == 0 ? kLayoutPreferredWidth : kLayoutPreferredHeight, 0.0f,
                    std::numeric_limits<int32_t>::min(), nullptr},
          flexible{axis == 0 ? kLayoutFlexibleWidth : kLayoutFlexibleHeight, 0.0f, std::numeric_limits<int32_t>::min(),
                   nullptr}
    {
    }

    void Offer(ScriptingObject* element, int32_t priority, const LayoutElementAxisCalls& calls)
    {
        min.Offer(element, priority, calls.min);
        preferred.Offer(element, priority, calls.preferred);
        flexible.Offer(element, priority, calls.flexible);
    }

    // Preferred is raised to min here, after all offers, since the two may have different winners:
    // min 50 with preferred 30 gives 50. Flexible is left as won.
    LayoutSizes Sizes() const { return LayoutSizes{min.value, std::max(min.value, preferred.value), flexible.value}; }
};

// What AxisWinners answers for one element offered alone: a negative size is passed over, and the
// lowest priority takes only a size above the default.
float SoleOffer(int32_t priority, float size)
{
    if (size < 0.0f)
        return 0.0f;
    if (priority > std::numeric_limits<int32_t>::min())
        return size;
    return size > 0.0f ? size : 0.0f;
}

// The min and preferred sizes go in one store, the flexible size in another: a load of one size or of
// the first two, as the callers' copies read them, then takes its value from a store that covers it,
// while a load of two sizes stored one by one waits for the stores to drain.
void SetSizes(LayoutSizes* sizes, float min, float preferred, float flexible)
{
    // The copy below writes both floats at the address of min, so it would overwrite something
    // else if the members were reordered or separated.
    static_assert(offsetof(LayoutSizes, preferred) == offsetof(LayoutSizes, min) + sizeof(float),
                  "the min and preferred sizes are neighbours");
    const float pair[2] = {min, preferred};
    std::memcpy(reinterpret_cast<char*>(sizes) + offsetof(LayoutSizes, min), pair, sizeof pair);
    sizes->flexible = flexible;
}

inline void SoleSizes(int32_t priority, float min, float preferred, float flexible, LayoutSizes* sizes)
{
    // Min is settled first because preferred is raised to the offered min, not the raw one: min -1
    // and preferred 20 give 0 and 20.
    const float offeredMin = SoleOffer(priority, min);
    const float offeredPreferred = SoleOffer(priority, preferred);
    SetSizes(sizes, offeredMin, std::max(offeredMin, offeredPreferred), SoleOffer(priority, flexible));
}

inline void SoleElementSizes(ScriptingObject* element, int32_t priority, const LayoutElementAxisCalls& calls,
                             LayoutSizes* sizes)
{
    // Locals fix the order of the getter calls as min, preferred, flexible, the same as in
    // AxisWinners::Offer; as arguments of one call their order would be unspecified.
    const float min = calls.min(element);
    const float preferred = calls.preferred(element);
    SoleSizes(priority, min, preferred, calls.flexible(element), sizes);
}

// Reads a T lying offset bytes from the start of the object. Copying the bytes avoids an access
// through a wrongly typed pointer, and needs T to be trivially copyable.
template <typename T> T FieldAt(const ScriptingObject* element, int32_t offset)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(element) + offset, sizeof value);
    return value;
}

// The same answers read from the fields the calls would return.
inline void SoleFieldSizes(const ScriptingObject* element, int32_t priority, const LayoutElementAxisCalls& calls,
                           LayoutSizes* sizes)
{
    // No getter runs here, so this is for calls whose fields flag is set; the offsets are taken
    // from the same record as the getters.
    SoleSizes(priority, FieldAt<float>(element, calls.minField), FieldAt<float>(element, calls.preferredField),
              FieldAt<float>(element, calls.flexibleField), sizes);
}

// Straight to the binding: a size pass asks it of every child's element.
bool IsActiveAndEnabled(ScriptingObject* behaviour)
{
    return Binding::Behaviour_get_isActiveAndEnabled::Call(behaviour) != 0;
}

// A rect's elements whose answers count: the active ones, each with its calls for both axes.
constexpr int32_t kMostCountedElements = 8;
} // namespace

namespace
{
void SizesInScope(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored, LayoutSizes* sizes,
                  LayoutSizes* otherAxis);
LayoutSizes ManyElementSizes(const UIComponentGathering& elements, int32_t axis, bool* stored, LayoutSizes* otherAxis);
} // namespace

void LayoutUtility_GetSizesInto(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored, LayoutSizes* sizes,
                                LayoutSizes* otherAxis)
{
    *stored = false;
    // A null rect gets three zeros and is reported as not stored; otherAxis is left untouched.
    if (UIComponentLookup_IsNull(rect))
        return SetSizes(sizes, 0.0f, 0.0f, 0.0f);
    // A scope opened within an open one changes nothing; a group asks every child.
    if (UIComponentLookup_GatheringGeneration() != 0)
        return SizesInScope(rect, axis, stored, sizes, otherAxis);
    // Opened before the gathering and closed on return, so the gathered range is read entirely
    // within the scope.
    const UIComponentGatheringScope scope;
    SizesInScope(rect, axis, stored, sizes, otherAxis);
}

LayoutSizes LayoutUtility_GetSizes(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored, LayoutSizes* otherAxis)
{
    // Left uninitialised because the call below writes all three members on each of its paths, the
    // null rect included.
    LayoutSizes sizes;
    LayoutUtility_GetSizesInto(rect, axis, stored, &sizes, otherAxis);
    return sizes;
}

void LayoutUtility_GetGatheredSizesInto(const UIComponentGathering& elements, int32_t axis, bool* stored,
                                        LayoutSizes* sizes, LayoutSizes* otherAxis)
{
    *stored = false;
    // Most rects carry one element: its kept calls are used in place. Plain getters resolve nothing,
    // so the kept calls stay valid while they are asked.
    if (otherAxis != nullptr && elements.count == 1)
    {
        ScriptingObject* element = UIComponentLookup_GatheredItem(elements.first);
        // Two records, index 0 for horizontal and 1 for vertical, or null when none are kept for
        // this element, in which case the general route below resolves them.
        const LayoutElementAxisCalls* calls =
            ILayoutElement_KeptBothAxisCalls(element, UIComponentLookup_GatheredClass(elements.first));
        const int32_t own = axis == 0 ? 0 : 1;
        if (calls != nullptr && calls[own].stored)
        {
            *stored = true;
            // Elements that are not behaviours have no enabled state and always count. An inactive
            // one gives zeros for both axes, and the answer is still reported as stored.
            if (calls[own].behaviour && !IsActiveAndEnabled(element))
            {
                SetSizes(otherAxis, 0.0f, 0.0f, 0.0f);
                return SetSizes(sizes, 0.0f, 0.0f, 0.0f);
            }
            // Both axes must be readable as fields, since a single pass fills both results;
            // otherwise the getters below are called.
            if (calls[own].fields && calls[1 - own].fields)
            {
                // One priority serves both axes, as it belongs to the element and not to a size.
                const int32_t priority = FieldAt<int32_t>(element, calls[own].priorityField);
                SoleFieldSizes(element, priority, calls[own], sizes);
                SoleFieldSizes(element, priority, calls[1 - own], otherAxis);
                return;
            }
            const int32_t priority = calls[own].priority(element);
            SoleElementSizes(element, priority, calls[own], sizes);
            SoleElementSizes(element, priority, calls[1 - own], otherAxis);
            return;
        }
    }
    const LayoutSizes many = ManyElementSizes(elements, axis, stored, otherAxis);
    // The returned struct is written out again through SetSizes, so that the caller reads the same
    // store widths as on the one-element routes.
    SetSizes(sizes, many.min, many.preferred, many.flexible);
}

namespace
{
void SizesInScope(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored, LayoutSizes* sizes,
                  LayoutSizes* otherAxis)
{
    LayoutUtility_GetGatheredSizesInto(UIComponentLookup_Gather(reinterpret_cast<VuruzEngine_Component*>(rect),
                                                                VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement)),
                                       axis, stored, sizes, otherAxis);
}

// Out of line, so that the one-element answers above need no frame for it.
__attribute__((noinline)) LayoutSizes ManyElementSizes(const UIComponentGathering& elements, int32_t axis,
                                                       bool* stored, LayoutSizes* otherAxis)
{
    // Any axis but 0 counts as vertical: axis 1 or 2 gives other 0 here and own 1 below.
    const int32_t other = axis == 0 ? 1 : 0;
    // Resolving the calls has no effect of its own, so it may come before the activity test; the
    // other axis is asked only once every element is known to answer from stored fields.
    if (otherAxis != nullptr && elements.count <= kMostCountedElements)
    {
        // Fixed arrays on the stack, kept within bounds by the count test above; larger gatherings
        // take the one-by-one loop further down.
        LayoutElementAxisCalls calls[kMostCountedElements][2];
        ScriptingObject* items[kMostCountedElements];
        const int32_t own = axis == 0 ? 0 : 1;
        bool allStored = true;
        // Stops at the first element that is not stored, leaving later entries unfilled. They are
        // not read, because the block below runs only if the loop got through all elements. With
        // no elements at all, allStored stays true and both axes come out as zeros.
        for (int32_t i = 0; i < elements.count && allStored; ++i)
        {
            items[i] = UIComponentLookup_GatheredItem(elements.first + i);
            ILayoutElement_BothAxisCalls(items[i], UIComponentLookup_GatheredClass(elements.first + i), calls[i]);
            allStored = calls[i][own].stored;
        }
        if (allStored)
        {
            AxisWinners winners(axis);
            AxisWinners otherWinners(other);
            for (int32_t i = 0; i < elements.count; ++i)
            {
                ScriptingObject* element = items[i];
                // Skipping affects the sizes alone: the element's stored flag was already counted
                // in the loop above.
                if (calls[i][own].behaviour && !IsActiveAndEnabled(element))
                    continue;
                const int32_t priority = calls[i][own].priority(element);
                winners.Offer(element, priority, calls[i][own]);
                otherWinners.Offer(element, priority, calls[i][1 - own]);
            }
            *stored = true;
            *otherAxis = otherWinners.Sizes();
            return winners.Sizes();
        }
    }
    // Starts afresh with one axis. Nothing was offered before this point, so no element is counted
    // twice.
    AxisWinners winners(axis);
    bool allStored = true;
    for (int32_t i = 0; i < elements.count; ++i)
    {
        ScriptingObject* element = UIComponentLookup_GatheredItem(elements.first + i);
        const LayoutElementAxisCalls calls =
            ILayoutElement_AxisCalls(element, UIComponentLookup_GatheredClass(elements.first + i), axis);
        // Taken before the activity test, so an inactive element that does not answer from stored
        // fields still makes the whole answer not stored.
        allStored = allStored && calls.stored;
        if (calls.behaviour && !IsActiveAndEnabled(element))
            continue;
        winners.Offer(element, calls.priority(element), calls);
    }
    *stored = allStored;
    return winners.Sizes();
}
} // namespace

namespace
{
float Property(VuruzEngine_RectTransform* rect, LayoutElementSlot property)
{
    // The winning component is of no use to the callers here, but LayoutUtility_GetLayoutProperty
    // writes through the pointer unconditionally.
    ScriptingObject* source = nullptr;
    return LayoutUtility_GetLayoutProperty(rect, property, 0.0f, &source);
}

// Both sizes from one gathering of the rect's elements.
float PreferredOf(VuruzEngine_RectTransform* rect, LayoutElementSlot minimum, LayoutElementSlot preferred)
{
    // Each Property call opens a scope of its own; this outer one spans both, so the second query
    // can reuse what the first gathered.
    const UIComponentGatheringScope scope;
    return std::max(Property(rect, minimum), Property(rect, preferred));
}
} // namespace

float LayoutUtility_GetMinWidth(VuruzEngine_RectTransform* rect)
{
    return Property(rect, kLayoutMinWidth);
}

float LayoutUtility_GetPreferredWidth(VuruzEngine_RectTransform* rect)
{
    // Asks for the min as well, because an element may report a preferred width below it: min 50
    // and preferred 30 answer 50.
    return PreferredOf(rect, kLayoutMinWidth, kLayoutPreferredWidth);
}

float LayoutUtility_GetFlexibleWidth(VuruzEngine_RectTransform* rect)
{
    // Unlike the preferred width, this is not raised to the min; a rect without a counted element
    // answers 0.
    return Property(rect, kLayoutFlexibleWidth);
}

float LayoutUtility_GetMinHeight(VuruzEngine_RectTransform* rect)
{
    return Property(rect, kLayoutMinHeight);
}

float LayoutUtility_GetPreferredHeight(VuruzEngine_RectTransform* rect)
{
    return PreferredOf(rect, kLayoutMinHeight, kLayoutPreferredHeight);
}

float LayoutUtility_GetFlexibleHeight(VuruzEngine_RectTransform* rect)
{
    return Property(rect, kLayoutFlexibleHeight);
}

float LayoutUtility_GetMinSize(VuruzEngine_RectTransform* rect, int32_t axis)
{
    // Picks the per-axis getter by the same rule as the rest of the code, 0 for width and anything
    // else for height.
    return axis == 0 ? LayoutUtility_GetMinWidth(rect) : LayoutUtility_GetMinHeight(rect);
}

float LayoutUtility_GetPreferredSize(VuruzEngine_RectTransform* rect, int32_t axis)
{
    return axis == 0 ? LayoutUtility_GetPreferredWidth(rect) : LayoutUtility_GetPreferredHeight(rect);
}

float LayoutUtility_GetFlexibleSize(VuruzEngine_RectTransform* rect, int32_t axis)
{
    return axis == 0 ? LayoutUtility_GetFlexibleWidth(rect) : LayoutUtility_GetFlexibleHeight(rect);
}

// Abstract and sealed together are how .NET metadata marks a static class: it can be neither
// instantiated nor derived from.
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_LayoutUtility, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "LayoutUtility",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    // The strings give the managed name, return type and parameter types, and have to agree with
    // the C++ function beside them: float is System.Single, int32_t is System.Int32. Change a
    // signature and its strings together.
    VO2ROD_METHOD("GetMinSize", LayoutUtility_GetMinSize, "System.Single", "VuruzEngine.RectTransform,System.Int32",
                  shared);
    VO2ROD_METHOD("GetPreferredSize", LayoutUtility_GetPreferredSize, "System.Single",
                  "VuruzEngine.RectTransform,System.Int32", shared);
    VO2ROD_METHOD("GetFlexibleSize", LayoutUtility_GetFlexibleSize, "System.Single",
                  "VuruzEngine.RectTransform,System.Int32", shared);
    VO2ROD_METHOD("GetMinWidth", LayoutUtility_GetMinWidth, "System.Single", "VuruzEngine.RectTransform", shared);
    VO2ROD_METHOD("GetPreferredWidth", LayoutUtility_GetPreferredWidth, "System.Single", "VuruzEngine.RectTransform",
                  shared);
    VO2ROD_METHOD("GetFlexibleWidth", LayoutUtility_GetFlexibleWidth, "System.Single", "VuruzEngine.RectTransform",
                  shared);
    VO2ROD_METHOD("GetMinHeight", LayoutUtility_GetMinHeight, "System.Single", "VuruzEngine.RectTransform", shared);
    VO2ROD_METHOD("GetPreferredHeight", LayoutUtility_GetPreferredHeight, "System.Single", "VuruzEngine.RectTransform",
                  shared);
    VO2ROD_METHOD("GetFlexibleHeight", LayoutUtility_GetFlexibleHeight, "System.Single", "VuruzEngine.RectTransform",
                  shared);
VO2ROD_CLASS_END()

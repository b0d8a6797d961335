/*
 * Calls layout elements and controllers through their interfaces, and declares those interfaces to
 * the scripting runtime. A call resolves an interface slot to a method address, casts it and
 * invokes it. While a gathering scope is open, the element side keeps resolved slots and facts
 * about each class in a small shared table, s_Memo; outside a scope it resolves afresh. Callers
 * can also fetch an axis's four getters in one go, with the field offsets that let them read
 * values without calling. Controller calls bypass the table.
 */
#include "UI/Core/LayoutInterfaces.h"
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/LayoutSizeRecords.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// Priority is the last slot, index 8, so this makes nine.
constexpr uint32_t kElementSlots = kLayoutPriority + 1;

// A layout rebuild asks every element of a class the same few slots: within a gathering scope
// their resolutions are kept per class. Only within one, since classes go when images unload.
struct ElementSlotMemo
{
    // Everything remembered about one class, valid while both klass and generation match the
    // current request.
    struct Line
    {
        ScriptingClass* klass;
        uint32_t generation;
        // -1 until asked, then whether the class is a behaviour, whether its sizes are plain and
        // whether its calculations are.
        int8_t behaviour;
        // Covers the priority and the six sizes of both axes, not the calculations.
        int8_t stored;
        int8_t inert;
        // Whether axis[0] and axis[1] hold the class's calls of each axis.
        bool axisReady[2];
        // Indexed by LayoutElementSlot; null means not resolved yet.
        void* slots[kElementSlots];
        LayoutElementAxisCalls axis[2];
    };
    // Each class maps to exactly one line, so two classes that share a line evict each other. That
    // costs repeated resolving but does not give wrong answers, since klass is compared.
    Line lines[8];

    static Line& LineOf(ScriptingClass* klass);
};

ElementSlotMemo s_Memo{};

ElementSlotMemo::Line& ElementSlotMemo::LineOf(ScriptingClass* klass)
{
    return s_Memo.lines[(reinterpret_cast<uintptr_t>(klass) >> 4) & 7];
}

// The element's class's line while a gathering scope is open, else null.
ElementSlotMemo::Line* MemoLine(ScriptingObject* element, ScriptingClass* klass)
{
    const uint32_t generation = UIComponentLookup_GatheringGeneration();
    // Generation 0 means no scope is open, so nothing may be kept.
    if (generation == 0 || element == nullptr)
        return nullptr;
    ElementSlotMemo::Line& line = ElementSlotMemo::LineOf(klass);
    // A line left by another class or an earlier scope is wiped whole. The generation test matters
    // even when the pointer matches, because a class may have been unloaded since and its address
    // reused.
    if (line.klass != klass || line.generation != generation)
        line = ElementSlotMemo::Line{klass, generation, -1, -1, -1, {false, false}, {}, {}};
    return &line;
}

// Resolves a slot once per line, or on each call when there is no line. The line must belong to
// the element's class, as the stored address is used for other elements of that class.
void* ResolvedSlot(ScriptingObject* element, ElementSlotMemo::Line* line, uint32_t slot)
{
    if (line == nullptr)
        return ResolveInterfaceMethod(element, VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement), slot);
    if (line->slots[slot] == nullptr)
        line->slots[slot] = ResolveInterfaceMethod(element, VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement), slot);
    return line->slots[slot];
}

// A null element gets no line, and its class is not asked for; the null then goes on to
// ResolveInterfaceMethod.
ElementSlotMemo::Line* MemoLine(ScriptingObject* element)
{
    return element != nullptr ? MemoLine(element, scripting_object_get_class(element)) : nullptr;
}

void* ElementSlot(ScriptingObject* element, uint32_t slot)
{
    return ResolvedSlot(element, MemoLine(element), slot);
}

void* ControllerSlot(ScriptingObject* controller, uint32_t slot)
{
    return ResolveInterfaceMethod(controller, VO2ROD_CLASS(VuruzEngine_UI_ILayoutController), slot);
}
} // namespace

void ILayoutElement_Calculate(ScriptingObject* element, LayoutElementSlot slot)
{
    ILayoutElement_CallCalculation(element, ILayoutElement_CalculationOf(element, slot));
}

// Returns the address without calling it, so a caller can inspect it and then hand it to
// ILayoutElement_CallCalculation with the same element.
const void* ILayoutElement_CalculationOf(ScriptingObject* element, LayoutElementSlot slot)
{
    return ElementSlot(element, slot);
}

void ILayoutElement_CallCalculation(ScriptingObject* element, const void* calculation)
{
    reinterpret_cast<void (*)(ScriptingObject*)>(const_cast<void*>(calculation))(element);
}

float ILayoutElement_Size(ScriptingObject* element, LayoutElementSlot slot)
{
    return reinterpret_cast<float (*)(ScriptingObject*)>(ElementSlot(element, slot))(element);
}

// Builds the set of calls for one axis, or copies it from the line if it was built earlier in this
// scope. klass must be the element's own class, as it selects the line.
LayoutElementAxisCalls ILayoutElement_AxisCalls(ScriptingObject* element, ScriptingClass* klass, int32_t axis)
{
    // The three sizes of an axis sit in consecutive slots: min, preferred, flexible. Horizontal
    // uses 2, 3 and 4; vertical uses 5, 6 and 7.
    const uint32_t first = axis == 0 ? kLayoutMinWidth : kLayoutMinHeight;
    typedef float (*Size)(ScriptingObject*);
    ElementSlotMemo::Line* line = MemoLine(element, klass);
    const int32_t axisIndex = axis == 0 ? 0 : 1;
    if (line != nullptr && line->axisReady[axisIndex])
        return line->axis[axisIndex];
    bool behaviour = false;
    // The subclass test runs once per line, and the second axis reuses its answer.
    if (line == nullptr || line->behaviour < 0)
    {
        behaviour = element != nullptr && scripting_class_is_subclass_of(klass, VO2ROD_CLASS(VuruzEngine_Behaviour));
        if (line != nullptr)
            line->behaviour = behaviour ? 1 : 0;
    }
    else
        behaviour = line->behaviour != 0;
    // Stays false without a line, so outside a scope callers get neither stored nor field offsets
    // and must use the calls.
    bool stored = false;
    if (line != nullptr)
    {
        if (line->stored < 0)
        {
            line->stored = 1;
            // Checks all seven getters whichever axis was asked for, since the answer is shared by
            // both. If get_flexibleHeight alone is not plain, the horizontal axis reports stored
            // as false too. The loop also fills slots 2 to 8, which the reads below then reuse.
            for (uint32_t slot = kLayoutMinWidth; slot <= kLayoutPriority; ++slot)
                if (!LayoutSizeRecords_IsPlainMethod(ResolvedSlot(element, line, slot)))
                    line->stored = 0;
        }
        stored = line->stored != 0;
    }
    LayoutElementAxisCalls calls{
        behaviour,
        stored,
        reinterpret_cast<int32_t (*)(ScriptingObject*)>(ResolvedSlot(element, line, kLayoutPriority)),
        reinterpret_cast<Size>(ResolvedSlot(element, line, first)),
        reinterpret_cast<Size>(ResolvedSlot(element, line, first + 1)),
        reinterpret_cast<Size>(ResolvedSlot(element, line, first + 2)),
        false,
        -1,
        -1,
        -1,
        -1};
    // Offsets are looked up for plain getters alone; otherwise they stay at -1 and fields stays
    // false.
    if (stored)
    {
        calls.priorityField =
            LayoutSizeRecords_FieldOffset(reinterpret_cast<const void*>(calls.priority), sizeof(int32_t));
        calls.minField = LayoutSizeRecords_FieldOffset(reinterpret_cast<const void*>(calls.min), sizeof(float));
        calls.preferredField =
            LayoutSizeRecords_FieldOffset(reinterpret_cast<const void*>(calls.preferred), sizeof(float));
        calls.flexibleField =
            LayoutSizeRecords_FieldOffset(reinterpret_cast<const void*>(calls.flexible), sizeof(float));
        // A negative offset means that getter cannot be replaced by a field read. Offsets of 24,
        // 28, 32 and -1 therefore give false, and the caller uses the calls for all four.
        calls.fields =
            calls.priorityField >= 0 && calls.minField >= 0 && calls.preferredField >= 0 && calls.flexibleField >= 0;
    }
    if (line != nullptr)
    {
        line->axis[axisIndex] = calls;
        // Marks the axis ready after its calls are written, so a later request can copy them.
        line->axisReady[axisIndex] = true;
    }
    return calls;
}

void ILayoutElement_BothAxisCalls(ScriptingObject* element, ScriptingClass* klass, LayoutElementAxisCalls axes[2])
{
    const ElementSlotMemo::Line* line = MemoLine(element, klass);
    // Both axes must be ready for the quick copy; otherwise ILayoutElement_AxisCalls handles each
    // and reuses whichever is there.
    if (line != nullptr && line->axisReady[0] && line->axisReady[1])
    {
        axes[0] = line->axis[0];
        axes[1] = line->axis[1];
        return;
    }
    axes[0] = ILayoutElement_AxisCalls(element, klass, 0);
    axes[1] = ILayoutElement_AxisCalls(element, klass, 1);
}

namespace
{
// Fills in whichever axes are missing and returns the line's own array, not a copy. Kept out of
// line so that the quick path in ILayoutElement_KeptBothAxisCalls stays small.
__attribute__((noinline)) const LayoutElementAxisCalls* KeepBothAxisCalls(ScriptingObject* element,
                                                                          ScriptingClass* klass)
{
    ElementSlotMemo::Line* line = MemoLine(element, klass);
    if (line == nullptr)
        return nullptr;
    // The returned copy is ignored: the call is made for what it stores in the line.
    if (!line->axisReady[0])
        ILayoutElement_AxisCalls(element, klass, 0);
    if (!line->axisReady[1])
        ILayoutElement_AxisCalls(element, klass, 1);
    return line->axis;
}
} // namespace

const LayoutElementAxisCalls* ILayoutElement_KeptBothAxisCalls(ScriptingObject* element, ScriptingClass* klass)
{
    // A group asks child after child of one class, whose line is then ready: that answer needs no frame.
    const uint32_t generation = UIComponentLookup_GatheringGeneration();
    const ElementSlotMemo::Line& line = ElementSlotMemo::LineOf(klass);
    // Repeats the checks of MemoLine without resetting the line. Any mismatch falls through to
    // KeepBothAxisCalls, which refills the line, or returns null when no scope is open.
    if (generation != 0 && element != nullptr && line.klass == klass && line.generation == generation &&
        line.axisReady[0] && line.axisReady[1])
        return line.axis;
    return KeepBothAxisCalls(element, klass);
}

bool ILayoutElement_CalculatesNothing(ScriptingObject* element, ScriptingClass* klass)
{
    ElementSlotMemo::Line* line = MemoLine(element, klass);
    // Without a line the question is not examined, so false here means "not known" and the caller
    // should make the calls.
    if (line == nullptr)
        return false;
    // Both calculations must be plain for a yes. The vertical one is not even resolved when the
    // horizontal one already fails.
    if (line->inert < 0)
        line->inert =
            LayoutSizeRecords_IsPlainMethod(ResolvedSlot(element, line, kLayoutCalculateInputHorizontal)) &&
                    LayoutSizeRecords_IsPlainMethod(ResolvedSlot(element, line, kLayoutCalculateInputVertical))
                ? 1
                : 0;
    return line->inert != 0;
}

int32_t ILayoutElement_get_layoutPriority(ScriptingObject* element)
{
    return reinterpret_cast<int32_t (*)(ScriptingObject*)>(ElementSlot(element, kLayoutPriority))(element);
}

void ILayoutController_SetLayoutHorizontal(ScriptingObject* controller)
{
    // Controller slots are bare indices: 0 is SetLayoutHorizontal and 1 is SetLayoutVertical,
    // following the ILayoutController block below.
    reinterpret_cast<void (*)(ScriptingObject*)>(ControllerSlot(controller, 0))(controller);
}

void ILayoutController_SetLayoutVertical(ScriptingObject* controller)
{
    reinterpret_cast<void (*)(ScriptingObject*)>(ControllerSlot(controller, 1))(controller);
}

#define LAYOUT_INTERFACE(Token, name) \
    VO2ROD_INTERFACE_BEGIN(Token, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", name, kTypeAttrPublic)

// The order of these methods must match LayoutElementSlot, because callers pass those values as
// interface indices. Swapping two size getters would go unnoticed by the compiler, as they share
// one signature.
LAYOUT_INTERFACE(VuruzEngine_UI_ILayoutElement, "ILayoutElement")
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t property = pub | kMethodAttrSpecialName;
    VO2ROD_ABSTRACT_METHOD("CalculateLayoutInputHorizontal", "System.Void", "", pub);
    VO2ROD_ABSTRACT_METHOD("CalculateLayoutInputVertical", "System.Void", "", pub);
    VO2ROD_ABSTRACT_METHOD("get_minWidth", "System.Single", "", property);
    VO2ROD_ABSTRACT_METHOD("get_preferredWidth", "System.Single", "", property);
    VO2ROD_ABSTRACT_METHOD("get_flexibleWidth", "System.Single", "", property);
    VO2ROD_ABSTRACT_METHOD("get_minHeight", "System.Single", "", property);
    VO2ROD_ABSTRACT_METHOD("get_preferredHeight", "System.Single", "", property);
    VO2ROD_ABSTRACT_METHOD("get_flexibleHeight", "System.Single", "", property);
    VO2ROD_ABSTRACT_METHOD("get_layoutPriority", "System.Int32", "", property);
VO2ROD_CLASS_END()

LAYOUT_INTERFACE(VuruzEngine_UI_ILayoutController, "ILayoutController")
    VO2ROD_ABSTRACT_METHOD("SetLayoutHorizontal", "System.Void", "", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("SetLayoutVertical", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

LAYOUT_INTERFACE(VuruzEngine_UI_ILayoutGroup, "ILayoutGroup")
    builder.Interface("VuruzEngine.UI.ILayoutController");
// Adds no methods of its own; the two SetLayout calls come from ILayoutController, so
// ControllerSlot resolves against that interface.
VO2ROD_CLASS_END()

LAYOUT_INTERFACE(VuruzEngine_UI_ILayoutSelfController, "ILayoutSelfController")
    builder.Interface("VuruzEngine.UI.ILayoutController");
VO2ROD_CLASS_END()

LAYOUT_INTERFACE(VuruzEngine_UI_ILayoutIgnorer, "ILayoutIgnorer")
    VO2ROD_ABSTRACT_METHOD("get_ignoreLayout", "System.Boolean", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
#undef LAYOUT_INTERFACE

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The layout system's component interfaces: VuruzEngine.UI.ILayoutElement (size inputs),
// ILayoutController (sets sizes and positions), and the controller kinds ILayoutGroup (lays out its
// children) and ILayoutSelfController (sizes its own rect), plus ILayoutIgnorer. Calls dispatch
// through the component's class.
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ILayoutElement);
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ILayoutController);
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ILayoutGroup);
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ILayoutSelfController);
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ILayoutIgnorer);

// Slots of ILayoutElement, in declaration order.
enum LayoutElementSlot : uint32_t
{
    kLayoutCalculateInputHorizontal = 0,
    kLayoutCalculateInputVertical = 1,
    kLayoutMinWidth = 2,
    kLayoutPreferredWidth = 3,
    kLayoutFlexibleWidth = 4,
    kLayoutMinHeight = 5,
    kLayoutPreferredHeight = 6,
    kLayoutFlexibleHeight = 7,
    kLayoutPriority = 8,
};

// One of the two calculation slots.
void ILayoutElement_Calculate(ScriptingObject* element, LayoutElementSlot slot);
// The method a calculation slot resolves to, and its call: a caller may want to know what it calls.
const void* ILayoutElement_CalculationOf(ScriptingObject* element, LayoutElementSlot slot);
void ILayoutElement_CallCalculation(ScriptingObject* element, const void* calculation);
// One of the six size slots.
float ILayoutElement_Size(ScriptingObject* element, LayoutElementSlot slot);
int32_t ILayoutElement_get_layoutPriority(ScriptingObject* element);
// An element's (of class klass) priority and its min, preferred and flexible sizes of an axis (0
// horizontal, any other vertical), resolved together: a layout group asks every child all four. behaviour tells
// whether the element's class is a behaviour, whose calls count only while it is active and enabled;
// stored whether its priority and all six sizes are plain methods (LayoutSizeRecords).
struct LayoutElementAxisCalls
{
    bool behaviour;
    bool stored;
    int32_t (*priority)(ScriptingObject* element);
    float (*min)(ScriptingObject* element);
    float (*preferred)(ScriptingObject* element);
    float (*flexible)(ScriptingObject* element);
    // When each of the four calls only reads a field of the element (LayoutSizeRecords), the fields'
    // offsets in the same order; else fields is false.
    bool fields;
    int32_t priorityField;
    int32_t minField;
    int32_t preferredField;
    int32_t flexibleField;
};
LayoutElementAxisCalls ILayoutElement_AxisCalls(ScriptingObject* element, ScriptingClass* klass, int32_t axis);
// Both axes' calls at once (axes[0] horizontal, axes[1] vertical).
void ILayoutElement_BothAxisCalls(ScriptingObject* element, ScriptingClass* klass, LayoutElementAxisCalls axes[2]);
// The same calls as kept for the class while a gathering scope is open (null while none is): a
// group asks them of child after child. Valid until calls are resolved for another class.
const LayoutElementAxisCalls* ILayoutElement_KeptBothAxisCalls(ScriptingObject* element, ScriptingClass* klass);
// Whether both of the element's calculations (klass is its class) are plain methods, so that
// calling them does nothing.
bool ILayoutElement_CalculatesNothing(ScriptingObject* element, ScriptingClass* klass);
void ILayoutController_SetLayoutHorizontal(ScriptingObject* controller);
void ILayoutController_SetLayoutVertical(ScriptingObject* controller);

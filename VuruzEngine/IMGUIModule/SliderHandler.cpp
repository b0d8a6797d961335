/*
 * Runs one slider or scrollbar for the current event and returns its new value. Handle picks the
 * step for mouse down, drag, up or repaint, and these share the geometry helpers that turn values
 * into pixels and back. What must outlast the call lives elsewhere: the drag start in the
 * SliderState of the control id, and the hot control, trough side and next paging time behind the
 * control links. A press either starts a drag or begins paging, and repaints continue the paging
 * while the button is held.
 */
#include "VuruzEngine/IMGUIModule/SliderHandler.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUIControlLinks.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"
#include "VuruzEngine/IMGUIModule/SliderState.h"

namespace
{
// A pressed track pages once at once, again after the first delay and then at the repeat interval.
constexpr int64_t kFirstStepTicks = 250 * 10000;
// A DateTime tick is 100 ns, so 10000 ticks are one millisecond and this is 30 ms.
constexpr int64_t kRepeatStepTicks = 30 * 10000;
// A thumb is grabbed within at least this many pixels in each direction.
constexpr float kMinThumbSelection = 12.0f;

GUIControlLinks& Links()
{
    return GetGUIControlLinks();
}

// The left and top edges count as inside, the right and bottom ones do not: with x 10 and width
// 20, 10 is in and 30 is out.
bool Contains(const VuruzEngine_Rect& r, VuruzEngine_Vector2 p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Fills out as left, right, top, bottom, with zeros when no padding link is set.
void Padding(ScriptingObject* style, int32_t out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0;
    if (Links().padding != nullptr)
        Links().padding(style, out);
}

VuruzEngine_Vector2 MousePosition()
{
    VuruzEngine_Event* event = Event_get_current();
    return event != nullptr ? Event_get_mousePosition(event) : VuruzEngine_Vector2{0.0f, 0.0f};
}

int64_t Now()
{
    System_DateTime now = Links().now();
    return DateTime_get_Ticks(&now);
}

// Without the link the time is 0, which makes a step due at once.
int64_t NextScrollStep()
{
    if (Links().nextScrollStepTime == nullptr)
        return 0;
    System_DateTime time = Links().nextScrollStepTime();
    return DateTime_get_Ticks(&time);
}

// Capped because a DateTime cannot hold more than its maximum tick count.
void SetNextScrollStep(int64_t ticks)
{
    if (Links().setNextScrollStepTime == nullptr)
        return;
    System_DateTime time;
    DateTime_ctor_ticks_kind(&time, std::min(ticks, kDateTimeMaxTicks), kDateTimeKindLocal);
    Links().setNextScrollStepTime(time);
}

// 0 means no trough press is under way; 1 and -1 are the sides CurrentTroughSide gives.
int32_t ScrollTroughSide()
{
    return Links().scrollTroughSide != nullptr ? Links().scrollTroughSide() : 0;
}

void SetScrollTroughSide(int32_t side)
{
    if (Links().setScrollTroughSide != nullptr)
        Links().setScrollTroughSide(side);
}

void SetChanged()
{
    if (Links().setChanged != nullptr)
        Links().setChanged(true);
}

void UseEvent()
{
    if (VuruzEngine_Event* event = Event_get_current())
        Event_Use(event);
}

// Raises InvalidCastException when the store gives nothing or an object of another class, so
// callers may use the result unchecked.
VuruzEngine_SliderState* State(SliderHandler* self)
{
    ScriptingClass* klass = VO2ROD_CLASS(VuruzEngine_SliderState);
    ScriptingObject* object = Links().stateObject != nullptr ? Links().stateObject(klass, self->id) : nullptr;
    if (object == nullptr || scripting_object_get_class(object) != klass)
        RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
    return reinterpret_cast<VuruzEngine_SliderState*>(object);
}

// Measured from the slider's own edge, before its padding.
float MousePositionAlong(SliderHandler* self)
{
    const VuruzEngine_Vector2 mouse = MousePosition();
    return self->horizontal ? mouse.x - self->position.x : mouse.y - self->position.y;
}

float MinValue(SliderHandler* self)
{
    return std::min(self->start, self->end);
}

// The value marks the near edge of the visible part, so it must stop one size short: 0 to 100 with
// size 20 ends at 80.
float MaxValue(SliderHandler* self)
{
    return std::max(self->start, self->end) - self->size;
}

float Clamp(SliderHandler* self, float value)
{
    return std::min(std::max(value, MinValue(self)), MaxValue(self));
}

// A fixed size of 0 in the style means none, and the thumb is then as long as its own padding.
float ThumbSize(SliderHandler* self)
{
    int32_t padding[4];
    Padding(self->thumb, padding);
    if (self->horizontal)
    {
        const float fixed = Links().fixedWidth != nullptr ? Links().fixedWidth(self->thumb) : 0.0f;
        return fixed != 0.0f ? fixed : static_cast<float>(padding[0] + padding[1]);
    }
    const float fixed = Links().fixedHeight != nullptr ? Links().fixedHeight(self->thumb) : 0.0f;
    return fixed != 0.0f ? fixed : static_cast<float>(padding[2] + padding[3]);
}

// Pixels the thumb travels per unit of value. A 200 pixel track without padding, a 10 pixel thumb
// and a range of 0 to 100 give 190 / 100 = 1.9. The result is negative when start is above end,
// which the other helpers rely on.
float PixelsPerValue(SliderHandler* self)
{
    if (self->start == self->end)
        return 0.0f;
    int32_t padding[4];
    Padding(self->slider, padding);
    const float track = self->horizontal ? self->position.width - static_cast<float>(padding[0] + padding[1])
                                         : self->position.height - static_cast<float>(padding[2] + padding[3]);
    return (track - ThumbSize(self)) / (self->end - self->start);
}

// Without pixels per value no position maps to a value: the slider then acts as one whose start
// equals its end instead of dividing by zero.
bool IsInert(SliderHandler* self)
{
    return PixelsPerValue(self) == 0.0f;
}

VuruzEngine_Rect ThumbRect(SliderHandler* self)
{
    const float p = PixelsPerValue(self);
    const float c = Clamp(self, self->currentValue);
    const float thumb = ThumbSize(self);
    int32_t padding[4];
    Padding(self->slider, padding);
    const float left = static_cast<float>(padding[0]), top = static_cast<float>(padding[2]);
    const float horizontalSum = static_cast<float>(padding[0] + padding[1]);
    const float verticalSum = static_cast<float>(padding[2] + padding[3]);
    const VuruzEngine_Rect& r = self->position;
    if (self->horizontal)
    {
        if (self->start < self->end)
            return VuruzEngine_Rect{(c - self->start) * p + r.x + left, r.y + top, self->size * p + thumb,
                                    r.height - verticalSum};
        // Here p is negative, so subtracting size * p lengthens the thumb. From 100 down to 0 with
        // size 20, value 80 gives (80 + 20 - 100) * p = 0, the near end of the track.
        return VuruzEngine_Rect{(c + self->size - self->start) * p + r.x + left, r.y, thumb - self->size * p, r.height};
    }
    if (self->start < self->end)
        return VuruzEngine_Rect{r.x + left, (c - self->start) * p + r.y + top, r.width - horizontalSum,
                                self->size * p + thumb};
    return VuruzEngine_Rect{r.x + left, (c + self->size - self->start) * p + r.y + top, r.width - horizontalSum,
                            thumb - self->size * p};
}

// Widens a small thumb evenly around its middle: a width of 4 becomes 12 and x moves 4 to the
// left. Used for grabbing, not for drawing.
VuruzEngine_Rect ThumbSelectionRect(SliderHandler* self)
{
    VuruzEngine_Rect r = ThumbRect(self);
    if (r.width < kMinThumbSelection)
    {
        r.x -= (kMinThumbSelection - r.width) * 0.5f;
        r.width = kMinThumbSelection;
    }
    if (r.height < kMinThumbSelection)
    {
        r.y -= (kMinThumbSelection - r.height) * 0.5f;
        r.height = kMinThumbSelection;
    }
    return r;
}

// Divides by PixelsPerValue, so callers must rule out an inert slider first. With size 0, a 10
// pixel thumb and 1.9 pixels per value, a mouse at 100 gives (100 - 5) / 1.9 = 50. The result is
// not clamped.
float ValueForMouse(SliderHandler* self)
{
    const VuruzEngine_Rect thumb = ThumbRect(self);
    const float extent = self->horizontal ? thumb.width : thumb.height;
    return self->start + (MousePositionAlong(self) - extent * 0.5f) / PixelsPerValue(self) - self->size * 0.5f;
}

// Compared with the thumb's near edge, so a mouse over the thumb also counts as side 1.
int32_t CurrentTroughSide(SliderHandler* self)
{
    const VuruzEngine_Vector2 mouse = MousePosition();
    const VuruzEngine_Rect thumb = ThumbRect(self);
    return (self->horizontal ? mouse.x > thumb.x : mouse.y > thumb.y) ? 1 : -1;
}

// Moves by nine tenths of the size, so a little of the old page stays in view: size 20 steps by
// 18, from 30 to 48 past the thumb's far edge and to 12 otherwise. The step changes sign for a
// reversed range so that it still heads towards the mouse.
float PageMovementValue(SliderHandler* self)
{
    const VuruzEngine_Rect thumb = ThumbRect(self);
    const float pageUpBound = self->horizontal ? thumb.x + thumb.width - self->position.x
                                               : thumb.y + thumb.height - self->position.y;
    float step = self->size * 0.9f;
    if (self->start > self->end)
        step = -step;
    return MousePositionAlong(self) > pageUpBound ? Clamp(self, self->currentValue + step)
                                                  : Clamp(self, self->currentValue - step);
}

bool SupportsPageMovements(SliderHandler* self)
{
    return self->size != 0.0f && Links().usePageScrollbars != nullptr && Links().usePageScrollbars();
}

// OnMouseDrag works from this pair, so both must describe the same moment.
void StartDrag(SliderHandler* self, float value)
{
    VuruzEngine_SliderState* state = State(self);
    state->dragStartPos = MousePositionAlong(self);
    state->dragStartValue = value;
    state->isDragging = true;
}

float OnMouseDown(SliderHandler* self)
{
    if (!Contains(self->position, MousePosition()) || IsInert(self))
        return self->currentValue;
    // Cleared before anything else so that a thumb drag is not taken for a held trough press by
    // OnRepaint, which would release the hot control.
    SetScrollTroughSide(0);
    Links().setHotControl(self->id);
    UseEvent();
    if (Contains(ThumbSelectionRect(self), MousePosition()))
    {
        // A grab leaves the value alone and does not report a change; the clamped value matches
        // where the thumb is drawn.
        StartDrag(self, Clamp(self, self->currentValue));
        return self->currentValue;
    }
    SetChanged();
    if (SupportsPageMovements(self))
    {
        // Makes OnMouseDrag ignore mouse moves while the press is paging.
        State(self)->isDragging = false;
        SetNextScrollStep(Now() + kFirstStepTicks);
        SetScrollTroughSide(CurrentTroughSide(self));
        return PageMovementValue(self);
    }
    const float value = ValueForMouse(self);
    // The drag keeps the unclamped value, so after a press beyond the range the result rests at
    // the bound until the mouse has come back far enough.
    StartDrag(self, value);
    return Clamp(self, value);
}

// Works from the start of the drag instead of adding up moves, so overshooting an end and
// returning puts the thumb back under the mouse. At 1.9 pixels per value, a drag begun at 100 with
// value 50 gives 60 at 119.
float OnMouseDrag(SliderHandler* self)
{
    if (Links().hotControl() != self->id || IsInert(self))
        return self->currentValue;
    VuruzEngine_SliderState* state = State(self);
    if (!state->isDragging)
        return self->currentValue;
    SetChanged();
    UseEvent();
    return Clamp(self, state->dragStartValue + (MousePositionAlong(self) - state->dragStartPos) / PixelsPerValue(self));
}

// Acts only for the slider that holds the hot control, so a release elsewhere leaves the event for
// its owner.
float OnMouseUp(SliderHandler* self)
{
    if (Links().hotControl() == self->id)
    {
        UseEvent();
        Links().setHotControl(0);
    }
    return self->currentValue;
}

// Draws the track and thumb, then carries on a held trough press, since holding the button still
// sends no mouse event.
float OnRepaint(SliderHandler* self)
{
    GUIControlLinks& links = Links();
    ScriptingObject* none = links.contentNone != nullptr ? links.contentNone() : nullptr;
    if (links.drawControl != nullptr)
        links.drawControl(self->slider, self->position, none, self->id, false);
    // The thumb is left out when the value lies outside the range, as it does for any value when
    // size exceeds the range.
    if (!IsInert(self) && MinValue(self) <= self->currentValue && self->currentValue <= MaxValue(self) &&
        links.drawControl != nullptr)
        links.drawControl(self->thumb, ThumbRect(self), none, self->id, false);
    if (Links().hotControl() != self->id || !Contains(self->position, MousePosition()) || IsInert(self))
        return self->currentValue;
    if (Contains(ThumbRect(self), MousePosition()))
    {
        // Paging has brought the thumb under the mouse, so the press is finished. Side 0 means a
        // thumb drag, which must keep the hot control.
        if (ScrollTroughSide() != 0)
            Links().setHotControl(0);
        return self->currentValue;
    }
    // Asks for another repaint so that the time check below runs again without new input.
    if (links.repaint != nullptr)
        links.repaint();
    if (Now() < NextScrollStep())
        return self->currentValue;
    // Once the thumb has passed the mouse the side differs, and stopping here keeps it from paging
    // back and forth.
    if (CurrentTroughSide(self) != ScrollTroughSide())
        return self->currentValue;
    SetNextScrollStep(Now() + kRepeatStepTicks);
    if (SupportsPageMovements(self))
    {
        State(self)->isDragging = false;
        SetChanged();
        return PageMovementValue(self);
    }
    return Clamp(self, self->currentValue);
}
} // namespace

void SliderHandler_ctor(SliderHandler* self, VuruzEngine_Rect position, float currentValue, float size, float start,
                        float end, ScriptingObject* slider, ScriptingObject* thumb, bool horizontal, int32_t id)
{
    *self = SliderHandler{position, currentValue, size, start, end, slider, thumb, horizontal, id};
}

// Returns the current value unchanged when a style or the event is missing, and for event types
// the slider does not handle.
float SliderHandler_Handle(SliderHandler* self)
{
    VuruzEngine_Event* event = Event_get_current();
    if (self->slider == nullptr || self->thumb == nullptr || event == nullptr)
        return self->currentValue;
    switch (Event_GetTypeForControl(event, self->id))
    {
    case kEventMouseDown: return OnMouseDown(self);
    case kEventMouseUp: return OnMouseUp(self);
    case kEventMouseDrag: return OnMouseDrag(self);
    case kEventRepaint: return OnRepaint(self);
    default: return self->currentValue;
    }
}

// The managed view of the struct, with its fields in the same order; the constructor's type list
// follows the parameters of SliderHandler_ctor.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SliderHandler, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "SliderHandler",
                       kTypeAttrNotPublic)
    VO2ROD_FIELD(position, "VuruzEngine.Rect", kFieldAttrPrivate);
    VO2ROD_FIELD(currentValue, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(size, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(start, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(end, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(slider, "VuruzEngine.GUIStyle", kFieldAttrPrivate);
    VO2ROD_FIELD(thumb, "VuruzEngine.GUIStyle", kFieldAttrPrivate);
    VO2ROD_FIELD(horizontal, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", SliderHandler_ctor, "System.Void",
                  "VuruzEngine.Rect,System.Single,System.Single,System.Single,System.Single,System.Object,"
                  "System.Object,System.Boolean,System.Int32",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Handle", SliderHandler_Handle, "System.Single", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

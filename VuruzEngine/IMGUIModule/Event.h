#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.EventType values the managed GUI gives meaning to.
enum ManagedEventType : int32_t
{
    kEventMouseDown = 0,
    kEventMouseUp = 1,
    kEventMouseMove = 2,
    kEventMouseDrag = 3,
    kEventKeyDown = 4,
    kEventKeyUp = 5,
    kEventScrollWheel = 6,
    kEventRepaint = 7,
    kEventLayout = 8,
    kEventIgnore = 11,
    kEventUsed = 12,
    kEventValidateCommand = 13,
    kEventExecuteCommand = 14,
    kEventContextClick = 16,
    kEventMouseEnterWindow = 20,
    kEventMouseLeaveWindow = 21,
};

// VuruzEngine.EventModifiers bits.
enum ManagedEventModifiers : int32_t
{
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    kModifierCommand = 8,
    kModifierNumeric = 0x10,
    kModifierCapsLock = 0x20,
    kModifierFunctionKey = 0x40,
};

// VuruzEngine.Event: the managed view of one native GUI event record. Every property is one internal
// call on the record, so two events sharing a record see the same values. Main thread only.
struct VuruzEngine_Event
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Event);

struct VuruzEngine_Event_StaticFields
{
    VuruzEngine_Event* s_Current;
    VuruzEngine_Event* s_MasterEvent;
};

void Event_ctor(VuruzEngine_Event* self);
void Event_ctor(VuruzEngine_Event* self, int32_t displayIndex);
VuruzEngine_Event* Event_New();
// Frees the record once; later calls do nothing.
void Event_Finalize(VuruzEngine_Event* self);
// Tests: forgets the master and the current event, so that the next pass makes a master again.
void Event_ClearRoots();

int32_t Event_get_rawType(VuruzEngine_Event* self);
int32_t Event_get_type(VuruzEngine_Event* self);
void Event_set_type(VuruzEngine_Event* self, int32_t value);
int32_t Event_GetTypeForControl(VuruzEngine_Event* self, int32_t controlID);
VuruzEngine_Vector2 Event_get_mousePosition(VuruzEngine_Event* self);
VuruzEngine_Vector2 Event_get_delta(VuruzEngine_Event* self);
int32_t Event_get_modifiers(VuruzEngine_Event* self);
void Event_set_modifiers(VuruzEngine_Event* self, int32_t value);
int32_t Event_get_clickCount(VuruzEngine_Event* self);
uint16_t Event_get_character(VuruzEngine_Event* self);
void Event_set_character(VuruzEngine_Event* self, uint16_t value);
int32_t Event_get_keyCode(VuruzEngine_Event* self);
void Event_set_keyCode(VuruzEngine_Event* self, int32_t value);
void Event_set_displayIndex(VuruzEngine_Event* self, int32_t value);
ScriptingString* Event_get_commandName(VuruzEngine_Event* self);
bool Event_get_shift(VuruzEngine_Event* self);
bool Event_get_alt(VuruzEngine_Event* self);
bool Event_get_isKey(VuruzEngine_Event* self);
bool Event_get_isMouse(VuruzEngine_Event* self);

// Copies the oldest queued input event into the event's record; false when the queue is empty.
bool Event_PopEvent(VuruzEngine_Event* outEvent);
void Event_Internal_MakeMasterEventCurrent(int32_t displayIndex);
VuruzEngine_Event* Event_get_current();
// Repaint and layout events warn and are still used.
void Event_Use(VuruzEngine_Event* self);

// Key events compare by key code, mouse events by position; the caps-lock bit never distinguishes.
bool Event_Equals(VuruzEngine_Event* self, ScriptingObject* other);
int32_t Event_GetHashCode(VuruzEngine_Event* self);
ScriptingString* Event_ToString(VuruzEngine_Event* self);
// "#" Shift, "%" Command, "&" Alt, "^" Control, then a key name ("home", "[+]", "f3"), a single
// character or a KeyCode member name. An unknown name logs an error and leaves the key code 0.
VuruzEngine_Event* Event_FromKeyString(ScriptingString* key);

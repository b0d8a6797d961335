#include "Modules/IMGUI/GUIState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Export/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

using namespace IMGUIBindings;

namespace
{
GUIEvent& Self(ScriptingObjectPtr self)
{
    return GetRequiredNativePointer<GUIEvent>(self);
}

// The GUI keeps fixed tables of eight displays: an index from a script is checked before it gets near one.
void CheckDisplayIndex(int32_t displayIndex)
{
    if (!IsValidGUIDisplay(displayIndex))
        RaiseArgumentException("Display index %d is out of range: it must be between 0 and %d.", displayIndex,
                               kGUIDisplayCount - 1);
}

GUIState* StateOfDisplay(const GUIEvent& event)
{
    IIMGUI* gui = GetIIMGUI();
    return gui != nullptr ? gui->GetGUIStateForDisplay(event.m_DisplayIndex) : nullptr;
}

// A state may still point at an event that managed code lets go of: freeing it must not leave the
// state's current event dangling. The display may have changed since it was made current, so the
// current display's state is checked too.
void ForgetInStates(const GUIEvent& event)
{
    IIMGUI* gui = GetIIMGUI();
    if (gui == nullptr)
        return;
    if (GUIState* state = gui->GetGUIStateForDisplay(event.m_DisplayIndex))
        state->ForgetEvent(&event);
    if (GUIState* state = gui->GetGUIState())
        state->ForgetEvent(&event);
}
} // namespace

intptr_t InternalCalls::Event_Internal_Create(int32_t displayIndex)
{
    CheckDisplayIndex(displayIndex);
    GUIEvent* event = VZ_NEW_ALIGNED(GUIEvent, kMemEditorGui, 8)(displayIndex);
    return reinterpret_cast<intptr_t>(event);
}

void InternalCalls::Event_Internal_Destroy(intptr_t pointer)
{
    GUIEvent* event = reinterpret_cast<GUIEvent*>(pointer);
    if (event == nullptr)
        return;
    ForgetInStates(*event);
    // The destructor frees the command name before the record goes.
    VZ_DELETE(event, kMemEditorGui);
}

int32_t InternalCalls::Event_get_rawType(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).m_Type);
}

int32_t InternalCalls::Event_get_type(ScriptingObjectPtr self)
{
    const GUIEvent& event = Self(self);
    GUIState* state = StateOfDisplay(event);
    return state != nullptr ? GetIIMGUI()->GetFilteredType(*state, event) : static_cast<int32_t>(event.m_Type);
}

void InternalCalls::Event_set_type(ScriptingObjectPtr self, int32_t type)
{
    Self(self).m_Type = type;
}

int32_t InternalCalls::Event_GetTypeForControl(ScriptingObjectPtr self, int32_t controlID)
{
    const GUIEvent& event = Self(self);
    GUIState* state = StateOfDisplay(event);
    return state != nullptr ? GetIIMGUI()->GetTypeForControl(*state, event, controlID)
                            : static_cast<int32_t>(event.m_Type);
}

void InternalCalls::Event_get_mousePosition_Injected(ScriptingObjectPtr self, void* result)
{
    const GUIEvent& event = Self(self);
    StoreVector(result, Vector2f(event.m_MousePosition[0], event.m_MousePosition[1]));
}

void InternalCalls::Event_get_delta_Injected(ScriptingObjectPtr self, void* result)
{
    const GUIEvent& event = Self(self);
    StoreVector(result, Vector2f(event.m_Delta[0], event.m_Delta[1]));
}

int32_t InternalCalls::Event_get_modifiers(ScriptingObjectPtr self)
{
    return Self(self).m_Modifiers;
}

void InternalCalls::Event_set_modifiers(ScriptingObjectPtr self, int32_t modifiers)
{
    Self(self).m_Modifiers = modifiers;
}

int32_t InternalCalls::Event_get_clickCount(ScriptingObjectPtr self)
{
    return Self(self).m_ClickCount;
}

// Character and key code are 16-bit in the record: wider values keep their low half.
uint16_t InternalCalls::Event_get_character(ScriptingObjectPtr self)
{
    return Self(self).m_Character;
}

void InternalCalls::Event_set_character(ScriptingObjectPtr self, uint16_t character)
{
    Self(self).m_Character = character;
}

int32_t InternalCalls::Event_get_keyCode(ScriptingObjectPtr self)
{
    return Self(self).m_KeyCode;
}

void InternalCalls::Event_set_keyCode(ScriptingObjectPtr self, int32_t keyCode)
{
    Self(self).m_KeyCode = static_cast<uint16_t>(keyCode);
}

void InternalCalls::Event_set_displayIndex(ScriptingObjectPtr self, int32_t displayIndex)
{
    GUIEvent& event = Self(self);
    CheckDisplayIndex(displayIndex);
    event.m_DisplayIndex = displayIndex;
}

ScriptingStringPtr InternalCalls::Event_get_commandName(ScriptingObjectPtr self)
{
    const char* name = Self(self).GetCommandName();
    return CreateScriptingString(core::string(name != nullptr ? name : ""));
}

void InternalCalls::Event_Internal_Use(ScriptingObjectPtr self)
{
    Self(self).m_Type = kGUIEventUsed;
}

ScriptingBool InternalCalls::Event_PopEvent(ScriptingObjectPtr event)
{
    return GetCurrentEventState().PopFront(Self(event)) ? 1 : 0;
}

void InternalCalls::Event_Internal_SetNativeEvent(intptr_t pointer)
{
    GUIEvent* event = reinterpret_cast<GUIEvent*>(pointer);
    if (event == nullptr)
        return;
    if (GUIState* state = StateOfDisplay(*event))
        state->SetEvent(event);
}

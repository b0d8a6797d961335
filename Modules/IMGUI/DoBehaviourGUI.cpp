/*
 * Opens the clip state, the GUI state and the managed GUI in that order around one OnGUI call,
 * then closes them on either of two paths. A normal return ends the managed side first and the
 * clips last; an exception lets the managed side judge it and drops the clips without a balance
 * check.
 */
#include "Modules/IMGUI/DoBehaviourGUI.h"
#include "Modules/IMGUI/GUIState.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
ScriptingObjectPtr ManagedInstanceOf(int32_t instanceID)
{
    // The cast of a null object gives null too, so a stale id and an object of another kind end
    // alike.
    Object* object = InstanceIDToObject(instanceID);
    MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(object);
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}
} // namespace

bool DoBehaviourGUI(int32_t displayIndex, ControlIDList& controlIDs, int32_t layoutType, int32_t skinMode,
                    const ScriptingMethod* method, int32_t instanceID)
{
    GUIState* state = GetGUIStateForDisplay(displayIndex);
    if (state == nullptr || state->GetShared().m_ReloadInProgress != 0 || state->GetEvent() == nullptr)
        return false;
    ScriptingObjectPtr instance = ManagedInstanceOf(instanceID);
    if (instance == nullptr)
        return false;

    GUIClipState& clips = state->m_CanvasGUIState.m_GUIClipState;
    clips.BeginOnGUI(*state->GetEvent());
    state->BeginOnGUI(controlIDs);
    InvokeBeginGUI(skinMode, instanceID, layoutType);

    ScriptingInvocation invocation(instance, method);
    // Logging waits until InvokeEndGUIFromException has said whether it took the exception over.
    invocation.SetLogException(false);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);

    if (exception == nullptr)
    {
        InvokeEndGUI(layoutType);
        state->EndOnGUI();
        // Managed code may have made another event current meanwhile.
        if (GUIEvent* event = state->GetEvent())
            clips.EndOnGUI(*event);
    }
    else
    {
        const bool handled = InvokeEndGUIFromException(exception);
        clips.Discard();
        state->EndOnGUI();
        // A handled exception falls through, so the event can still count as used.
        if (!handled)
        {
            LogScriptingException(exception, instanceID);
            return false;
        }
    }
    GUIEvent* event = state->GetEvent();
    return event != nullptr && event->m_Type == kGUIEventUsed;
}

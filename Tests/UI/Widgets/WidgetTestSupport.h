#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"

class DelayedCallManager;
class TimeManager;

// A script component of the managed class, enabled and awake on the object; its managed instance.
ScriptingObject* AddScriptComponent(GameObject& gameObject, ScriptingClassPtr klass);

// The time and delayed-call managers of play mode, which script components and deferred destroys
// need, current while started.
class PlayModeManagers
{
public:
    void Start();
    // Runs the calls still waiting (the deferred destroys among them) before it goes.
    void Stop();

private:
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};

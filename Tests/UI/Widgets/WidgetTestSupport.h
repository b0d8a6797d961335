#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"

class DelayedCallManager;
class TimeManager;

// A script component of the managed class, enabled and awake on the object; its managed instance.
ScriptingObject* AddScriptComponent(GameObject& gameObject, ScriptingClassPtr klass);

// A material of the built-in UI shader, which carries the stencil properties and a main texture;
// the shader's instance ID joins made, for the caller to destroy.
VuruzEngine_Material* NewBuiltinUIMaterial(std::vector<int32_t>& made);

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

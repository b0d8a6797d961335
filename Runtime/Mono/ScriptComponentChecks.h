#pragma once
#include <cstdint>
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/CoreString.h"

class MonoScript;

// The script checks of adding a component: the script asset must name a usable behaviour class, a
// class marked for one instance per game object is refused a second time, and the classes a script
// requires are added before it. The object model's add-component rules call them through their
// canAddScriptComponent hook, which the scripting start-up installs. Main thread only.

// True only for a behaviour class (type code 0); otherwise the error text of the code, where %s is
// the script's name.
bool CheckScriptTypeMatchesFile(int32_t scriptType, const char* scriptName, core::string* error);
// The same for a script asset; a null script "couldn't be found".
bool CheckScriptClassMatchesFile(const MonoScript* script, core::string* error);

// The script part of CanAddComponent for a request of type (MonoBehaviour or derived) and its
// class: appends what the class requires to toAdd through CanAddComponent, the request itself is
// appended by the caller.
bool CanAddScriptComponent(GameObject& gameObject, const Vuruz::Type* type, ScriptingClassPtr scriptClass,
                           AddComponentRequests& toAdd, AddComponentRequests& pending, core::string* error);

// Sets and clears only the canAddScriptComponent entry of the object model's hooks.
void InstallScriptComponentChecks();
void RemoveScriptComponentChecks();

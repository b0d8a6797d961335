#include "Game/MenuPanelCalls.h"
#include "Game/DelayedAction.h"
#include "Game/DelayedActionRoutine.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

void MenuPanel_RunAfter(VuruzEngine_MonoBehaviour* host, ScriptingObject* target, const char* operation, float delay)
{
    Game_DelayedAction* action = DelayedAction_New(target, operation);
    MonoBehaviour_StartCoroutine(host, &DelayedActionRoutine_New(action, delay)->base.header);
}

System_Action* MenuPanel_Action(ScriptingObject* target, const char* operation)
{
    return reinterpret_cast<System_Action*>(ManagedDelegate::Create(
        VO2ROD_CLASS(System_Action), target,
        scripting_class_get_method_from_name(scripting_object_get_class(target), operation, 0)));
}

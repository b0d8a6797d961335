/*
 * Wraps the named operation in a delayed action and runs it as a coroutine of host; callers get no
 * handle back.
 */
#include "Game/MenuPanelCalls.h"
#include "Game/DelayedAction.h"
#include "Game/DelayedActionRoutine.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

void MenuPanel_RunAfter(VuruzEngine_MonoBehaviour* host, ScriptingObject* target, const char* operation, float delay)
{
    Game_DelayedAction* action = DelayedAction_New(target, operation);
    MonoBehaviour_StartCoroutine(host, &DelayedActionRoutine_New(action, delay)->base.header);
}


/*
 * Builds an action bound to one object and one method found by name, and later runs it. The name
 * is resolved when the action is made, not when it fires.
 */
#include "Game/DelayedAction.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

Game_DelayedAction* DelayedAction_New(ScriptingObject* target, const char* method)
{
    // The search starts at the target's own class and asks for zero parameters, so a method used
    // this way must be registered under exactly this name with an empty parameter list.
    ScriptingMethodPtr callee = scripting_class_get_method_from_name(scripting_object_get_class(target), method, 0);
    return reinterpret_cast<Game_DelayedAction*>(
        ManagedDelegate::Create(VO2ROD_CLASS(Game_DelayedAction), target, callee));
}

void DelayedAction_Invoke(Game_DelayedAction* self)
{
    InvokeSubscribersOrRaise(&self->base, nullptr);
}

VO2ROD_CLASS_BEGIN(Game_DelayedAction, VUZ_GAME_IMAGE, "", "DelayedAction", VO2ROD_DEF(System_MulticastDelegate),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("Invoke", DelayedAction_Invoke, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

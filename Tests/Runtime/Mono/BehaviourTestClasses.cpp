#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
void Nothing(ScriptingObject*) {}
void TakesInt(ScriptingObject*, int32_t) {}
ScriptingObject* NoEnumerator(ScriptingObject*)
{
    return nullptr;
}
} // namespace

// Game.Enemy: a coroutine Update (refused), a coroutine Start (kept for the coroutine slot only), a
// LateUpdate with a parameter (refused), an OnRenderImage with one parameter (refused) and a
// plain Awake; an OnStateEnter for a module's registered slot.
VO2ROD_CLASS_BEGIN(BehaviourTests_Enemy, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Enemy", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Update", NoEnumerator, "System.Collections.IEnumerator", "", kMethodAttrPublic);
    VO2ROD_METHOD("Start", NoEnumerator, "System.Collections.IEnumerator", "", kMethodAttrPublic);
    VO2ROD_METHOD("LateUpdate", TakesInt, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("OnRenderImage", TakesInt, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Awake", Nothing, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnStateEnter", TakesInt, "System.Void", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Base, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Base", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("FixedUpdate", Nothing, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnDestroy", Nothing, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Derived, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Derived", VO2ROD_DEF(BehaviourTests_Base),
                   kTypeAttrPublic)
    VO2ROD_METHOD("FixedUpdate", Nothing, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Abstract, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Abstract",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Plain, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Plain", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Settings, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Settings",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic)
VO2ROD_CLASS_END()

// A second Enemy in the empty namespace.
struct BehaviourTests_PlainEnemy
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_PlainEnemy);
VO2ROD_CLASS_BEGIN(BehaviourTests_PlainEnemy, VUZ_BEHAVIOUR_TEST_IMAGE, "", "Enemy", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Outer, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Outer", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(BehaviourTests_Middle, VUZ_BEHAVIOUR_TEST_IMAGE, "", "Middle", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(BehaviourTests_Outer));
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(BehaviourTests_Inner, VUZ_BEHAVIOUR_TEST_IMAGE, "", "Inner", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(BehaviourTests_Middle));
VO2ROD_CLASS_END()

namespace
{
void TakesIntInt(ScriptingObject*, int32_t, int32_t) {}
void TakesBoolRef(ScriptingObject*, bool*) {}
void Nothing2(ScriptingObject*) {}
void TakesInt2(ScriptingObject*, int32_t) {}
} // namespace

// Engine-message methods: one well formed, three refused for their parameters.
VO2ROD_CLASS_BEGIN(BehaviourTests_Listener, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Listener",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnApplicationQuit", Nothing2, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnTransformParentChanged", TakesInt2, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("OnApplicationPause", TakesIntInt, "System.Void", "System.Int32,System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("OnApplicationFocus", TakesBoolRef, "System.Void", "System.Boolean&", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
BehaviourCallHook s_CallHook = nullptr;

void Logged(const char* message, ScriptingObject* self)
{
    BehaviourCallLog().push_back(message);
    if (s_CallHook != nullptr)
        s_CallHook(message, self);
}

#define VUZ_LOGGED_METHOD(function, text)                                                                              \
    void function(ScriptingObject* self)                                                                               \
    {                                                                                                                  \
        Logged(text, self);                                                                                            \
    }
VUZ_LOGGED_METHOD(Log_InternalAwake, "__internalAwake")
VUZ_LOGGED_METHOD(Log_Awake, "Awake")
VUZ_LOGGED_METHOD(Log_OnEnableInternal, "OnEnableINTERNAL")
VUZ_LOGGED_METHOD(Log_OnEnable, "OnEnable")
VUZ_LOGGED_METHOD(Log_Main, "Main")
VUZ_LOGGED_METHOD(Log_Start, "Start")
VUZ_LOGGED_METHOD(Log_FixedUpdate, "FixedUpdate")
VUZ_LOGGED_METHOD(Log_Update, "Update")
VUZ_LOGGED_METHOD(Log_LateUpdate, "LateUpdate")
VUZ_LOGGED_METHOD(Log_OnDisable, "OnDisable")
VUZ_LOGGED_METHOD(Log_OnDisableInternal, "OnDisableINTERNAL")
VUZ_LOGGED_METHOD(Log_OnDestroy, "OnDestroy")
VUZ_LOGGED_METHOD(Log_LateOnlyLateUpdate, "LateOnly.LateUpdate")
VUZ_LOGGED_METHOD(Log_LateOnlyOnEnable, "LateOnly.OnEnable")
VUZ_LOGGED_METHOD(Log_LateOnlyOnDisable, "LateOnly.OnDisable")
VUZ_LOGGED_METHOD(Log_DataAwake, "Data.Awake")
VUZ_LOGGED_METHOD(Log_DataOnEnable, "Data.OnEnable")
VUZ_LOGGED_METHOD(Log_DataOnDisable, "Data.OnDisable")
VUZ_LOGGED_METHOD(Log_DataOnDisableInternal, "Data.OnDisableINTERNAL")
VUZ_LOGGED_METHOD(Log_DataOnDestroy, "Data.OnDestroy")
VUZ_LOGGED_METHOD(Log_OnGUI, "OnGUI")
#undef VUZ_LOGGED_METHOD

void ThrowingAwake(ScriptingObject* self)
{
    Logged("Awake", self);
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "awake failed"));
}
} // namespace

std::vector<std::string>& BehaviourCallLog()
{
    static std::vector<std::string> log;
    return log;
}

void SetBehaviourCallHook(BehaviourCallHook hook)
{
    s_CallHook = hook;
}

VO2ROD_CLASS_BEGIN(BehaviourTests_Lifecycle, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Lifecycle",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("__internalAwake", Log_InternalAwake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Awake", Log_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnableINTERNAL", Log_OnEnableInternal, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", Log_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Main", Log_Main, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Start", Log_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("FixedUpdate", Log_FixedUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", Log_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("LateUpdate", Log_LateUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", Log_OnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisableINTERNAL", Log_OnDisableInternal, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", Log_OnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_AwakeThrows, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "AwakeThrows",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Awake", ThrowingAwake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", Log_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", Log_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_LateOnly, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "LateOnly",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("LateUpdate", Log_LateOnlyLateUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", Log_LateOnlyOnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", Log_LateOnlyOnDisable, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_Data, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Data",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic)
    VO2ROD_METHOD("Awake", Log_DataAwake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", Log_DataOnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", Log_DataOnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisableINTERNAL", Log_DataOnDisableInternal, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", Log_DataOnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_WithGUI, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "WithGUI",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnGUI", Log_OnGUI, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

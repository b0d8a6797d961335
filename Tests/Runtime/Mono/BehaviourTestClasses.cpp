#include "Tests/Runtime/Mono/BehaviourTestClasses.h"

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

#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Script classes of the script-asset and script-cache tests, in image "BehaviourTests.dll".
#define VUZ_BEHAVIOUR_TEST_IMAGE "BehaviourTests.dll"

struct BehaviourTests_Enemy
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Enemy);
struct BehaviourTests_Base
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Base);
struct BehaviourTests_Derived
{
    BehaviourTests_Base base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Derived);
struct BehaviourTests_Abstract
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Abstract);
struct BehaviourTests_Plain
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Plain);
struct BehaviourTests_Settings
{
    VuruzEngine_ScriptableObject base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Settings);
// Outer/Middle/Inner.
struct BehaviourTests_Outer
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Outer);
struct BehaviourTests_Middle
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Middle);
struct BehaviourTests_Inner
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Inner);
struct BehaviourTests_Listener
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Listener);

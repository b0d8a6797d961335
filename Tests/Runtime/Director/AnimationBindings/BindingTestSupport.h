#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

#define VUZ_BINDING_TEST_IMAGE "DirectorBindingTests.dll"

// Stands in for the managed base class of playable behaviours.
struct BindingTests_PlayableBehaviour
{
    ScriptingObject header;
    float baseGain;
};
struct BindingTests_Settings
{
    float gain;
    float pan;
};
struct BindingTests_Mixer
{
    BindingTests_PlayableBehaviour base;
    float volume;
    bool muted;
    BindingTests_Settings settings;
    double precise;
    int32_t count;
};
struct BindingTests_Mood
{
    int32_t value__;
};
struct BindingTests_Script
{
    VuruzEngine_MonoBehaviour base;
    float speed;
    bool flag;
    int32_t count;
    int32_t mood;
    BindingTests_Settings settings;
    ScriptingObject* target; // GameObject
    ScriptingObject* other;  // a script class
    ScriptingObject* anything; // Object
};
struct BindingTests_Derived
{
    BindingTests_Script base;
    float extra;
};
struct BindingTests_Other
{
    VuruzEngine_MonoBehaviour base;
    float speed;
};
struct BindingTests_Receiver
{
    ScriptingObject header;
};
struct BindingTests_ReceiverScript
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BindingTests_PlayableBehaviour);
VO2ROD_DECLARE_CLASS(BindingTests_Settings);
VO2ROD_DECLARE_CLASS(BindingTests_Mixer);
VO2ROD_DECLARE_CLASS(BindingTests_Mood);
VO2ROD_DECLARE_CLASS(BindingTests_Script);
VO2ROD_DECLARE_CLASS(BindingTests_Derived);
VO2ROD_DECLARE_CLASS(BindingTests_Other);
VO2ROD_DECLARE_CLASS(BindingTests_Receiver);
VO2ROD_DECLARE_CLASS(BindingTests_ReceiverScript);

// "receiver:notification:context" per delivered notification, by the receivers' names below.
std::vector<std::string>& NotificationLog();

// The runtime with the managed-field transfer installed, a manager over the test image, and game
// objects made and destroyed per test.
class BindingFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    GameObject& NewGameObject(const char* name, GameObject* parent = nullptr);
    MonoBehaviour& AddScript(GameObject& gameObject, ScriptingClassPtr klass);

    std::vector<int32_t> m_Objects;
};

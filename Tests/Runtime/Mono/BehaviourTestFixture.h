#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The scripting runtime, the class start-ups with numbered engine messages (once per object model) and
// a scripting manager over the behaviour test image: what every behaviour test stands on.
inline void PrepareBehaviourTestScripting()
{
    ASSERT_EQ(&TypeRecords::Transform, Transform::GetStaticType());
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    static int s_ClassesInitializedFor = 0;
    if (s_ClassesInitializedFor != ScriptingTestObjectModelBuilds())
    {
        s_ClassesInitializedFor = ScriptingTestObjectModelBuilds();
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        // Numbered messages and the handler table, so that scripts get their message slots and
        // the behaviour's generic handler is reached. Another fixture of this process may have run
        // the class start-ups before the messages were numbered, so the handler is registered again.
        GetMessageHandler().RegisterGenericCallback(&TypeRecords::MonoBehaviour, &MonoBehaviour::ReceiveEngineMessage,
                                                    &MonoBehaviour::CheckEngineMessage);
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
    }
    ASSERT_NE(nullptr, CreateTestMonoManager(
                           {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE}, {0, 2, 0}));
}

// Behaviours on game objects with the managers the player loop gives them, engine messages
// dispatched through the message table, and one frame's delayed-call passes in loop order.
class BehaviourFixture : public ::testing::Test
{
protected:
    typedef std::vector<std::string> Calls;

    void SetUp() override
    {
        PrepareBehaviourTestScripting();
        if (HasFatalFailure())
            return;
        m_Time = static_cast<TimeManager*>(
            Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Time);
        m_Time->ResetFields();
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(Produce(
            &TypeRecords::DelayedCallManager, &TypeRecords::DelayedCallManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Calls);
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, m_Calls);
        SetIsPlaying(true);
        BehaviourCallLog().clear();
        SetBehaviourCallHook(nullptr);
    }
    void TearDown() override
    {
        SetBehaviourCallHook(nullptr);
        for (int32_t id : m_Loose)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        // By id: destroying a parent has already destroyed its children.
        for (int32_t id : m_GameObjects)
            if (Object* gameObject = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(gameObject, false);
        m_Calls->ClearAll();
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, nullptr);
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Calls);
        DeleteObject(m_Time);
        SetIsPlaying(false);
        DestroyTestMonoManager();
    }

    GameObject& NewGameObject(const char* name, bool active = true)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        if (!active)
            gameObject.SetActive(false);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // Without a game object: a scriptable object's native side; destroyed after the test.
    MonoBehaviour* NewBehaviour()
    {
        core::string error;
        Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        m_Loose.push_back(component->GetInstanceID());
        return static_cast<MonoBehaviour*>(component);
    }
    MonoBehaviour* Load(GameObject& gameObject, ScriptingClassPtr klass, bool enabled = true)
    {
        core::string error;
        Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(component);
        gameObject.AppendComponentPair(*behaviour);
        behaviour->SetEnabled(enabled);
        SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, klass, nullptr);
        behaviour->AwakeFromLoad(kAwakeFromLoadDidLoad);
        return behaviour;
    }

    // The start of a frame: the clock moves on, so calls kept out of the scheduling frame are due.
    void NextFrame() { m_Time->Update(); }
    void Frame()
    {
        NextFrame();
        // The fixed clock catches up as the player loop's fixed steps move it: calls timed from it
        // (a delayed destroy, an invoke) would otherwise count their delay from the clock's start.
        // The fixed scripts still step once a frame.
        while (m_Time->StepFixedTime())
        {
        }
        m_Calls->Update(FixedPass);
        GetFixedBehaviourManager().Update();
        m_Calls->Update(DynamicPass);
        GetBehaviourManager().Update();
        GetLateBehaviourManager().Update();
        m_Calls->Update(DynamicPass);
        m_Calls->Update(EndOfFramePass);
    }
    static Calls TakeCalls()
    {
        Calls calls;
        calls.swap(BehaviourCallLog());
        return calls;
    }
    static size_t CoroutineCount(MonoBehaviour& behaviour)
    {
        size_t count = 0;
        ListNode<Coroutine>& list = behaviour.GetActiveCoroutines();
        for (ListNode<Coroutine>* node = list.GetNext(); node != &list; node = node->GetNext())
            ++count;
        return count;
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Loose;
};

#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Director/Core/PlayableOutput.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Director/AnimationBindings/BindingTestSupport.h"

namespace
{
class NotifyingOutput : public PlayableOutput
{
public:
    explicit NotifyingOutput(PlayableGraph* graph) : PlayableOutput(ComputePlayableOutputNameHash("Notes"), graph) {}
    int32_t GetAcceptedPlayableKind() const override { return 0; }
    void GetEvaluationCallbacks(std::vector<PlayableEvaluationRequest>&) const override {}
    void OnSourceChanged() override {}
};

class NotificationTest : public BindingFixture
{
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        DestroyDirectorManager();
        GetDirectorManager().SetPlayableBehaviourClass(VO2ROD_CLASS(BindingTests_PlayableBehaviour));
        m_Graph = PlayableGraph::Create("Notes");
        m_Node = VZ_NEW(Playable, kMemDirector)(kPlayableKindAny);
        m_Graph->AddPlayable(m_Node);
        m_Output = VZ_NEW(NotifyingOutput, kMemDirector)(m_Graph);
        m_Graph->AddOutput(m_Output);
        m_Output->SetSourcePlayable(m_Node);
    }
    void TearDown() override
    {
        DestroyDirectorManager();
        BindingFixture::TearDown();
    }
    static ScriptingObjectPtr New(ScriptingClassPtr klass) { return scripting_object_new(klass); }
    MonoBehaviour& ReceiverScript()
    {
        return AddScript(NewGameObject("Listener"), VO2ROD_CLASS(BindingTests_ReceiverScript));
    }

    PlayableGraph* m_Graph = nullptr;
    Playable* m_Node = nullptr;
    NotifyingOutput* m_Output = nullptr;
};

TEST_F(NotificationTest, TheDirectorDeliversQueuedNotificationsToLiveReceiversInOrder)
{
    ScriptingObjectPtr plain = New(VO2ROD_CLASS(BindingTests_Receiver));
    MonoBehaviour& enabled = ReceiverScript();
    MonoBehaviour& disabled = ReceiverScript();
    disabled.SetEnabled(false);
    EXPECT_TRUE(m_Output->AddNotificationReceiver(enabled.GetInstance()));
    EXPECT_TRUE(m_Output->AddNotificationReceiver(disabled.GetInstance()));
    EXPECT_TRUE(m_Output->AddNotificationReceiver(plain));
    EXPECT_FALSE(m_Output->AddNotificationReceiver(plain));
    EXPECT_FALSE(m_Output->AddNotificationReceiver(nullptr));

    m_Output->PushNotification(m_Node->GetHandle(), New(VO2ROD_CLASS(BindingTests_Receiver)), nullptr);
    m_Output->PushNotification(m_Node->GetHandle(), New(VO2ROD_CLASS(BindingTests_Other)), plain);
    EXPECT_TRUE(m_Graph->HasFlag(kGraphNotificationsPending));
    EXPECT_TRUE(NotificationLog().empty());

    GetDirectorManager().DeferredEvaluate();
    EXPECT_EQ(std::vector<std::string>({"ReceiverScript:Receiver:null", "Receiver:Receiver:null",
                                        "ReceiverScript:Other:Receiver", "Receiver:Other:Receiver"}),
              NotificationLog());
    EXPECT_EQ(0u, m_Output->GetNotificationCount());
    EXPECT_FALSE(m_Graph->HasFlag(kGraphNotificationsPending));

    NotificationLog().clear();
    GetDirectorManager().DeferredEvaluate();
    EXPECT_TRUE(NotificationLog().empty());
}

TEST_F(NotificationTest, ADestroyedReceiverIsDroppedAndARemovedOneHearsNothing)
{
    ScriptingObjectPtr plain = New(VO2ROD_CLASS(BindingTests_Receiver));
    MonoBehaviour& doomed = ReceiverScript();
    ASSERT_TRUE(m_Output->AddNotificationReceiver(doomed.GetInstance()));
    ASSERT_TRUE(m_Output->AddNotificationReceiver(plain));
    DestroyObjectChecked(&doomed, false);
    m_Output->PushNotification(m_Node->GetHandle(), New(VO2ROD_CLASS(BindingTests_Receiver)), nullptr);
    m_Graph->FlushNotifications();
    EXPECT_EQ(std::vector<std::string>({"Receiver:Receiver:null"}), NotificationLog());
    EXPECT_EQ(1u, m_Output->GetNotificationReceiverCount());

    NotificationLog().clear();
    m_Output->RemoveNotificationReceiver(plain);
    m_Output->PushNotification(m_Node->GetHandle(), New(VO2ROD_CLASS(BindingTests_Receiver)), nullptr);
    m_Graph->FlushNotifications();
    EXPECT_TRUE(NotificationLog().empty());
}

TEST_F(NotificationTest, StoppingAGraphDeliversWhatItsOutputsQueued)
{
    ASSERT_TRUE(m_Output->AddNotificationReceiver(New(VO2ROD_CLASS(BindingTests_Receiver))));
    m_Graph->Play();
    GetDirectorManager().ExecutePhase(2);
    m_Output->PushNotification(m_Node->GetHandle(), New(VO2ROD_CLASS(BindingTests_Other)), nullptr);
    m_Graph->Stop();
    GetDirectorManager().ExecutePhase(2);
    EXPECT_EQ(std::vector<std::string>({"Receiver:Other:null"}), NotificationLog());
}
} // namespace

/*
 * Checks which collision and trigger messages game objects receive, in what order and with what
 * data. The fixture registers Record for six messages on Transform, which every object made here
 * has, so Record acts as a script on each of them. Physics reports pass through the scene's
 * receiver and are delivered as messages; Record copies each one into s_Heard, and the cases read
 * that list through Heard and Sequence. The list is shared by all cases and is cleared in SetUp.
 * Stay messages also depend on the body's message mask, which a case sets through
 * OnMessageMaskChanged.
 */
#include <string>
#include <vector>
#include "Modules/Physics/CollisionScriptObject.h"
#include "Modules/Physics/ContactRecord.h"
#include "Modules/Physics/SimulationCallbackReceiver.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
// What the stand-in script on every game object heard.
struct Delivery
{
    std::string receiver;
    std::string message;
    std::string other;
    Vector3f normal;
    Vector3f relativeVelocity;
};
std::vector<Delivery> s_Heard;

// Copies names and vectors out during the call, so a Delivery does not depend on the message data
// once the callback has returned.
void Record(Vuruz::Component* receiver, int32_t messageID, const MessageData& data)
{
    Delivery heard{receiver->GetGameObject().GetName(), GetEngineMessageByID(messageID)->GetName(), "",
                Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    // The data pointer is untyped, so the type has to be tested before the cast: trigger messages
    // carry the other Collider itself, collision messages a ContactRecord.
    if (data.type == EngineMessages::OnTriggerEnter.GetParameterType())
        heard.other = static_cast<Collider*>(data.GetPointer())->GetGameObject().GetName();
    else
    {
        const ContactRecord& record = *static_cast<const ContactRecord*>(data.GetPointer());
        const CollisionView view = ReadCollisionView(record);
        heard.other = view.m_Collider->GetGameObject().GetName();
        heard.relativeVelocity = view.m_RelativeVelocity;
        // A record can come without contact points, and then there is no point 0 to read; the
        // normal stays zero.
        if (!record.m_Points.empty())
            heard.normal = ReadContactPoint(record, 0).m_Normal;
    }
    s_Heard.push_back(heard);
}

class ContactMessageTest : public PhysicsBodyTest
{
protected:
    void RegisterMessageHandlers(MessageHandler& handler) override
    {
        for (const EngineMessage* message :
             {&EngineMessages::OnCollisionEnter, &EngineMessages::OnCollisionStay, &EngineMessages::OnCollisionExit,
              &EngineMessages::OnTriggerEnter, &EngineMessages::OnTriggerStay, &EngineMessages::OnTriggerExit})
            handler.RegisterMessageCallback(&TypeRecords::Transform, *message, &Record, message->GetParameterType());
    }
    void SetUp() override
    {
        PhysicsBodyTest::SetUp();
        // Done after the base set-up, so that anything heard while the scene was being prepared is
        // dropped too.
        s_Heard.clear();
    }

    SphereCollider& Ball(Rigidbody& body)
    {
        SphereCollider& sphere = Add<SphereCollider>(body.GetGameObject());
        // Created at once, because a case may need the kit shape and its actor before the first
        // step.
        sphere.Create();
        return sphere;
    }
    SphereCollider& TriggerAt(const Vector3f& position)
    {
        SphereCollider& sphere = Add<SphereCollider>(NewObject("Trigger", position));
        sphere.SetIsTrigger(true);
        sphere.Create();
        return sphere;
    }
    // A body that stays where it is put.
    Rigidbody& FloatingBody(const Vector3f& position)
    {
        Rigidbody& body = NewBody("Ball", position);
        body.SetUseGravity(false);
        Ball(body);
        return body;
    }
    // Only the low five bits of the ID pick the bit, so IDs that differ by 32 share one: 3 and 35
    // both give 1 << 3.
    static uint32_t MaskBit(const EngineMessage& message) { return 1u << (message.GetMessageID() & 31); }
    static std::vector<std::string> Heard(const std::string& message)
    {
        std::vector<std::string> found;
        for (const auto& heard : s_Heard)
            if (heard.message == message)
                found.push_back(heard.receiver + "<-" + heard.other);
        return found;
    }
    // Neighbouring repeats are folded into one entry, since both sides of a pair hear each
    // message: Enter, Enter, Exit, Exit becomes Enter, Exit.
    static std::vector<std::string> Sequence()
    {
        std::vector<std::string> found;
        for (const auto& heard : s_Heard)
            if (found.empty() || found.back() != heard.message)
                found.push_back(heard.message);
        return found;
    }
};

TEST_F(ContactMessageTest, ATriggerEnteredAndLeftInOneStepEntersThenExits)
{
    SphereCollider& trigger = TriggerAt(Vector3f(0, 0, 0));
    Rigidbody& body = NewBody("Ball", Vector3f(0, 0, 0));
    body.SetIsKinematic(true);
    SphereCollider& ball = Ball(body);
    // The same pair twice in one batch, first with status 4 for a touch found, then 16 for a touch
    // lost. Handing it straight to the receiver produces an enter and exit within one step without
    // relying on simulated movement.
    physx::PxTriggerPair pairs[] = {
        {trigger.GetShape(), trigger.GetShape()->getActor(), ball.GetShape(), ball.GetShape()->getActor(), 4, 0},
        {trigger.GetShape(), trigger.GetShape()->getActor(), ball.GetShape(), ball.GetShape()->getActor(), 16, 0}};
    DefaultScene().GetReceiver()->onTrigger(pairs, 2);
    // Handles the reports that onTrigger took in; the messages are checked only after this call.
    DefaultScene().ProcessReports();

    EXPECT_EQ((std::vector<std::string>{"OnTriggerEnter", "OnTriggerExit"}), Sequence());
    EXPECT_EQ((std::vector<std::string>{"Trigger<-Ball", "Ball<-Trigger"}), Heard("OnTriggerEnter"));
    EXPECT_EQ((std::vector<std::string>{"Trigger<-Ball", "Ball<-Trigger"}), Heard("OnTriggerExit"));
    EXPECT_EQ(0u, DefaultScene().GetTriggerPairCount());
}

TEST_F(ContactMessageTest, AQuietTriggerPairGetsStaysOnceItsBodyHandlesThem)
{
    TriggerAt(Vector3f(0, 0, 0));
    Rigidbody& body = FloatingBody(Vector3f(0, 0, 0));
    Step(3);
    EXPECT_EQ((std::vector<std::string>{"Trigger<-Ball", "Ball<-Trigger"}), Heard("OnTriggerEnter"));
    // The touch has lasted several steps, yet no stay is delivered while the body's mask lacks
    // that message. Enter needed no such bit.
    EXPECT_TRUE(Heard("OnTriggerStay").empty());

    // The body's scripts start handling the stay message.
    body.OnMessageMaskChanged(MaskBit(EngineMessages::OnTriggerStay));
    Step(2);
    // Two steps with two receivers each make four stays.
    EXPECT_EQ(4u, Heard("OnTriggerStay").size());
    body.SetPosition(Vector3f(0, 50, 0));
    Step(1);
    EXPECT_EQ((std::vector<std::string>{"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}), Sequence());
    EXPECT_EQ((std::vector<std::string>{"Trigger<-Ball", "Ball<-Trigger"}), Heard("OnTriggerExit"));
    EXPECT_EQ(0u, DefaultScene().GetTriggerPairCount());
}

TEST_F(ContactMessageTest, ALandingSphereEntersStaysAndExitsWhenLifted)
{
    Floor().Create();
    Rigidbody& body = NewBody("Ball", Vector3f(0, 0.6f, 0));
    Ball(body);
    body.OnMessageMaskChanged(MaskBit(EngineMessages::OnCollisionStay));
    // 20 steps of 0.02 make 0.4 seconds, long enough for the short drop and for some steps of rest
    // that yield stays.
    Step(20);
    // The kit orders the pair; each side hears of the other.
    ASSERT_EQ(2u, Heard("OnCollisionEnter").size());
    ASSERT_FALSE(Heard("OnCollisionStay").empty());
    const bool ballFirst = s_Heard[0].receiver == "Ball";
    // These references point into s_Heard. The next Step may append to it and move its elements,
    // so they must not be used after that.
    const Delivery& toBall = s_Heard[ballFirst ? 0 : 1];
    const Delivery& toFloor = s_Heard[ballFirst ? 1 : 0];
    EXPECT_EQ("Floor", toBall.other);
    EXPECT_EQ("Ball", toFloor.other);
    // Each side gets its own view of one contact: the normal points up for the ball and down for
    // the floor, and the relative velocity changes sign as well.
    EXPECT_NEAR(1.0f, toBall.normal.y, 1e-4f);
    EXPECT_NEAR(-1.0f, toFloor.normal.y, 1e-4f);
    EXPECT_FLOAT_EQ(-toBall.relativeVelocity.y, toFloor.relativeVelocity.y);
    // Squared so that the check demands some vertical speed without fixing its sign.
    EXPECT_GT(toBall.relativeVelocity.y * toBall.relativeVelocity.y, 0.0f);

    body.SetPosition(Vector3f(0, 5, 0));
    Step(1);
    EXPECT_EQ((std::vector<std::string>{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"}), Sequence());
    EXPECT_EQ(2u, Heard("OnCollisionExit").size());
}

TEST_F(ContactMessageTest, DeactivatingABodyDropsItsTriggerPairsWithoutAnExit)
{
    TriggerAt(Vector3f(0, 0, 0));
    Rigidbody& body = FloatingBody(Vector3f(0, 0, 0));
    Step(2);
    ASSERT_EQ(2u, Heard("OnTriggerEnter").size());
    ASSERT_EQ(1u, DefaultScene().GetTriggerPairCount());
    body.GetGameObject().SetActive(false);
    // Cleared after the deactivation, so the check below covers what the next two steps deliver.
    // No exit may come from them, and the pair itself must be gone.
    s_Heard.clear();
    Step(2);
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_EQ(0u, DefaultScene().GetTriggerPairCount());
}
} // namespace

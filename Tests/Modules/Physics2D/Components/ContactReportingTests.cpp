/*
 * Records the collision and trigger messages that 2D contacts send and checks who hears what, in
 * which step and in which order. The fixture registers Record for the Transform type, so any game
 * object made here can be a receiver. Record turns each message into a Heard entry in the shared
 * s_Heard list, stamped with s_Step, and then calls the optional s_OnMessage hook, through which a
 * test can act in the middle of a delivery. SetUp resets this shared state, because it outlives
 * the single test.
 */
#include <algorithm>
#include <string>
#include <vector>
#include "Modules/Physics2D/PhysicsContacts2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"

namespace
{
// What the stand-in script on every game object heard.
struct Heard
{
    std::string receiver;
    std::string message;
    int step;
    // Stays 0 for trigger messages, whose data is a collider and not a contact pair.
    size_t points;
    Vector2f normal;
    // Kept as an ID and not a pointer, so an entry can still be compared after the collider it
    // names has been destroyed.
    int32_t otherColliderID;
};
std::vector<Heard> s_Heard;
int s_Step = 0;
void (*s_OnMessage)(Vuruz::Component&, const Heard&) = nullptr;

void Record(Vuruz::Component* receiver, int32_t messageID, const MessageData& data)
{
    Heard heard{receiver->GetGameObject().GetName(), GetEngineMessageByID(messageID)->GetName(), s_Step, 0,
                Vector2f(0.0f, 0.0f), 0};
    // The payload type decides how the pointer may be cast: trigger messages carry the other
    // collider itself, the collision messages a ContactPair2D that has to be read into a report
    // first.
    if (data.type == &TypeRecords::Collider2D)
        heard.otherColliderID = static_cast<Object*>(data.GetPointer())->GetInstanceID();
    else
    {
        CollisionReport2D report;
        ReadCollision2D(*static_cast<const ContactPair2D*>(data.GetPointer()), report);
        heard.points = report.points.size();
        heard.otherColliderID = report.colliderID;
        if (!report.points.empty())
            heard.normal = report.points[0].normal;
    }
    // Stored before the hook runs, so the entry is already in the list if the hook destroys
    // objects and sets off further messages.
    s_Heard.push_back(heard);
    if (s_OnMessage != nullptr)
        s_OnMessage(*receiver, heard);
}

class ContactReporting : public Physics2DTest
{
protected:
    void RegisterMessageHandlers(MessageHandler& handler) override
    {
        for (const EngineMessage* message :
             {&EngineMessages::OnCollisionEnter2D, &EngineMessages::OnCollisionStay2D,
              &EngineMessages::OnCollisionExit2D, &EngineMessages::OnTriggerEnter2D, &EngineMessages::OnTriggerStay2D,
              &EngineMessages::OnTriggerExit2D})
            handler.RegisterMessageCallback(&TypeRecords::Transform, *message, &Record, message->GetParameterType());
    }
    void SetUp() override
    {
        Physics2DTest::SetUp();
        s_Heard.clear();
        s_Step = 0;
        s_OnMessage = nullptr;
        SetIsPlaying(true);
    }
    void TearDown() override
    {
        SetIsPlaying(false);
        // Cleared before the base class tears down, so a message sent while objects are being
        // destroyed cannot run a finished test's hook.
        s_OnMessage = nullptr;
        Physics2DTest::TearDown();
    }

    BoxCollider2D& NewGround()
    {
        GameObject& ground = CreateGameObject("Ground", "Transform", "BoxCollider2D", nullptr);
        BoxCollider2D& box = *ground.QueryComponent<BoxCollider2D>();
        // Centred on the origin, the ground has its top at y = 0.5; the heights given to
        // NewFallingBox are chosen against that.
        box.SetSize(Vector2f(10.0f, 1.0f));
        return box;
    }
    BoxCollider2D& NewFallingBox(float height)
    {
        Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, height));
        AddComponent(body.GetGameObject(), &TypeRecords::BoxCollider2D, nullptr, nullptr);
        return *body.GetGameObject().QueryComponent<BoxCollider2D>();
    }
    void Step()
    {
        // Counted up before simulating, so messages delivered during the first call carry step 1.
        ++s_Step;
        ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    }
    static size_t Count(const std::string& receiver, const std::string& message)
    {
        size_t count = 0;
        for (const Heard& heard : s_Heard)
            count += heard.receiver == receiver && heard.message == message ? 1 : 0;
        return count;
    }
};

TEST_F(ContactReporting, BoxLandingOnGroundEntersOnceThenStaysUntilItSleeps)
{
    NewGround();
    BoxCollider2D& box = NewFallingBox(1.5f);
    Rigidbody2D& body = *box.GetAttachedRigidbody(false);
    ASSERT_NE(nullptr, body.GetBody());
    ASSERT_EQ(1u, box.GetFixtures().size());
    int steps = 0;
    // The limit makes a box that never settles fail the assertion below instead of hanging the
    // test.
    while (!body.IsSleeping() && steps < 500)
    {
        Step();
        ++steps;
    }
    ASSERT_TRUE(body.IsSleeping()) << "the box never came to rest";
    EXPECT_EQ(1u, Count("Box", "OnCollisionEnter2D"));
    EXPECT_EQ(1u, Count("Ground", "OnCollisionEnter2D"));
    EXPECT_EQ(0u, Count("Box", "OnCollisionExit2D"));
    // Every step from the one after the enter up to the one the box fell asleep in has its stay.
    int enterStep = 0;
    for (const Heard& heard : s_Heard)
        if (heard.receiver == "Box" && heard.message == "OnCollisionEnter2D")
        {
            enterStep = heard.step;
            // The normal the box hears points straight up, away from the ground, and a flat side
            // resting on a flat side touches at two points.
            EXPECT_NEAR(0.0f, heard.normal.x, 1e-5f);
            EXPECT_NEAR(1.0f, heard.normal.y, 1e-5f);
            EXPECT_EQ(2u, heard.points);
        }
    std::vector<int> stays;
    for (const Heard& heard : s_Heard)
        if (heard.receiver == "Box" && heard.message == "OnCollisionStay2D")
        {
            stays.push_back(heard.step);
            EXPECT_NEAR(1.0f, heard.normal.y, 1e-4f);
        }
    ASSERT_FALSE(stays.empty());
    // Stays must follow the enter without a gap or a repeat: if the enter came in step 20, the
    // entries have to read 21, 22, 23 and so on.
    for (size_t i = 0; i < stays.size(); ++i)
        EXPECT_EQ(enterStep + 1 + static_cast<int>(i), stays[i]);
    // Asleep: no more stays.
    const size_t heard = s_Heard.size();
    // The whole list is compared, so a message of any kind to either object in these two steps
    // would fail, not just a stay.
    Step();
    Step();
    EXPECT_EQ(heard, s_Heard.size());
}

TEST_F(ContactReporting, TouchingForOneStepEntersAndExitsInOneDelivery)
{
    NoGravity();
    BoxCollider2D& ground = NewGround();
    BoxCollider2D& box = NewFallingBox(0.95f);
    Rigidbody2D& body = *box.GetAttachedRigidbody(false);
    // Two world steps between reports: the contact begins in the first and ends in the second.
    DefaultScene().Step(8, 3, 0.02f);
    // The scene is stepped directly, not through the fixture's Step, so the pair waits in the
    // contact list until ProcessContacts is called below.
    DefaultScene().Step(8, 3, 0.02f);
    ASSERT_EQ(1u, DefaultScene().GetContacts()->GetPairCount());
    // Lifts the box far clear of the ground while the enter is still unreported; the next world
    // step then ends the contact.
    body.SetPosition(Vector2f(0.0f, 20.0f));
    DefaultScene().Step(8, 3, 0.02f);
    DefaultScene().GetContacts()->ProcessContacts(nullptr, true);
    // Two receivers with an enter and an exit each. Together with the search below, which finds
    // all four pairs, this proves that each came exactly once.
    ASSERT_EQ(4u, s_Heard.size());
    const char* const expected[][2] = {{"Box", "OnCollisionEnter2D"},
                                       {"Ground", "OnCollisionEnter2D"},
                                       {"Box", "OnCollisionExit2D"},
                                       {"Ground", "OnCollisionExit2D"}};
    std::vector<std::pair<std::string, std::string>> order;
    for (const Heard& heard : s_Heard)
        order.emplace_back(heard.receiver, heard.message);
    for (const auto& e : expected)
        EXPECT_NE(order.end(), std::find(order.begin(), order.end(), std::make_pair(std::string(e[0]), std::string(e[1]))))
            << e[0] << " " << e[1];
    // Enters come before exits, and the exit carries no points.
    EXPECT_EQ("OnCollisionEnter2D", s_Heard[0].message);
    EXPECT_EQ("OnCollisionExit2D", s_Heard[3].message);
    EXPECT_EQ(0u, s_Heard[2].points);
    EXPECT_EQ(0u, s_Heard[3].points);
    // The first message names the ground as the other collider, so the box is the side that hears
    // first.
    EXPECT_EQ(ground.GetInstanceID(), s_Heard[0].otherColliderID);
    EXPECT_EQ(0u, DefaultScene().GetContacts()->GetPairCount());
}

TEST_F(ContactReporting, TriggersReportTheOtherColliderOnBothSides)
{
    NoGravity();
    BoxCollider2D& ground = NewGround();
    // One trigger is enough to turn the contact into trigger messages for both sides, which is why
    // the box must hear no collision enter.
    ground.SetIsTrigger(true);
    BoxCollider2D& box = NewFallingBox(0.9f);
    Step();
    Step();
    EXPECT_EQ(1u, Count("Box", "OnTriggerEnter2D"));
    EXPECT_EQ(1u, Count("Ground", "OnTriggerEnter2D"));
    EXPECT_EQ(0u, Count("Box", "OnCollisionEnter2D"));
    for (const Heard& heard : s_Heard)
    {
        if (heard.message == "OnTriggerEnter2D")
        {
            EXPECT_EQ(heard.receiver == "Box" ? ground.GetInstanceID() : box.GetInstanceID(), heard.otherColliderID);
        }
    }
}

TEST_F(ContactReporting, AColliderDestroyedDuringADeliveryHearsNothingMoreOfIt)
{
    NoGravity();
    NewGround();
    NewFallingBox(0.9f);
    // The first receiver of the enter destroys the other side's game object at once.
    s_OnMessage = [](Vuruz::Component& receiver, const Heard& heard)
    {
        if (heard.message != "OnCollisionEnter2D")
            return;
        // Unset before destroying, so the hook acts once and cannot be entered again by messages
        // the destruction causes.
        s_OnMessage = nullptr;
        Object* other = InstanceIDToObject(heard.otherColliderID);
        ASSERT_NE(nullptr, other);
        (void)receiver;
        DestroyObjectInternal(static_cast<Vuruz::Component*>(other)->GetGameObjectPtr());
    };
    Step();
    Step();
    // One entry in all: the destroyed side does not get its own enter, and the survivor hears
    // neither an exit nor a stay.
    ASSERT_EQ(1u, s_Heard.size());
    EXPECT_EQ("OnCollisionEnter2D", s_Heard[0].message);
    Step();
    EXPECT_EQ(1u, s_Heard.size());
}
} // namespace

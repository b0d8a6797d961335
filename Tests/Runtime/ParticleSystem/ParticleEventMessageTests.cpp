/*
 * Checks which components receive the collision and trigger messages a particle store sends, and
 * in what order. A callback registered for RecordingComponent turns a delivery into a short string
 * in one shared log, and the tests compare that log with an expected list. The fixture registers
 * the callback for both messages and empties the log before a test body runs, so a body has to
 * fill a ParticleStorage, send and compare.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Tests/Runtime/BaseClasses/GameObjectTestFixture.h"

namespace
{
// The log is a function-local static, so it outlives a single test. SetUp has to clear it, or one
// test's deliveries would show up in the next one's comparison.
std::vector<std::string>& Deliveries()
{
    static std::vector<std::string> log;
    return log;
}

// "<receiver>:<message>" for the trigger; "<receiver><-<argument's game object>" for collisions.
void RecordParticleMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData& data)
{
    // The cast is unchecked. It holds because SetUp registers this callback for
    // RecordingComponent's type.
    const std::string self = static_cast<RecordingComponent*>(receiver)->label;
    if (messageID == EngineMessages::OnParticleCollision.GetMessageID())
        Deliveries().push_back(self + "<-" + static_cast<GameObject*>(data.GetPointer())->GetName());
    else
        Deliveries().push_back(self + ":" + GetEngineMessageByID(messageID)->GetName());
}

class ParticleEventMessageTest : public GameObjectTest
{
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        MessageHandler& handler = GetMessageHandler();
        handler.RegisterMessageCallback(RecordingComponent::GetStaticType(), EngineMessages::OnParticleCollision,
                                        &RecordParticleMessage, &TypeRecords::GameObject);
        handler.RegisterMessageCallback(RecordingComponent::GetStaticType(), EngineMessages::OnParticleTrigger,
                                        &RecordParticleMessage, nullptr);
        handler.Initialize();
        Deliveries().clear();
    }

    static ParticleCollisionEvent Hit(int32_t colliderID)
    {
        // Fields other than the collider id stay zero, so events for the same collider are
        // identical.
        ParticleCollisionEvent event = {};
        event.colliderInstanceID = colliderID;
        return event;
    }
};
} // namespace

TEST_F(ParticleEventMessageTest, OnePairPerColliderInAscendingOrder)
{
    GameObject& emitter = NewGameObject("emitter");
    RecordingComponent& system = Attach<RecordingComponent>(emitter, "system");
    GameObject& wall = NewGameObject("wall");
    RecordingComponent& wallCollider = Attach<RecordingComponent>(wall, "wall");
    GameObject& floor = NewGameObject("floor");
    RecordingComponent& floorCollider = Attach<RecordingComponent>(floor, "floor");
    RecordingComponent& gone = NewComponent<RecordingComponent>("gone");
    const int32_t goneID = gone.GetInstanceID();
    DeleteObject(&gone);
    // A collider without a game object is skipped as well.
    RecordingComponent& loose = NewComponent<RecordingComponent>("loose");
    // New objects take ever lower ids.
    ASSERT_GT(wallCollider.GetInstanceID(), floorCollider.GetInstanceID());

    ParticleStorage particles(kMemParticles);
    particles.setSendsCollisionEvents(true);
    // Five events name four ids, with the floor first and last. After sorting, the floor's lower
    // id comes before the wall's, its two events give one pair of messages, and the deleted and
    // the loose collider give none.
    for (int32_t id : {floorCollider.GetInstanceID(), goneID, wallCollider.GetInstanceID(), loose.GetInstanceID(),
                       floorCollider.GetInstanceID()})
        particles.collisionEvents.push_back(Hit(id));
    particles.sortCollisionEvents();
    particles.sendCollisionMessages(system);
    EXPECT_EQ((std::vector<std::string>{"system<-floor", "floor<-emitter", "system<-wall", "wall<-emitter"}),
              Deliveries());

    particles.setSendsCollisionEvents(false);
    EXPECT_TRUE(particles.collisionEvents.empty());
}

TEST_F(ParticleEventMessageTest, TriggerMessageGoesToTheSystemAndCapsAges)
{
    GameObject& emitter = NewGameObject("emitter");
    RecordingComponent& system = Attach<RecordingComponent>(emitter, "system");
    ParticleStorage particles(kMemParticles);
    particles.reserve(32);
    particles.resize(2);
    particles.agePercent[0] = 50.0f;
    // An age of 400 is cut to 100.00001f, which as a float is the next value above 100. The capped
    // particle therefore still compares as older than 100 percent, while 50 stays as it is.
    particles.agePercent[1] = 400.0f;
    particles.sendTriggerMessage(system);
    EXPECT_EQ(std::vector<std::string>{"system:OnParticleTrigger"}, Deliveries());
    EXPECT_EQ(50.0f, particles.agePercent[0]);
    EXPECT_EQ(100.00001f, particles.agePercent[1]);
}

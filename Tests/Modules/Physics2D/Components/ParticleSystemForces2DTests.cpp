#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
class ParticleCollisionForces2DTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        NoGravity();
    }

    static ParticleSystem& NewCollidingSystem(int32_t collisionMode)
    {
        // No renderer class here: the system's reset reports the renderer it cannot add.
        TestLogRecorder quiet;
        GameObject& gameObject = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
        ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
        system.GetModules().collision.SetEnabled(true);
        system.GetModules().collision.collisionMode = collisionMode;
        system.AddToManager();
        return system;
    }
};
} // namespace

// The pushes a system gathered reach the 2D body only when its collisions run in 2D; either way the
// list is empty afterwards, and a push on an object that is no body is left out.
TEST_F(ParticleCollisionForces2DTest, GatheredPushesGoToTheBodiesOfTheirEngine)
{
    const struct
    {
        int32_t collisionMode;
        float forceX;
        float torque;
    } cases[] = {{1, 3.0f, -3.0f}, {0, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Rigidbody2D& body = NewBody("Crate", Vector2f(0.0f, 0.0f));
        body.GetBody()->SetAwake(false);
        ParticleSystem& system = NewCollidingSystem(c.collisionMode);
        dynamic_array<ParticleCollisionForce>& forces = system.GetState().collisionForces;
        forces.push_back({body.GetInstanceID(), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(3.0f, 0.0f, 0.0f)});
        forces.push_back({system.GetInstanceID(), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(5.0f, 0.0f, 0.0f)});
        ParticleSystem::ApplyCollisionForces();
        EXPECT_TRUE(forces.empty()) << c.collisionMode;
        EXPECT_EQ(c.forceX, body.GetBody()->m_force.x) << c.collisionMode;
        EXPECT_EQ(c.torque, body.GetBody()->m_torque) << c.collisionMode;
        EXPECT_EQ(c.forceX != 0.0f, body.GetBody()->IsAwake()) << c.collisionMode;
        DestroyObjectInternal(&system.GetGameObject());
        DestroyObjectInternal(&body.GetGameObject());
    }
}

// A world-type 2D collision step over the manager's own query: a particle sinking into a static box
// is put back above it, moving up, and its event names the box and its body.
TEST_F(ParticleCollisionForces2DTest, WorldCollisionsBounceOffABoxThroughTheManager)
{
    Rigidbody2D& ground = NewBody("Ground", Vector2f(0.0f, 0.0f), kBodyStatic);
    AddComponent(ground.GetGameObject(), &TypeRecords::BoxCollider2D, nullptr, nullptr);
    const int32_t box = ground.GetGameObject().QueryComponent<BoxCollider2D>()->GetInstanceID();
    ParticleSystem& system = NewCollidingSystem(1);
    system.GetReadOnlyState().moveWithTransform = kSimulationSpaceWorld;
    CollisionModule& collision = system.GetModules().collision;
    collision.type = 1;
    collision.collisionMessages = true;
    ParticleStorage& p = system.GetParticles();
    p.reserve(4);
    p.resize(1);
    for (int c = 0; c < 3; ++c)
    {
        p.position[c][0] = c == 1 ? 0.55f : 0.0f;
        p.velocity[c][0] = c == 1 ? -5.0f : 0.0f;
        p.animatedVelocity[c][0] = 0.0f;
    }
    p.startSize[0][0] = 0.2f;
    p.agePercent[0] = 10.0f;
    p.invStartLifetime[0] = 1.0f;
    ParticleSystemUpdateData data(system, 0.02f);
    const float steps[4] = {0.02f, 0.02f, 0.02f, 0.02f};
    collision.Update(data, p, 0, 1, steps);
    // Mirrored about the contact, which the box's skin puts a little above its top.
    EXPECT_NEAR(0.65f, p.position[1][0], 0.01f);
    EXPECT_FLOAT_EQ(5.0f, p.velocity[1][0]);
    ASSERT_EQ(1u, p.collisionEvents.size());
    EXPECT_EQ(box, p.collisionEvents[0].hitInstanceID);
    EXPECT_EQ(ground.GetInstanceID(), p.collisionEvents[0].colliderInstanceID);
    EXPECT_NEAR(1.0f, p.collisionEvents[0].normal.y, 1e-5f);
    DestroyObjectInternal(&system.GetGameObject());
}

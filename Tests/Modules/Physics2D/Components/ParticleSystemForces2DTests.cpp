#include "Modules/Physics2D/Solver/p2Body.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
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

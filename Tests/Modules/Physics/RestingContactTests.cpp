/*
 * Drops bodies onto box, mesh and hull supports and checks that they settle at the right height
 * without drifting and fall asleep; a further test checks the distance of a free fall. The resting
 * cases share one test body that builds a support, adds a shape to a new body, runs the steps and
 * then restarts the fixture by hand for the next case.
 */
#include <cmath>
#include <functional>
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
using RestingContactTest = PhysicsBodyTest;

// Each falls onto its support under the engine's step of 0.02 s and must settle 0.5 above it.
TEST_F(RestingContactTest, BodiesComeToRestOnStaticBoxesMeshesAndHulls)
{
    struct Case
    {
        const char* name;
        float supportTop;
        std::function<void(RestingContactTest&)> support;
        std::function<void(RestingContactTest&, GameObject&)> shape;
    };
    const auto floor = [](RestingContactTest& t) { t.Floor(); };
    const Case cases[] = {
        {"sphere on a box", 0.0f, floor,
         [](RestingContactTest& t, GameObject& o) { t.Add<SphereCollider>(o).Create(); }},
        {"box on a box", 0.0f, floor, [](RestingContactTest& t, GameObject& o) { t.Add<BoxCollider>(o).Create(); }},
        {"capsule along x on a box", 0.0f, floor,
         [](RestingContactTest& t, GameObject& o) {
             // Direction 0 lays the capsule along x, so it rests on its side and its centre
             // settles one radius, 0.5, above the floor.
             CapsuleCollider& capsule = t.Add<CapsuleCollider>(o);
             capsule.SetDirection(0);
         }},
        {"sphere on two triangles", 0.0f,
         [](RestingContactTest& t) {
             // The two triangles share the edge from corner 0 to corner 2, which passes through
             // the origin. The sphere falls exactly there, so contacts from both triangles must
             // not push it sideways.
             Mesh& quad = t.NewMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
             t.Add<MeshCollider>(NewObject("Quad", Vector3f(0, 0, 0))).SetMesh(&quad);
         },
         [](RestingContactTest& t, GameObject& o) { t.Add<SphereCollider>(o).Create(); }},
        {"sphere on a hull", 0.5f,
         [](RestingContactTest& t) {
             // The hull is a cube centred at the origin, hence the support top of 0.5 in this
             // case.
             MeshCollider& hull = t.Add<MeshCollider>(NewObject("Hull", Vector3f(0, 0, 0)));
             hull.SetConvex(true);
             hull.SetMesh(&t.Cube());
         },
         [](RestingContactTest& t, GameObject& o) { t.Add<SphereCollider>(o).Create(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.support(*this);
        Rigidbody& body = NewBody("Falling", Vector3f(0.0f, c.supportTop + 3.0f, 0.0f));
        c.shape(*this, *body.GetGameObjectPtr());
        // 150 steps of 0.02 s are 3 s. The body's centre drops 2.5, which takes about 0.7 s under
        // normal gravity, and the rest is time to settle and fall asleep.
        Step(150);
        const Vector3f p = body.GetTransformPtr()->GetPosition();
        EXPECT_NEAR(c.supportTop + 0.5f, p.y, 0.01f);
        EXPECT_NEAR(0.0f, p.x, 1e-3f);
        EXPECT_NEAR(0.0f, p.z, 1e-3f);
        EXPECT_LT(Magnitude(body.GetVelocity()), 0.01f);
        EXPECT_TRUE(body.IsSleeping());
        m_Colliders.clear();
        // Restarting the fixture removes this case's support. The SetUp after it is needed in the
        // last pass too, because the framework calls TearDown once more when the test ends.
        TearDown();
        SetUp();
    }
}

TEST_F(RestingContactTest, AFreeSphereFallsItsFiftyStepDistance)
{
    Rigidbody& body = NewBody("Free", Vector3f(0.0f, 10.0f, 0.0f));
    Add<SphereCollider>(*body.GetGameObjectPtr()).Create();
    // 50 steps make 1 s, for which the exact fall is 0.5 x 9.81 = 4.905. Updating velocity before
    // position in each step gives 9.81 x 0.0004 x 1275, about 5.0, so the bounds leave room for
    // the integration error.
    Step(50);
    const float fallen = 10.0f - body.GetTransformPtr()->GetPosition().y;
    EXPECT_GE(fallen, 4.8f);
    EXPECT_LE(fallen, 5.1f);
}
} // namespace

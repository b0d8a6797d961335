#include <cstring>
#include <vector>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"

namespace
{
class InterpolationJobs2D : public Physics2DTest
{
protected:
    struct Pose
    {
        Vector3f position;
        Quaternionf rotation;
    };

    // 200 bodies, interpolating and extrapolating by turns, stepped twice and interpolated once
    // between the steps; answers the written poses and destroys the bodies again.
    std::vector<Pose> RunScene()
    {
        std::vector<Rigidbody2D*> bodies;
        for (int i = 0; i < 200; ++i)
        {
            Rigidbody2D& body = NewBody("Piece", Vector2f(static_cast<float>(i % 20) * 3.0f, static_cast<float>(i / 20) * 3.0f));
            body.SetInterpolation(i % 2 == 0 ? kInterpolate : kExtrapolate);
            body.SetVelocity(Vector2f(0.5f + 0.01f * static_cast<float>(i), -0.25f * static_cast<float>(i % 7)));
            body.GetBody()->SetAngularVelocity(static_cast<float>(i % 5) * 0.5f);
            bodies.push_back(&body);
        }
        EXPECT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
        EXPECT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
        Manager().InterpolatePoses(DefaultScene().m_LastSimulationTime + 0.013);
        std::vector<Pose> poses;
        for (Rigidbody2D* body : bodies)
        {
            Transform& transform = *body->GetTransformPtr();
            poses.push_back({transform.GetPosition(), transform.GetRotation()});
        }
        for (Rigidbody2D* body : bodies)
            DestroyObjectInternal(body->GetGameObjectPtr());
        return poses;
    }
};
} // namespace

TEST_F(InterpolationJobs2D, WorkersWriteTheSamePosesAsTheMainThread)
{
    NoGravity();
    // Small ranges, so the 200 records are split over every job the workers allow.
    m_Settings->m_JobOptions.m_InterpolationPosesPerJob = 8;
    const std::vector<Pose> inline_ = RunScene();
    CreateJobQueue("Job", "Worker", 3);
    const std::vector<Pose> threaded = RunScene();
    DestroyJobQueue();
    ASSERT_EQ(inline_.size(), threaded.size());
    for (size_t i = 0; i < inline_.size(); ++i)
    {
        EXPECT_EQ(0, std::memcmp(&inline_[i], &threaded[i], sizeof(Pose))) << "body " << i;
        // Each body really moved between or past its steps.
        EXPECT_GT(inline_[i].position.x, static_cast<float>(i % 20) * 3.0f) << "body " << i;
    }
}

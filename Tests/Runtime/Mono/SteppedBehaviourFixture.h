#pragma once
#include <ostream>
#include <string>
#include <vector>
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// Exact comparison, for values the stepped clock makes exact.
inline bool operator==(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline std::ostream& operator<<(std::ostream& out, VuruzEngine_Vector3 v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Behaviours over the engine's bindings on a clock that moves only in steps of a quarter second: every
// frame's delta time is exactly the step, so positions and fades come out exact.
class SteppedBehaviourFixture : public BehaviourFixture
{
protected:
    static constexpr float kStepSeconds = 0.25f;

    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        Now() = 100.0;
        SetTimeSinceStartupFunction(&Clock);
        BehaviourFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The scripting manager again, knowing the images of the scripts under test.
        std::vector<std::string> images = {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE};
        std::vector<int32_t> types = {0, 2, 0};
        for (const char* image : Images())
        {
            images.push_back(image);
            types.push_back(0);
        }
        ASSERT_NE(nullptr, CreateTestMonoManager(images, types));
        m_Time->ResetTime(true);
        // Past the first frames, whose deltas are not yet the clock's.
        for (int i = 0; i < 3; ++i)
            Step();
    }
    // The images whose scripts the test adds.
    virtual std::vector<const char*> Images() const { return {}; }
    void TearDown() override
    {
        BehaviourFixture::TearDown();
        SetTimeSinceStartupFunction(nullptr);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            Now() += kStepSeconds;
            Frame();
        }
    }
    // One frame of the given length, for timings finer than the step; keep it a binary fraction so
    // that sums stay exact.
    void StepSeconds(double seconds)
    {
        Now() += seconds;
        Frame();
    }
    // The managed side of a new behaviour of the class on the game object.
    template <typename T>
    T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(Load(gameObject, klass)->GetInstance());
    }
    static VuruzEngine_Transform* TransformOf(void* component)
    {
        return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(static_cast<VuruzEngine_Component*>(component)));
    }

private:
    static double& Now()
    {
        static double s_Now = 0.0;
        return s_Now;
    }
    static double Clock() { return Now(); }
};

/*
 * Drives the shared wind manager with sources placed by real transforms, and compares the force
 * and direction it reports for a box with values worked out by hand. A test fills in a record from
 * the fixture, then hands it to Add, which gives it a transform and links it into the manager.
 * Because the manager outlives each test and sums what is in its list, a source left behind would
 * change later results; the tear-down therefore removes every source that was added.
 */
#include <gtest/gtest.h>
#include <deque>
#include "PlatformDependent/iPhonePlayer/WindManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
class WindManagerTest : public TransformTest
{
protected:
    void TearDown() override
    {
        // Sources that a test has already removed are still in m_Sources, so RemoveSource is also
        // called for records that are no longer linked. This runs before the base tear-down
        // because the records point at transforms made through that fixture.
        for (WindSource* source : m_Sources)
            WindManager::Get().RemoveSource(*source);
        TransformTest::TearDown();
    }

    // The fixture owns the records, so that the tear-down still finds them alive.
    WindSource& NewSource()
    {
        m_Records.emplace_back();
        return m_Records.back();
    }

    // Settings are filled in before this call; here the source only gets its place. The new
    // transform keeps its default rotation, which is why the tests expect directional wind along
    // +z.
    WindSource& Add(WindSource& source, const Vector3f& position)
    {
        Transform& t = NewTransform();
        Awake(t);
        t.SetPosition(position);
        source.transform = &t;
        // The transform is set and positioned first, so the manager never holds a source without
        // one.
        WindManager::Get().AddSource(source);
        m_Sources.push_back(&source);
        return source;
    }

    std::vector<WindSource*> m_Sources;
    // A deque keeps references to its elements valid when more are added at the end. The manager's
    // list, m_Sources and the tests all hold such addresses, which a growing vector would
    // invalidate.
    std::deque<WindSource> m_Records;
};

::testing::AssertionResult Near4(const Vector4f& actual, const Vector4f& expected)
{
    if (Near(actual.x, expected.x) && Near(actual.y, expected.y) && Near(actual.z, expected.z) &&
        Near(actual.w, expected.w))
        return ::testing::AssertionSuccess();
    // Prints the actual vector, since a failed EXPECT_TRUE would otherwise show only that the
    // comparison was false.
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << ")";
}

// Centre and half-size: the box reaches from -1 to 1 on each axis, so its face towards +x lies at
// x = 1.
const AABB kOriginBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));

TEST_F(WindManagerTest, WithoutSourcesTheRegisteredServiceAnswersNoWind)
{
    WindManager& manager = WindManager::Get();
    // The interface lookup must lead to the same object as the singleton, otherwise callers would
    // query a manager without the sources.
    EXPECT_EQ(&manager, GetIWind());
    EXPECT_EQ(nullptr, manager.GetWindSources());
    EXPECT_TRUE(Near4(manager.ComputeWindForce(kOriginBox), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)));
    for (int32_t mode : {WindSource::kDirectional, WindSource::kSpherical})
        EXPECT_TRUE(VectorNear(manager.ComputeWindDirection(kOriginBox, mode), Vector3f(0.0f, 0.0f, 0.0f)));
}

// At t = 0 and the origin the three cosines are 1, so the pulse is magnitude × 0.999 + 1.
TEST_F(WindManagerTest, ADirectionalSourcePushesAlongItsForwardAxisScaledByThePulse)
{
    // Magnitude 0 gives a steady pulse of 1. Magnitude 2 gives 2.998, so the force is 2 × 2.998 =
    // 5.996 along z and the turbulence in w is 3 × 2.998 = 8.994.
    for (float magnitude : {0.0f, 0.5f, 2.0f})
    {
        SCOPED_TRACE(magnitude);
        WindSource& source = NewSource();
        source.mainStrength = 2.0f;
        source.turbulence = 3.0f;
        source.pulseMagnitude = magnitude;
        source.pulseFrequency = 0.7f;
        Add(source, Vector3f(5.0f, 5.0f, 5.0f));
        const float pulse = magnitude * 0.999f + 1.0f;
        EXPECT_TRUE(Near4(WindManager::Get().ComputeWindForce(kOriginBox), Vector4f(0.0f, 0.0f, 2.0f * pulse, 3.0f * pulse)));
        // Without this the next round would measure the sum of two sources.
        WindManager::Get().RemoveSource(source);
    }
}

TEST_F(WindManagerTest, ASphericalSourceFallsOffAndReachesNothingBeyondItsRadius)
{
    WindSource& near = NewSource();
    near.mode = WindSource::kSpherical;
    near.radius = 4.0f;
    near.mainStrength = 1.0f;
    near.turbulence = 1.0f;
    Add(near, Vector3f(3.0f, 0.5f, 0.0f));
    // 2 from the box's face: falloff 1 - 4/16; the direction points at the sample point (0, 0.5, 0).
    const Vector4f force = WindManager::Get().ComputeWindForce(kOriginBox);
    EXPECT_TRUE(Near4(force, Vector4f(-0.75f, 0.0f, 0.0f, 0.75f)));
    EXPECT_TRUE(VectorNear(WindManager::Get().ComputeWindDirection(kOriginBox, WindSource::kSpherical),
                           Vector3f(-1.0f, 0.0f, 0.0f)));
    // A direction query considers only sources of the requested mode, so the spherical one adds
    // nothing here.
    EXPECT_TRUE(VectorNear(WindManager::Get().ComputeWindDirection(kOriginBox, WindSource::kDirectional),
                           Vector3f(0.0f, 0.0f, 0.0f)));
    WindManager::Get().RemoveSource(near);
    WindSource& far = NewSource();
    far = near;
    // The assignment copies the list links along with the settings; they are cleared so that the
    // new record enters the list unlinked.
    far.next = far.previous = nullptr;
    // The nearest face is 6 - 1 = 5 away, past the copied radius of 4.
    Add(far, Vector3f(6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near4(WindManager::Get().ComputeWindForce(kOriginBox), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(VectorNear(WindManager::Get().ComputeWindDirection(kOriginBox, WindSource::kSpherical),
                           Vector3f(0.0f, 0.0f, 0.0f)));
}

TEST_F(WindManagerTest, ARemovedZoneIsNoLongerAsked)
{
    WindSource& a = NewSource();
    a.mainStrength = 1.0f;
    WindSource& b = NewSource();
    b.mainStrength = 4.0f;
    Add(a, Vector3f(0.0f, 0.0f, 0.0f));
    Add(b, Vector3f(0.0f, 0.0f, 0.0f));
    // Sources are appended: the first one added stays the head and the second follows it.
    EXPECT_EQ(&a, WindManager::Get().GetWindSources());
    EXPECT_EQ(&b, a.next);
    // Forces add up, 1 + 4 = 5 along z. This relies on a new record being directional, with no
    // pulse and no turbulence.
    EXPECT_TRUE(Near4(WindManager::Get().ComputeWindForce(kOriginBox), Vector4f(0.0f, 0.0f, 5.0f, 0.0f)));
    WindManager::Get().RemoveSource(a);
    // Removal clears the record's own link as well as moving the head on to b.
    EXPECT_EQ(nullptr, a.next);
    EXPECT_EQ(&b, WindManager::Get().GetWindSources());
    EXPECT_TRUE(Near4(WindManager::Get().ComputeWindForce(kOriginBox), Vector4f(0.0f, 0.0f, 4.0f, 0.0f)));
    WindManager::Get().RemoveSource(b);
    EXPECT_EQ(nullptr, WindManager::Get().GetWindSources());
}
// What particle forces read of a zone, through the manager's list and the source's accessors.
TEST_F(WindManagerTest, AnAddedZoneShowsInTheSourcesWithItsSettings)
{
    ASSERT_EQ(&WindManager::Get(), GetWindManager());
    WindSource& zone = NewSource();
    zone.mode = WindSource::kSpherical;
    zone.radius = 3.0f;
    zone.mainStrength = 2.0f;
    zone.pulseMagnitude = 0.5f;
    zone.pulseFrequency = 0.25f;
    EXPECT_FALSE(zone.IsEnabled());
    Add(zone, Vector3f(1.0f, 2.0f, 3.0f));
    // The layer is set after the zone was added, and GetLayerBits must still report it, as a mask:
    // layer 4 is bit value 16.
    Attach(*zone.transform, "Zone").SetLayer(4);

    WindSource* first = GetWindManager()->GetWindSources();
    ASSERT_EQ(&zone, first);
    const WindSource& source = *first;
    EXPECT_TRUE(source.IsEnabled());
    EXPECT_EQ(1u << 4, source.GetLayerBits());
    EXPECT_TRUE(VectorNear(source.GetLocalToWorld().GetPosition(), Vector3f(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(WindSource::kSpherical, source.GetMode());
    EXPECT_EQ(3.0f, source.GetRadius());
    EXPECT_EQ(2.0f, source.GetMainStrength());
    EXPECT_EQ(0.5f, source.GetPulseMagnitude());
    EXPECT_EQ(0.25f, source.GetPulseFrequency());

    WindManager::Get().RemoveSource(zone);
    // Being enabled follows membership in the list: false before the add, true while linked, false
    // again after removal.
    EXPECT_FALSE(zone.IsEnabled());
}
} // namespace

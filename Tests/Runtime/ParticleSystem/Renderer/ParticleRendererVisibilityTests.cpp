/*
 * Checks how a renderer's visibility drives two things: whether the particle system is told about
 * transform changes, and when the renderer's bounds are fetched from the system again. The fixture
 * builds one object with a system and its renderer, and the tests toggle activity or visibility
 * and compare the state after each step. Bounds are written straight into the system state, so no
 * simulation has to run.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
class ParticleRendererVisibilityTest : public ParticleRendererTest
{
protected:
    void SetUp() override
    {
        // The base comes first because creating the object looks its components up by type name in
        // the registry started there.
        ParticleRendererTest::SetUp();
        m_GameObject = &CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
        m_System = m_GameObject->QueryComponent<ParticleSystem>();
        m_Renderer = m_GameObject->QueryComponent<ParticleSystemRenderer>();
    }

    // The system's interest in its transform's moves, which the renderer switches.
    bool SystemFollowsTransform() const
    {
        const TransformAccess access = m_GameObject->QueryComponent<Transform>()->GetTransformAccess();
        // The dispatcher wants a bit index while the system offers a mask, so the position of the
        // lowest set bit is used: 0b1000 gives 3. The mask must not be zero, for which the builtin
        // is undefined.
        const int32_t system = __builtin_ctzll(ParticleSystem::GetTransformChangeMask());
        return GetTransformChangeDispatch()->GetSystemInterested(*access.hierarchy, access.index, system);
    }

    void SetSystemBounds(const Vector3f& low, const Vector3f& high)
    {
        m_System->GetState().boundsMin = low;
        m_System->GetState().boundsMax = high;
    }

    static void ExpectBounds(const Vector3f& low, const Vector3f& high, const AABB& bounds)
    {
        // An AABB stores centre and half size: corners (-4, -4, -4) and (5, 6, 7) give (0.5, 1,
        // 1.5) and (4.5, 5, 5.5), which floats hold exactly.
        EXPECT_EQ((low + high) * 0.5f, bounds.center);
        EXPECT_EQ((high - low) * 0.5f, bounds.extent);
    }

    // Plain pointers to objects that the base TearDown deletes.
    GameObject* m_GameObject = nullptr;
    ParticleSystem* m_System = nullptr;
    ParticleSystemRenderer* m_Renderer = nullptr;
};
} // namespace

TEST_F(ParticleRendererVisibilityTest, TheSystemFollowsItsTransformOnlyWhileTheRendererIsActive)
{
    ASSERT_NE(nullptr, m_Renderer);
    ASSERT_NE(nullptr, m_System);
    // Creating the object does not switch the interest on by itself; the first row below does.
    ASSERT_FALSE(SystemFollowsTransform());
    struct Case
    {
        bool objectActive;
        bool visible;
        bool follows;
        bool inScene;
    };
    // The rows run in order on one renderer, so each also tests the change from the row before. In
    // the last one the object becomes active while the renderer is still hidden.
    const Case cases[] = {
        {true, true, true, true},    {true, false, false, false},  {true, true, true, true},
        {false, true, false, false}, {false, false, false, false}, {true, true, true, true},
    };
    for (const Case& c : cases)
    {
        m_GameObject->SetActive(c.objectActive);
        m_Renderer->SetVisibilityEnabled(c.visible);
        EXPECT_EQ(c.follows, SystemFollowsTransform()) << c.objectActive << c.visible;
        EXPECT_EQ(c.inScene, m_Renderer->IsInScene()) << c.objectActive << c.visible;
    }
}

// A visible renderer asks for its bounds again; the next renderer update takes the system's current
// ones, while hiding it asks for nothing.
TEST_F(ParticleRendererVisibilityTest, BecomingVisibleRefreshesTheBoundsAtTheNextRendererUpdate)
{
    ASSERT_TRUE(m_Renderer->IsInScene());
    const Vector3f low(-1, -2, -3), high(1, 2, 3);
    SetSystemBounds(low, high);
    AABB world;
    // Asking for the world box also fills localBounds from the system, giving a known start.
    m_Renderer->GetWorldAABB(world);
    ExpectBounds(low, high, m_Renderer->localBounds);

    const Vector3f grownLow(-4, -4, -4), grownHigh(5, 6, 7);
    SetSystemBounds(grownLow, grownHigh);
    m_Renderer->SetVisibilityEnabled(false);
    m_Renderer->SetVisibilityEnabled(true);
    // The object never moves, so the new bounds can only come from the request made by becoming
    // visible.
    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    ExpectBounds(grownLow, grownHigh, m_Renderer->localBounds);

    // Already visible: asked again all the same.
    SetSystemBounds(low, high);
    m_Renderer->SetVisibilityEnabled(true);
    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    ExpectBounds(low, high, m_Renderer->localBounds);

    SetSystemBounds(grownLow, grownHigh);
    m_Renderer->SetVisibilityEnabled(false);
    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    // The system's bounds have grown, but hiding made no request, so the previous ones stay.
    ExpectBounds(low, high, m_Renderer->localBounds);
}

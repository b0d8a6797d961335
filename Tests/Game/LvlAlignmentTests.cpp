/*
 * Checks a level in which two sliders and two rotators must be brought into line, and the finale
 * that follows. The fixture builds the level script with four draggable parts and two bare
 * rotators; tests place them directly, call the check by hand and read the aligned flag, the
 * sounds and the positions. Once aligned, the level ignores further checks, so a test that checks
 * repeatedly has to clear the flag. Timed steps run at 16 frames a second, so five seconds are 80
 * frames.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Game/DragToTarget.h"
#include "Game/LvlAlignment.h"
#include "Game/TouchTarget.h"
#include "Game/PieceScriptSteps.h"
#include "Game/VuruzEventRelay.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Names are read from the level's table and not written out here, so the tests follow a renamed
// row.
const char* Text(size_t row)
{
    return g_LvlAlignmentLiterals.Text(row);
}

class LvlAlignmentTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Level = BuildController<Game_LvlAlignment>(VO2ROD_CLASS(Game_LvlAlignment));
        m_Level->sliderA = NewPart("SliderA", VO2ROD_CLASS(Game_DragToTarget));
        m_Level->sliderB = NewPart("SliderB", VO2ROD_CLASS(Game_DragToTarget));
        m_Level->partA = NewPart("PartA", VO2ROD_CLASS(Game_TouchTarget));
        m_Level->partB = NewPart("PartB", VO2ROD_CLASS(Game_TouchTarget));
        m_Level->rotatorA = NewTransform("RotatorA");
        m_Level->rotatorB = NewTransform("RotatorB");
    }

    VuruzEngine_Transform* NewPart(const char* name, ScriptingClassPtr drive)
    {
        GameObject& part = NewGameObject(name);
        // Kept in the order of creation, so that a test can go through all four drag scripts
        // without knowing their classes.
        m_Drives.push_back(AddScript<VuruzEngine_Behaviour>(part, drive));
        auto* relay = AddScript<Game_VuruzEventRelay>(part, VO2ROD_CLASS(Game_VuruzEventRelay));
        // The relay gets an empty event of its own, so there is something to invoke even though no
        // listener is attached.
        relay->first = VuruzEvent_New();
        return Wrapper<VuruzEngine_Transform>(*part.QueryComponent<Transform>());
    }

    static void Turn(VuruzEngine_Transform* rotator, float z)
    {
        // A rotation about z only, with w chosen to keep the quaternion at unit length; z must lie
        // between -1 and 1. For z = 0.045, w is about 0.999, a turn of roughly 5.2 degrees.
        Transform_set_rotation(rotator, VuruzEngine_Quaternion{0.0f, 0.0f, z, std::sqrt(1.0f - z * z)});
    }

    Game_LvlAlignment* m_Level = nullptr;
    std::vector<VuruzEngine_Behaviour*> m_Drives;
};

// Both windows are open at their ends, and a rotator in line has a rotation z below the tolerance.
TEST_F(LvlAlignmentTest, SlidersAtTheWindowEndsAndRotatorsAtTheToleranceAreNotAligned)
{
    // The windows are 2.25 to 2.55 for slider A and -0.84 to -0.54 for slider B, and the tolerance
    // is 0.045 in either direction. Each failing row puts a single value exactly on a limit and
    // leaves the others inside; the last row is just inside on all four.
    const struct
    {
        float sliderA;
        float sliderB;
        float rotatorA;
        float rotatorB;
        bool aligned;
    } rows[] = {
        {2.3f, -0.6f, 0.0f, 0.01f, true},      {2.25f, -0.6f, 0.0f, 0.0f, false},
        {2.55f, -0.6f, 0.0f, 0.0f, false},     {2.3f, -0.84f, 0.0f, 0.0f, false},
        {2.3f, -0.54f, 0.0f, 0.0f, false},     {2.3f, -0.6f, 0.045f, 0.0f, false},
        {2.3f, -0.6f, 0.0f, -0.045f, false},   {2.26f, -0.55f, -0.044f, 0.044f, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.sliderA) + " " + std::to_string(row.sliderB) + " " +
                     std::to_string(row.rotatorA) + " " + std::to_string(row.rotatorB));
        // The flag stays set after an aligned row, and the next check would then be ignored.
        m_Level->aligned = false;
        Transform_set_position(m_Level->sliderA, VuruzEngine_Vector3{0.0f, row.sliderA, 0.0f});
        Transform_set_position(m_Level->sliderB, VuruzEngine_Vector3{0.0f, row.sliderB, 0.0f});
        Turn(m_Level->rotatorA, row.rotatorA);
        Turn(m_Level->rotatorB, row.rotatorB);
        LvlAlignment_CheckAlignment(m_Level);
        EXPECT_EQ(row.aligned, m_Level->aligned);
        // The slide sound is expected for every row, aligned or not.
        EXPECT_EQ(Lines{Text(kAlignmentSlideSound)}, Sounds());
    }
}

// Alignment settles the parts in 1.5 s, shuts their drags, and the slide sound stops.
TEST_F(LvlAlignmentTest, AlignmentSettlesThePartsAndSilencesLaterChecks)
{
    Transform_set_position(m_Level->sliderA, VuruzEngine_Vector3{0.0f, 2.4f, 0.0f});
    Transform_set_position(m_Level->sliderB, VuruzEngine_Vector3{0.0f, -0.7f, 0.0f});
    LvlAlignment_CheckAlignment(m_Level);
    ASSERT_TRUE(m_Level->aligned);
    // Drops the first check's slide sound, so the final expectation sees only the second check.
    Sounds();
    for (VuruzEngine_Behaviour* drive : m_Drives)
        EXPECT_FALSE(Behaviour_get_enabled(drive));
    // 1.5 seconds are 24 frames, and two more make sure the movement is over. Slider A goes from
    // 2.4 to 2.39 and slider B from -0.7 to -0.67.
    Step(26);
    EXPECT_NEAR(2.39f, Transform_get_localPosition(m_Level->sliderA).y, 1e-4f);
    EXPECT_NEAR(-0.67f, Transform_get_localPosition(m_Level->sliderB).y, 1e-4f);
    LvlAlignment_CheckAlignment(m_Level);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(LvlAlignmentTest, TheFinaleClearsFiveSecondsAfterItShows)
{
    m_Level->finaleObject = Managed(NewGameObject("Finale", false));
    m_Level->view1 = Managed(NewGameObject("View1"));
    GameObject& view2 = NewGameObject("View2", false);
    m_Level->view2 = Managed(view2);
    Tweens_TweenAnimation* finale = NewSceneTween(NewGameObject("Curtain"), Text(kAlignmentFinaleTween));
    Step(); // the scene tween makes its tween at its start
    LvlAlignment_StartFinale(m_Level);
    EXPECT_TRUE(Playing(finale));
    Step(18);
    EXPECT_TRUE(ActiveInHierarchy(m_Level->finaleObject));
    Step(33);
    EXPECT_TRUE(view2.IsActive());
    EXPECT_FALSE(ActiveInHierarchy(m_Level->finaleObject));
    // The five seconds run from the frame in which the finale object shows, so 33 of the 80 frames
    // are already spent and 47 remain, within the limit of 60.
    EXPECT_EQ(80 - 33, FramesUntilCleared(60));
}
} // namespace

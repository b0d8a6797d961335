/*
 * Enters codes into the button code level and checks the shown objects, the buttons' animators and
 * the lid's tween. SetUp gives the level its expected codes and its buttons before the first
 * frame, and the tests then press by calling the level directly. Showing, hiding and opening all
 * happen some frames after the press, so the tests step between a press and its result.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/AnimatorBoolSwitch.h"
#include "Game/ButtonCodeLevel.h"
#include "Platform/Tweens/Tween.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
typedef std::vector<std::string> Lines;

class ButtonCodeLevelTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that method, so without this check
        // the code below would run on a scene that was not built.
        if (HasFatalFailure())
            return;
        m_Level = BuildController<Game_ButtonCodeLevel>(VO2ROD_CLASS(Game_ButtonCodeLevel));
        std::vector<void*> buttons, behaviours, shown;
        m_Level->expectedCodes = scripting_array_new(scripting_class_from_full_name("System.Int32"), sizeof(int32_t), 7);
        for (int32_t i = 0; i < kButtonCodeLength; ++i)
        {
            *static_cast<int32_t*>(scripting_array_element_address(m_Level->expectedCodes, sizeof(int32_t), i)) = kCode[i];
            GameObject& button = NewGameObject("Button");
            buttons.push_back(AddScript<Game_AnimatorBoolSwitch>(button, VO2ROD_CLASS(Game_AnimatorBoolSwitch)));
            behaviours.push_back(AddScript<VuruzEngine_Behaviour>(button, VO2ROD_CLASS(BehaviourTests_Runner)));
            // Created inactive, so ShownCount starts at 0 and counts only what the level has
            // shown.
            m_Shown.push_back(&NewGameObject("Shown", false));
            shown.push_back(Managed(*m_Shown.back()));
        }
        m_Behaviours = behaviours;
        m_Level->buttons = ObjectArray(VO2ROD_CLASS(Game_AnimatorBoolSwitch), buttons);
        m_Level->buttonBehaviours = ObjectArray(VO2ROD_CLASS(VuruzEngine_Behaviour), behaviours);
        m_Level->shownObjects = ObjectArray(VO2ROD_CLASS(VuruzEngine_GameObject), shown);
        m_Level->tweenDriver = NewSceneTween(NewGameObject("Lid"), "lid");
        Step();
        // The recording animators go in after the first frame, and the record is emptied after
        // that, so the tests see only what their own presses cause.
        for (void* button : buttons)
            static_cast<Game_AnimatorBoolSwitch*>(button)->animator = RecordingAnimator();
        TakeRecord();
    }

    int ShownCount() const
    {
        int count = 0;
        for (GameObject* object : m_Shown)
            count += object->IsActive() ? 1 : 0;
        return count;
    }

    static constexpr int32_t kCode[kButtonCodeLength] = {2, 0, 1, 1, 2, 0, 1};
    Game_ButtonCodeLevel* m_Level = nullptr;
    std::vector<GameObject*> m_Shown;
    std::vector<void*> m_Behaviours;
};

TEST_F(ButtonCodeLevelTest, AWrongSeventhPressHidesTheShownObjectsAMomentLaterAndStartsOver)
{
    for (int32_t i = 0; i < 6; ++i)
        ButtonCodeLevel_EnterCode(m_Level, kCode[i]);
    EXPECT_EQ(0, ShownCount()); // shown on the next frame
    Step();
    EXPECT_EQ(6, ShownCount());
    TakeRecord();
    // The last code is 1, so this enters 2. The position returns to 0 at once and each of the
    // seven buttons is switched off, hence seven equal lines.
    ButtonCodeLevel_EnterCode(m_Level, kCode[6] + 1);
    EXPECT_EQ(0, m_Level->position);
    EXPECT_EQ(Lines(7, std::string("bool ") + kAnimatorSwitchBool + " off"), TakeRecord());
    // The objects stay visible for a moment: still there after five frames, gone after seven.
    Step(5);
    EXPECT_EQ(6, ShownCount());
    Step(2);
    EXPECT_EQ(0, ShownCount());
}

TEST_F(ButtonCodeLevelTest, TheSeventhRightPressShutsTheButtonsAndOpensTwoSecondsLater)
{
    for (int32_t i = 0; i < kButtonCodeLength; ++i)
        ButtonCodeLevel_EnterCode(m_Level, kCode[i]);
    for (void* behaviour : m_Behaviours)
        EXPECT_FALSE(Behaviour_get_enabled(static_cast<VuruzEngine_Behaviour*>(behaviour)));
    // Two seconds are 32 frames of a sixteenth of a second, so the lid rests after 31 frames and
    // plays after 33.
    Step(31);
    EXPECT_FALSE(Playing(m_Level->tweenDriver));
    Step(2);
    EXPECT_TRUE(Playing(m_Level->tweenDriver));
    EXPECT_EQ(7, ShownCount());
}
} // namespace

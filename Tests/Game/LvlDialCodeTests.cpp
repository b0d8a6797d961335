#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/LvlDialCode.h"
#include "Game/SpriteCycleTile.h"
#include "Tests/Game/ControllerSceneFixture.h"

namespace
{
typedef std::vector<std::string> Lines;

class LvlDialCodeTest : public ControllerSceneFixture
{
};

// The code compares as many dials as there are expected values; the first right code shows the
// success, finishes the dials 1.2 s later and clears 5 s after it, once.
TEST_F(LvlDialCodeTest, TheDialCodeClearsOnceFiveSecondsAfterTheCodeIsRight)
{
    auto* level = BuildController<Game_LvlDialCode>(VO2ROD_CLASS(Game_LvlDialCode));
    GameObject& success = NewGameObject("Success", false);
    level->successObject = Managed(success);
    level->expected = scripting_array_new(scripting_class_from_full_name("System.Int32"), sizeof(int32_t), 2);
    const int32_t code[] = {2, 0};
    for (int32_t i = 0; i < 2; ++i)
        *static_cast<int32_t*>(scripting_array_element_address(level->expected, sizeof(int32_t), i)) = code[i];
    std::vector<void*> dials; // a third dial is not compared
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* dial = AddScript<Game_SpriteCycleTile>(NewGameObject("Dial", false), VO2ROD_CLASS(Game_SpriteCycleTile));
        dial->animator = RecordingAnimator();
        dial->index = 1;
        dials.push_back(dial);
    }
    level->dials = ObjectArray(VO2ROD_CLASS(Game_SpriteCycleTile), dials);
    auto dial = [&](int32_t i) { return static_cast<Game_SpriteCycleTile*>(dials[i]); };

    dial(0)->index = 2;
    LvlDialCode_CheckDials(level);
    EXPECT_FALSE(success.IsActive());
    dial(1)->index = 0;
    LvlDialCode_CheckDials(level);
    EXPECT_TRUE(success.IsActive());
    EXPECT_EQ(Lines{std::string(g_LvlDialCodeLiterals.Text(kDialSuccessSound)) + " 1 1 0"}, Sounds());
    Step(20);
    EXPECT_EQ(Lines(3, std::string("trigger ") + kTileFinishTrigger), TakeRecord());
    LvlDialCode_CheckDials(level); // still right: no second clear
    EXPECT_EQ(80 - 20, FramesUntilCleared(80));
    EXPECT_EQ(-1, FramesUntilCleared(100));
}
} // namespace

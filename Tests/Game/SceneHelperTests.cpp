/*
 * Checks two scene helpers in a built level scene: a toggle that answers the loader's scene-loaded
 * event, and a script that leaves the level. The fixture's loader, manager and level are shared by
 * both tests, and the scripts are stepped or called by hand.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/DebugObjectToggle.h"
#include "Game/GameFlags.h"
#include "Game/LevelClearOnce.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
typedef std::vector<std::string> Lines;

class SceneHelperTest : public LevelFlowFixture
{
protected:
    // The cast is unchecked, so T must be the type that klass describes.
    template <typename T> T* Script(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass)));
    }
    void RaiseSceneLoaded()
    {
        SceneLoader_OnSceneLoaded(m_Loader, VuruzEngine_SceneManagement_Scene{1}, 0);
    }
    // Only queues the event; the touch table shows it after Commit() or a step.
    void Touch(const void* finger, int32_t phase)
    {
        TouchEvent event = {};
        event.deviceTouch = finger;
        event.phase = phase;
        event.tapCount = 1;
        GetTouchTable().AddEvent(event);
    }
    // Only the addresses matter: they tell the two fingers apart.
    int m_Fingers[2] = {};
};
} // namespace

TEST_F(SceneHelperTest, TheDeveloperToggleFlipsOnASecondFingerAndLeavesTheListenerWhenDestroyed)
{
    BuildScene("Level3");
    GameObject& panel = NewGameObject(kDebugObjectName);
    GameObject& holder = NewGameObject("Toggle");
    Script<Game_DebugObjectToggle>(holder, VO2ROD_CLASS(Game_DebugObjectToggle));
    Step();
    ASSERT_NE(nullptr, m_Loader->sceneLoaded);

    Touch(&m_Fingers[0], kTouchBegan);
    Touch(&m_Fingers[1], kTouchBegan);
    GetTouchTable().Commit();
    // No step comes between these raises, so both fingers stay down and the flag alone decides
    // whether the panel flips.
    RaiseSceneLoaded();
    EXPECT_TRUE(panel.IsActive()) << "only while the developer flag is on";
    GameFlags_SetDebugToggleEnabled(true);
    RaiseSceneLoaded();
    EXPECT_FALSE(panel.IsActive());
    RaiseSceneLoaded();
    EXPECT_TRUE(panel.IsActive());

    DestroyObjectChecked(&holder, false);
    Step();
    EXPECT_EQ(nullptr, m_Loader->sceneLoaded);
    RaiseSceneLoaded();
    EXPECT_TRUE(panel.IsActive()) << "a destroyed toggle is not called";
}

TEST_F(SceneHelperTest, ALevelIsLeftOnceHoweverOftenTheWayOutIsTaken)
{
    BuildScene("Level5");
    Step();
    GameObject& holder = NewGameObject("Exit");
    auto* once = Script<Game_LevelClearOnce>(holder, VO2ROD_CLASS(Game_LevelClearOnce));
    once->controller = m_Level;
    once->stopBehaviour = reinterpret_cast<VuruzEngine_Behaviour*>(m_Manager);
    TakeRecord();
    // Two calls in the same frame and one after four more frames cover a repeat both before and
    // after the leaving is under way.
    LevelClearOnce_Clear(once);
    LevelClearOnce_Clear(once);
    Step(4);
    LevelClearOnce_Clear(once);
    Step(4);
    int clears = 0;
    for (const std::string& line : TakeRecord())
        clears += line == "event level_first_clear_Level5" ? 1 : 0;
    EXPECT_EQ(1, clears);
    EXPECT_FALSE(Behaviour_get_enabled(once->stopBehaviour));
}

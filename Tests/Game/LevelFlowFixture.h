#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Game/GameBootstrap.h"
#include "Game/LevelManager.h"
#include "Game/LevelSceneController.h"
#include "Game/SceneLoader.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Runtime/Mono/ClockedBehaviourFixture.h"

// A level scene built in code on a clock of 1/16 s frames: a kept root with the bootstrap and the
// scene loader, and a level object with its manager, its level script and the back key. The engine
// calls the flow makes (scene loads and names, animator parameters, analytics events, the frame
// rate, kept objects) are answered here and recorded as text lines, in order.
class LevelFlowFixture : public ClockedBehaviourFixture
{
public:
    // Adds a line of the test's own scripts to the record, in order with the flow's.
    static void Note(const std::string& line);

protected:
    LevelFlowFixture() : ClockedBehaviourFixture(1.0 / 16.0, 1.0f) {}
    void SetUp() override;
    void TearDown() override;

    // The root wakes with the setting; the level scene is named sceneName and starts at the next Step.
    // The level script is of levelClass when given (a LevelSceneController), else the base class.
    void BuildScene(const std::string& sceneName, bool unlockAllSetting = false, ScriptingClassPtr levelClass = nullptr);
    // Only the kept root of BuildScene, for scenes without a level (menus, the level card).
    void BuildRoot(const std::string& sceneName, bool unlockAllSetting = false);
    // Destroys what BuildScene made.
    void ClearScene();
    // A second process on the same preferences: the data singletons are made afresh.
    void Restart() { m_Data.Restart(); }
    static std::vector<std::string> TakeRecord();
    static int32_t TargetFrameRate();
    // An animator whose bools and triggers go to the record.
    static VuruzEngine_Animator* RecordingAnimator();

    GameData m_Data;
    std::unique_ptr<TestInputManagerScope> m_Input;
    Game_GameBootstrap* m_Bootstrap = nullptr;
    Game_SceneLoader* m_Loader = nullptr;
    Game_LevelManager* m_Manager = nullptr;
    Game_LevelSceneController* m_Level = nullptr;
    int32_t m_RootId = 0;
};

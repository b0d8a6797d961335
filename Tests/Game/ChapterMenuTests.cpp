#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Game/ChapterMenu.h"
#include "Game/ChapterSelectPanel.h"
#include "Game/ChapterUnlockPresenter.h"
#include "Game/EmptyComponent.h"
#include "Game/GameFlags.h"
#include "Game/MenuPanelSwitch.h"
#include "Game/PopupSpawner.h"
#include "Game/SettingsPanel.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"

namespace
{
typedef std::vector<std::string> Lines;

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The chapter menu scene: the menu with one button, the chapter panel and its four chapter buttons,
// each with a lock object and a tap control of its own.
class ChapterMenuTest : public LevelFlowFixture
{
protected:
    template <typename T> T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass)));
    }
    VuruzEngine_Behaviour* NewFlag(const char* name, GameObject** owner = nullptr)
    {
        GameObject& flag = NewGameObject(name);
        if (owner != nullptr)
            *owner = &flag;
        return reinterpret_cast<VuruzEngine_Behaviour*>(
            Add<Game_EmptyComponent>(flag, VO2ROD_CLASS(Game_EmptyComponent)));
    }
    // Built inactive and woken in one go, as a loaded scene wakes.
    void BuildMenu(bool withPanel)
    {
        GameObject& scene = NewGameObject("Menu", false);
        m_Menu = Add<Game_ChapterMenu>(scene, VO2ROD_CLASS(Game_ChapterMenu));
        m_Menu->introAnimator = RecordingAnimator();
        m_Button = NewFlag("Button");
        m_Menu->buttons = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Behaviour), sizeof(void*), 1);
        *static_cast<VuruzEngine_Behaviour**>(scripting_array_element_address(m_Menu->buttons, sizeof(void*), 0)) =
            m_Button;
        if (withPanel)
        {
            m_Panel = Add<Game_ChapterSelectPanel>(scene, VO2ROD_CLASS(Game_ChapterSelectPanel));
            m_Panel->menu = m_Menu;
            m_Panel->panelAnimator = RecordingAnimator();
            m_Menu->chapterPanel = m_Panel;
            Game_ChapterUnlockPresenter** slots[] = {&m_Panel->chapter1, &m_Panel->chapter2, &m_Panel->chapter3,
                                                     &m_Panel->chapter4};
            for (int32_t chapter = 1; chapter <= 4; ++chapter)
            {
                GameObject& button = NewGameObject(("Chapter" + std::to_string(chapter)).c_str());
                auto* presenter = Add<Game_ChapterUnlockPresenter>(button, VO2ROD_CLASS(Game_ChapterUnlockPresenter));
                presenter->chapter = chapter;
                presenter->chapterPanel = m_Panel;
                presenter->buttonAnimator = RecordingAnimator();
                presenter->unlockWait = 2.0f;
                presenter->lockObject = reinterpret_cast<VuruzEngine_Component*>(
                    NewFlag(("Lock" + std::to_string(chapter)).c_str(), &m_Locks[chapter - 1]));
                presenter->tapControl = NewFlag(("Tap" + std::to_string(chapter)).c_str());
                *slots[chapter - 1] = presenter;
            }
        }
        scene.SetActive(true);
        m_MenuObject = &scene;
    }
    bool ButtonsEnabled() const { return Behaviour_get_enabled(m_Button); }
    Game_ChapterUnlockPresenter* Chapter(int32_t chapter) const
    {
        Game_ChapterUnlockPresenter* buttons[] = {m_Panel->chapter1, m_Panel->chapter2, m_Panel->chapter3,
                                                  m_Panel->chapter4};
        return buttons[chapter - 1];
    }
    bool LockShown(int32_t chapter) const { return m_Locks[chapter - 1]->IsActive(); }
    bool TapEnabled(int32_t chapter) const { return Behaviour_get_enabled(Chapter(chapter)->tapControl); }
    // Steps frames, gathering the record.
    Lines Run(int frames)
    {
        Lines lines;
        for (int i = 0; i < frames; ++i)
        {
            Step();
            for (const std::string& line : TakeRecord())
                lines.push_back(line);
        }
        return lines;
    }

    Game_ChapterMenu* m_Menu = nullptr;
    Game_ChapterSelectPanel* m_Panel = nullptr;
    VuruzEngine_Behaviour* m_Button = nullptr;
    GameObject* m_MenuObject = nullptr;
    GameObject* m_Locks[4] = {};
};
} // namespace

// Frames are 1/16 s: 31 frames are short of the first visit's 2 s lock, 36 are past it.
TEST_F(ChapterMenuTest, TheFirstVisitLocksTheButtonsTwoSecondsAndTheSecondNotAtAll)
{
    BuildRoot(kChapterMenuScene);
    BuildMenu(false);
    Run(1);
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_TRUE(m_Bootstrap->menuIntroPlayed);
    Run(30);
    EXPECT_FALSE(ButtonsEnabled());
    Run(5);
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(m_Menu->busy);

    // The same process comes back to the menu: the bootstrap remembers the opening.
    DestroyObjectChecked(m_MenuObject, false);
    BuildMenu(false);
    const Lines started = Run(1);
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(Has(started, std::string("bool ") + kIntroSeenBool + " on"));
}

// Clearing level 15 for the first time and pressing next leads to the menu, which shows chapter 2's
// unlock by itself; chapter 3 waits for a count of 3.
TEST_F(ChapterMenuTest, AFirstChapterClearOpensThePanelAndPlaysTheUnlock)
{
    BuildScene("Level15");
    Step();
    GameFlags_ClearFirstRun();
    LevelSceneController_ClearLevelNow(m_Level);
    Run(4);
    LevelManager_PrepareNextLevel(m_Manager);
    LevelManager_LoadNext(m_Manager);
    ASSERT_TRUE(Has(Run(9), "load ChapterMenu"));
    ASSERT_TRUE(GameFlags_get_ChapterUnlockPending());
    ASSERT_EQ(2, GameFlags_get_ChapterCount());
    ClearScene();

    BuildRoot(kChapterMenuScene);
    BuildMenu(true);
    const Lines opened = Run(1);
    EXPECT_TRUE(m_Panel->isOpen);
    EXPECT_TRUE(Has(opened, "bool Open on"));
    EXPECT_TRUE(Has(opened, std::string("event ") + "menu"));
    EXPECT_TRUE(m_Menu->busy);
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_TRUE(LockShown(2));
    EXPECT_FALSE(TapEnabled(1));
    EXPECT_FALSE(TapEnabled(2));

    Run(14);
    EXPECT_TRUE(LockShown(2));
    EXPECT_TRUE(GameFlags_get_ChapterUnlockPending());
    const Lines unlocked = Run(4);
    EXPECT_FALSE(LockShown(2));
    EXPECT_FALSE(GameFlags_get_ChapterUnlockPending());
    EXPECT_TRUE(Has(unlocked, std::string("trigger ") + kChapterUnlockTrigger));
    EXPECT_FALSE(TapEnabled(2));

    // unlockWait is 2 s.
    Run(28);
    EXPECT_FALSE(TapEnabled(2));
    Run(6);
    EXPECT_TRUE(TapEnabled(1));
    EXPECT_TRUE(TapEnabled(2));
    EXPECT_TRUE(Chapter(2)->tappable);
    EXPECT_FALSE(GameFlags_get_ChapterUnlockPending());

    EXPECT_TRUE(Chapter(1)->unlocked);
    EXPECT_TRUE(Chapter(2)->unlocked);
    EXPECT_FALSE(Chapter(3)->unlocked);
    EXPECT_FALSE(Chapter(3)->tappable);
    EXPECT_TRUE(LockShown(3));
}

// A first run never shows the chapters: the panel's opening fades the menu out and, a second later,
// asks for the prologue, which loads half a second after that.
TEST_F(ChapterMenuTest, OnAFirstRunThePanelSendsThePlayerToThePrologue)
{
    BuildRoot(kChapterMenuScene);
    BuildMenu(true);
    Run(1);
    ASSERT_TRUE(GameFlags_get_FirstRun());
    ChapterSelectPanel_Open(m_Panel);
    EXPECT_FALSE(m_Panel->isOpen);
    const Lines waiting = Run(15);
    EXPECT_FALSE(Has(waiting, "load Prologue"));
    EXPECT_FALSE(Has(waiting, "bool Open on"));
    EXPECT_TRUE(Has(Run(12), "load Prologue"));
}

// An open switch panel holds the chapter buttons; once it closes a tap goes to the level selection of
// that chapter.
TEST_F(ChapterMenuTest, AChapterTapWaitsForTheSwitchPanelToClose)
{
    BuildRoot(kChapterMenuScene);
    GameFlags_ClearFirstRun();
    GameObject& switches = NewGameObject("Switches");
    auto* switchPanel = Add<Game_MenuPanelSwitch>(switches, VO2ROD_CLASS(Game_MenuPanelSwitch));
    BuildMenu(true);
    Chapter(2)->switchPanel = switchPanel;
    GameFlags_SetUnlockAllChapters(true);
    Run(1);
    ASSERT_TRUE(Chapter(2)->tappable);
    MenuPanelSwitch_Open(switchPanel);
    ChapterUnlockPresenter_OnTap(Chapter(2));
    EXPECT_FALSE(Has(Run(12), std::string("load ") + kLevelSelectionScene));
    EXPECT_EQ(1, m_Bootstrap->currentChapter);

    MenuPanelSwitch_Close(switchPanel);
    ChapterUnlockPresenter_OnTap(Chapter(2));
    ChapterUnlockPresenter_OnTap(Chapter(2));
    const Lines tapped = Run(12);
    EXPECT_EQ(2, m_Bootstrap->currentChapter);
    EXPECT_EQ(1, std::count(tapped.begin(), tapped.end(), std::string("load ") + kLevelSelectionScene));
    EXPECT_FALSE(Chapter(2)->tappable);
}

// The switch panel knows no settings panel: it opens the one the scene woke. The replay dialog's close
// goes back to the menu, which closes the settings and the switches and replays chapter 2's unlock.
TEST_F(ChapterMenuTest, TheSwitchesOpenTheScenesSettingsAndTheReplayDialogReplaysTheUnlockThroughTheMenu)
{
    BuildRoot(kChapterMenuScene);
    GameFlags_ClearFirstRun();
    PlayerPrefs_SetInt(scripting_string_new(kGameChapterCountKey), 2);
    BuildMenu(true);
    auto* switchPanel = Add<Game_MenuPanelSwitch>(NewGameObject("Switches"), VO2ROD_CLASS(Game_MenuPanelSwitch));
    m_Menu->switchPanel = switchPanel;
    auto* settings = Add<SettingsPanel>(NewGameObject("Settings"), VO2ROD_CLASS(SettingsPanel));
    settings->menu = m_Menu;
    settings->panelAnimator = RecordingAnimator();
    m_Menu->settingsPanel = settings;
    Run(36);
    ASSERT_FALSE(m_Panel->isOpen);
    ASSERT_TRUE(TapEnabled(2));

    MenuPanelSwitch_Open(switchPanel);
    TestLogRecorder log;
    MenuPanelSwitch_OpenSettings(switchPanel);
    EXPECT_TRUE(SettingsPanel_get_IsOpen(settings));
    EXPECT_TRUE(Has(TakeRecord(), "bool Open on"));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(std::string("Analytics: menu ") + kSettingsMenuEvent, log.Entries()[0].message.c_str());

    SettingsPanel_ReplayUnlock(settings);
    SettingsPanel_CloseDialog(settings);
    EXPECT_FALSE(SettingsPanel_get_IsOpen(settings));
    EXPECT_FALSE(switchPanel->isOpen);
    EXPECT_FALSE(TapEnabled(2));
    EXPECT_TRUE(LockShown(2));
    const Lines unlocked = Run(18);
    EXPECT_FALSE(LockShown(2));
    EXPECT_FALSE(GameFlags_get_ChapterUnlockPending());
    EXPECT_TRUE(Has(unlocked, std::string("trigger ") + kChapterUnlockTrigger));
}

// After the last level the menu stays silent under the ending pop-up; closing it brings the music back.
TEST_F(ChapterMenuTest, TheEndingPopUpHoldsTheMenuMusicUntilItCloses)
{
    SoundRecording_SetEnabled(true);
    SoundRecording_Take();
    BuildRoot(kChapterMenuScene);
    m_Bootstrap->endingPending = true;
    BuildMenu(false);
    GameObject& popup = NewGameObject("Ending");
    auto* spawner = Add<Game_PopupSpawner>(popup, VO2ROD_CLASS(Game_PopupSpawner));
    Run(1);
    for (const SoundRecord& sound : SoundRecording_Take())
        EXPECT_NE(SoundRecord::kPlayMusic, sound.kind);

    const int32_t popupId = popup.GetInstanceID();
    PopupSpawner_Close(spawner);
    Run(1);
    const std::vector<SoundRecord> sounds = SoundRecording_Take();
    ASSERT_EQ(1u, sounds.size());
    EXPECT_EQ(SoundRecord::kPlayMusic, sounds[0].kind);
    EXPECT_EQ(kMenuMusic, sounds[0].audioID);
    EXPECT_FALSE(m_Bootstrap->endingPending);
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(popupId));
    SoundRecording_SetEnabled(false);
}

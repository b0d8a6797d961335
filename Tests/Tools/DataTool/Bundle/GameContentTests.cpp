#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include "Game/DeveloperTestPanel.h"
#include "Game/GameBootstrap.h"
#include "Modules/Audio/Public/AudioClip.h"
#include "Game/LanguageSettingsPanel.h"
#include "Game/LevelLockSprite.h"
#include "Game/LocalizedText.h"
#include "Game/SettingsPanel.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "UI/Controls/Toggle.h"
#include "UI/InputFields/InputField.h"
#include "UI/Selectables/Button.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SceneManager.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/TextRenderingModule/Font.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"

// The game's own bundle, written from Content/ as scripts/run writes it, started in a child process
// the way the player starts it.
namespace
{
namespace fs = std::filesystem;

std::string ReadText(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// Writes the game's bundle into the folder ("bundle", with its generated files in "generated");
// the tool's exit status, with what it printed on standard error.
int WriteGameBundle(const TemporaryFolder& folder, const std::string& name, std::string& errors)
{
    const std::string errorFile = folder / (name + "-errors.txt");
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle --generated '" +
                                (folder / (name + "-generated")) + "' '" + (folder / name) + "' '" +
                                VURUZ_GAME_CONTENT + "' > /dev/null 2> '" + errorFile + "'";
    const int status = std::system(command.c_str());
    errors = ReadText(errorFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game's delays run on real time: each frame takes a sixtieth of a second, as on the device.
void StepFrame()
{
    PlayerLoop();
    usleep(1000000 / 60);
}

std::string ActiveSceneName()
{
    RuntimeScene* scene = GetSceneManager().GetActiveScene();
    return scene != nullptr ? scene->GetName().c_str() : "";
}

int32_t ActiveSceneIndex()
{
    RuntimeScene* scene = GetSceneManager().GetActiveScene();
    return scene != nullptr ? scene->GetBuildIndex() : -1;
}

// The text of the scene's LocalizedText label for the key.
std::string LabelOf(const char* key)
{
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(MonoBehaviour::GetStaticType(), found, true);
    for (Object* object : found)
    {
        ScriptingObjectPtr instance = static_cast<MonoBehaviour*>(object)->GetInstance();
        if (instance == nullptr || scripting_object_get_class(instance) != VO2ROD_CLASS(LocalizedText))
            continue;
        auto* text = reinterpret_cast<LocalizedText*>(instance);
        if (scripting_string_to_utf8(text->key) == key && text->base.label != nullptr)
            return scripting_string_to_utf8(Text_get_text(text->base.label));
    }
    return "(no label)";
}

// The translation table's text of the key in the language's column, as the content holds it.
std::string TranslationOf(const char* key, const char* language)
{
    rapidjson::Document rows;
    rows.Parse(ReadText(fs::path(VURUZ_GAME_CONTENT).parent_path() / "Tables/AllTranslation.json").c_str());
    for (const auto& row : rows.GetArray())
        if (std::string(row["key"].GetString()) == key)
            return row[language].GetString();
    return "(no row)";
}

class GameContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string errors;
        ASSERT_EQ(0, WriteGameBundle(m_Folder, "bundle", errors)) << errors;
    }

    // Boots the bundle in a child, steps frames until the chapter menu is the active scene (at most
    // 600) and ten more for its scripts to start; then, with the language column given (-1 keeps
    // it), prints the chapter menu title's text. The child's console goes to Console().
    void BootToChapterMenu(int32_t language = -1)
    {
        RunGameInChild([language] {
            int frame = 1;
            for (; frame <= 600 && ActiveSceneName() != "ChapterMenu"; ++frame)
                StepFrame();
            std::printf("\nscene %s after %d frames\n", ActiveSceneName().c_str(), frame - 1);
            for (int more = 0; more < 10; ++more)
                StepFrame();
            if (language >= 0)
            {
                // As the language panel does: set the column, then tell every text.
                TranslationTable_SetLanguage(TranslationTable_get_Instance(), language);
                LanguageSettingsPanel_RaiseLanguageChanged();
            }
            std::printf("\ntitle: %s\n", LabelOf("menu_title").c_str());
        });
    }
    // Starts the bundle in a child the way the player does and runs the steps there; the child's
    // console goes to Console().
    void RunGameInChild(const std::function<void()>& steps)
    {
        const std::string bundle = m_Folder / "bundle";
        const std::string console = Console();
        const std::string home = m_Folder.Path();
        const ReadManagerStoppedForChild readManagerStopped;
        EXPECT_EXIT(
            {
                if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                    _exit(3);
                setenv("HOME", home.c_str(), 1);
                PrepareGameModulesAsThePlayerDoes();
                if (!StartBundleInProcess(bundle, true))
                    _exit(1);
                steps();
                std::fflush(stdout);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    std::string Console() const { return m_Folder / "console.txt"; }

    TemporaryFolder m_Folder;
};
} // namespace

TEST_F(GameContentTest, TheBundleBootsToTheChapterMenuWithEveryGameTypeFoundAndNoException)
{
    BootToChapterMenu();
    const std::string console = ReadText(Console());
    EXPECT_NE(std::string::npos, console.find("\nscene ChapterMenu after ")) << console;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(console));
}

TEST_F(GameContentTest, TheChapterMenuTitleHoldsItsRowInTheChosenLanguage)
{
    const struct
    {
        int32_t column;
        const char* language;
    } kCases[] = {{5, "ja"}, {2, "en"}, {7, "ru"}};
    for (const auto& row : kCases)
    {
        BootToChapterMenu(row.column);
        const std::string console = ReadText(Console());
        EXPECT_NE(std::string::npos, console.find("\ntitle: " + TranslationOf("menu_title", row.language) + "\n"))
            << row.language << "\n" << console;
    }
}

// Two level scripts play their sound from an offset into its clip (level 13's call, level 25's step);
// the clips the player loads must run past it, or the play starts at the clip's end and is silent.
TEST_F(GameContentTest, TheSoundsPlayedFromAnOffsetAreLongerThanIt)
{
    RunGameInChild([] {
        for (int frame = 1; frame <= 600 && ActiveSceneName() != "ChapterMenu"; ++frame)
            StepFrame();
        dynamic_array<Object*> clips(kMemTempAlloc);
        Object::FindObjectsOfType(AudioClip::GetStaticType(), clips, true);
        for (Object* clip : clips)
            std::printf("\nclip %s %.3f\n", static_cast<AudioClip*>(clip)->GetName(),
                        static_cast<AudioClip*>(clip)->GetLength());
    });
    const std::string console = ReadText(Console());
    const struct
    {
        const char* clip;
        float offset;
    } plays[] = {{"EchoCall", 1.083f}, {"steps_step", 4.328f}};
    for (const auto& play : plays)
    {
        const size_t at = console.find(std::string("\nclip ") + play.clip + " ");
        ASSERT_NE(std::string::npos, at) << play.clip << "\n" << console;
        const float length = std::strtof(console.c_str() + at + 7 + std::strlen(play.clip), nullptr);
        EXPECT_GT(length, play.offset + 0.1f) << play.clip;
    }
}

TEST_F(GameContentTest, WritingTheBundleTwiceGivesTheSameBytes)
{
    std::string errors;
    ASSERT_EQ(0, WriteGameBundle(m_Folder, "again", errors)) << errors;
    const std::pair<std::string, std::string> folders[] = {{"bundle", "again"}, {"bundle-generated", "again-generated"}};
    for (const auto& pair : folders)
    {
        std::vector<std::string> first, second;
        for (const auto& entry : fs::recursive_directory_iterator(m_Folder / pair.first))
            if (entry.is_regular_file())
                first.push_back(fs::relative(entry.path(), m_Folder / pair.first).string());
        for (const auto& entry : fs::recursive_directory_iterator(m_Folder / pair.second))
            if (entry.is_regular_file())
                second.push_back(fs::relative(entry.path(), m_Folder / pair.second).string());
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        ASSERT_EQ(first, second);
        EXPECT_LT(5u, first.size());
        for (const std::string& file : first)
            EXPECT_TRUE(ReadText(fs::path(m_Folder / pair.first) / file) ==
                        ReadText(fs::path(m_Folder / pair.second) / file))
                << file;
    }
}

namespace
{
// The component of the class on the object at the scene path; null when either is missing.
template <typename T>
T* ComponentAt(const char* path, ScriptingClassPtr klass)
{
    auto* object = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(path)));
    if (object == nullptr)
        return nullptr;
    return reinterpret_cast<T*>(GameObject_GetComponent(object, scripting_class_get_type_object(klass)));
}

// A submit on the control runs what the scene wired to it, as a tap does.
void Submit(const char* path)
{
    if (auto* button = ComponentAt<VuruzEngine_UI_Button>(path, VO2ROD_CLASS(VuruzEngine_UI_Button)))
        Button_OnSubmit(button, nullptr);
    else if (auto* toggle = ComponentAt<VuruzEngine_UI_Toggle>(path, VO2ROD_CLASS(VuruzEngine_UI_Toggle)))
        Toggle_OnSubmit(toggle, nullptr);
    else
        std::printf("\nno control at %s\n", path);
    StepFrame();
}

std::string Utf8(ScriptingString* text)
{
    return text != nullptr ? scripting_string_to_utf8(text) : "(null)";
}
} // namespace

// The popup's switches open the settings and the languages; a language picked and the panel closed
// reach the title's text and its font; the developer panel takes only its code and,
// once open, opens an extra scene.
TEST_F(GameContentTest, TheMenuPanelsRunFromTheirControlsAndTheLanguageReachesTheTitleAndItsFont)
{
    RunGameInChild([] {
        for (int frame = 1; frame <= 600 && ActiveSceneName() != "ChapterMenu"; ++frame)
            StepFrame();
        for (int more = 0; more < 10; ++more)
            StepFrame();
        // English first, whatever the machine's language picked.
        TranslationTable_SetLanguage(TranslationTable_get_Instance(), 2);
        auto* title = ComponentAt<VuruzEngine_UI_Text>("Canvas/Title", VO2ROD_CLASS(VuruzEngine_UI_Text));
        std::printf("\nfont before: %s\n", Utf8(EngineObject_get_name(&Text_get_font(title)->base)).c_str());
        Submit("Canvas/Popup/SettingsOpen");
        SettingsPanel* settings = SettingsPanel_get_Instance();
        std::printf("\nsettings open %d, toggle label %s\n", settings != nullptr && settings->isOpen ? 1 : 0,
                    settings != nullptr ? Utf8(Text_get_text(settings->toggleLabel)).c_str() : "-");
        Submit("Canvas/Settings/Language");
        auto* language = ComponentAt<LanguageSettingsPanel>("Canvas/Language", VO2ROD_CLASS(LanguageSettingsPanel));
        std::printf("\nlanguage open %d\n", LanguageSettingsPanel_get_IsOpen(language) ? 1 : 0);
        Submit("Canvas/Language/Column5");
        Submit("Canvas/Language/Close");
        std::printf("\ncolumn %d, title: %s, font after: %s\n",
                    TranslationTable_GetLanguage(TranslationTable_get_Instance()), LabelOf("menu_title").c_str(),
                    Utf8(EngineObject_get_name(&Text_get_font(title)->base)).c_str());
        Submit("Canvas/Settings/Developer");
        auto* developer = ComponentAt<DeveloperTestPanel>("Canvas/Developer", VO2ROD_CLASS(DeveloperTestPanel));
        for (const char* code : {"1111", "4213"})
        {
            InputField_set_text(developer->codeInput, scripting_string_new(code));
            Submit("Canvas/Developer/Entry/Submit");
            std::printf("\ncode %s: entry %s, accepted %d\n", code,
                        GameObject_Find(scripting_string_new("Canvas/Developer/Entry")) != nullptr ? "kept" : "gone",
                        developer->codeAccepted ? 1 : 0);
        }
        // The extra scenes are reached from the open panel only.
        Submit("Canvas/Developer/Content/LightSwitchOrder");
        for (int frame = 1; frame <= 120 && ActiveSceneName() == "ChapterMenu"; ++frame)
            StepFrame();
        std::printf("\nextra scene: %s\n", ActiveSceneName().c_str());
    });
    const std::string console = ReadText(Console());
    const std::string expected[] = {
        "\nfont before: LocalizedDefault\n",
        "\nsettings open 1, toggle label " + TranslationOf("120", "en") + "\n",
        "\nlanguage open 1\n",
        "\ncolumn 5, title: " + TranslationOf("menu_title", "ja") + ", font after: LocalizedJapanese\n",
        "\ncode 1111: entry kept, accepted 0\n",
        "\ncode 4213: entry gone, accepted 1\n",
        "\nextra scene: LightSwitchOrder\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::string::npos, console.find(line)) << line << "\n" << console;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(console));
}

// What the player reads on each menu's controls and headings, in English: every button names what
// it does, each dialog shows its own text, and the level selection names the chapter it shows.
TEST_F(GameContentTest, EveryMenuLabelSaysWhatItIs)
{
    RunGameInChild([] {
        for (int frame = 1; frame <= 600 && ActiveSceneName() != "ChapterMenu"; ++frame)
            StepFrame();
        for (int more = 0; more < 10; ++more)
            StepFrame();
        TranslationTable_SetLanguage(TranslationTable_get_Instance(), 2);
        LanguageSettingsPanel_RaiseLanguageChanged();
        Submit("Canvas/Popup/SettingsOpen");
        auto show = [](const char* path) {
            auto* text = ComponentAt<VuruzEngine_UI_Text>(path, VO2ROD_CLASS(VuruzEngine_UI_Text));
            std::printf("\n%s: %s\n", path, text != nullptr ? Utf8(Text_get_text(text)).c_str() : "(none)");
        };
        for (const char* path :
             {"Canvas/Settings/Title", "Canvas/Settings/Replay/Label", "Canvas/Settings/ActionB/Label",
              "Canvas/Settings/ActionC/Label", "Canvas/Settings/DialogD/Label", "Canvas/Settings/Language/Label",
              "Canvas/Settings/TwoFingers/Label", "Canvas/Settings/Options/Heading",
              "Canvas/Settings/Options/Option3/Label", "Canvas/Settings/Developer/Label", "Canvas/Language/Title",
              "Canvas/Developer/Title", "Canvas/Developer/Entry/Code/Hint", "Canvas/Developer/Entry/Submit/Label"})
            show(path);
        // The replay's dialog comes last: its close replays the unlock.
        for (const char* action : {"ActionB", "DialogD", "Replay"})
        {
            Submit((std::string("Canvas/Settings/") + action).c_str());
            std::printf("\ndialog of %s: %s\n", action,
                        Utf8(Text_get_text(SettingsPanel_get_Instance()->dialogLabel)).c_str());
            Submit("Canvas/Settings/Dialog/Close");
        }
        GameBootstrap_Require()->currentChapter = 2;
        SceneManager_LoadSceneByIndex(2);
        for (int frame = 0; frame < 60 && ActiveSceneName() != "LevelSelect"; ++frame)
            StepFrame();
        StepFrame();
        for (const char* path : {"Canvas/ChapterTitle", "Canvas/ChapterNumber", "Canvas/BackButton/Label"})
            show(path);
        // Back in the menu after the last level: the ending's pop-up.
        GameBootstrap_Require()->endingPending = true;
        SceneManager_LoadSceneByIndex(1);
        for (int frame = 0; frame < 60 && ActiveSceneName() != "ChapterMenu"; ++frame)
            StepFrame();
        for (int more = 0; more < 10; ++more)
            StepFrame();
        for (const char* path : {"EndingPopup(Clone)/Panel/Text", "EndingPopup(Clone)/Panel/Close/Label"})
            show(path);
    });
    const std::string console = ReadText(Console());
    const char* const expected[] = {
        "Canvas/Settings/Title: Settings",
        "Canvas/Settings/Replay/Label: Replay unlock",
        "Canvas/Settings/ActionB/Label: Tidy up",
        "Canvas/Settings/ActionC/Label: Like this game",
        "Canvas/Settings/DialogD/Label: Thanks",
        "Canvas/Settings/Language/Label: Language",
        "Canvas/Settings/TwoFingers/Label: Two fingers off",
        "Canvas/Settings/Options/Heading: More options",
        "Canvas/Settings/Options/Option3/Label: Not available now",
        "Canvas/Settings/Developer/Label: Developer",
        "Canvas/Language/Title: Language",
        "Canvas/Developer/Title: Developer",
        "Canvas/Developer/Entry/Code/Hint: Access code",
        "Canvas/Developer/Entry/Submit/Label: OK",
        "dialog of ActionB: All tidied up.",
        "dialog of DialogD: Thank you for playing!",
        "dialog of Replay: The new chapter opens once more.",
        "Canvas/ChapterTitle: Noon",
        "Canvas/ChapterNumber: Chapter 2",
        "Canvas/BackButton/Label: Back",
        "EndingPopup(Clone)/Panel/Text: All done, thank you!",
        "EndingPopup(Clone)/Panel/Close/Label: Close",
    };
    for (const char* line : expected)
        EXPECT_NE(std::string::npos, console.find(std::string("\n") + line + "\n")) << line << "\n" << console;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(console));
}

namespace
{
// The name of the sprite a renderer draws, or "none".
std::string ShownSprite(VuruzEngine_SpriteRenderer* view)
{
    auto* renderer = view != nullptr ? static_cast<SpriteRenderer*>(
                                           GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(view)))
                                     : nullptr;
    Object* sprite = renderer != nullptr ? InstanceIDToObjectMap::find(renderer->GetSpriteID()) : nullptr;
    return sprite != nullptr ? sprite->GetName() : "none";
}
} // namespace

// On a fresh install chapter 1's strip shows its page tiles where the camera sees them: level 1's
// tile centred and open, the next one beside it with its lock, the rest waiting off screen to the right.
TEST_F(GameContentTest, TheLevelStripDrawsNumberedTilesInViewWithLocksOnLockedLevels)
{
    RunGameInChild([] {
        for (int frame = 1; frame <= 600 && ActiveSceneName() != "ChapterMenu"; ++frame)
            StepFrame();
        GameBootstrap_Require()->currentChapter = 1;
        SceneManager_LoadSceneByIndex(2);
        for (int frame = 0; frame < 60 && ActiveSceneName() != "LevelSelect"; ++frame)
            StepFrame();
        for (int more = 0; more < 5; ++more)
            StepFrame();
        VuruzEngine_Camera* camera = Camera_get_main();
        auto* strip = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(
            reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new("Scroller")))));
        for (int32_t i = 0; i < Transform_get_childCount(strip); ++i)
        {
            VuruzEngine_Transform* tile = Transform_GetChild(strip, i);
            auto* lock = Component_GetComponent<Game_LevelLockSprite>(reinterpret_cast<VuruzEngine_Component*>(tile));
            if (lock == nullptr)
                continue;
            const VuruzEngine_Vector3 at = Camera_WorldToScreenPoint(camera, Transform_get_position(tile));
            const bool seen = at.x >= 0 && at.x < Camera_get_pixelWidth(camera) && at.y >= 0 &&
                              at.y < Camera_get_pixelHeight(camera);
            std::printf("\ntile %s lock %s %s\n", ShownSprite(lock->numberRenderer).c_str(),
                        ShownSprite(lock->lockRenderer).c_str(), seen ? "seen" : "off screen");
        }
    });
    const std::string console = ReadText(Console());
    // The atlas hands out copies of its sprites.
    const char* const expected[] = {"tile 01(Clone) lock none seen", "tile 02(Clone) lock Lock seen",
                                    "tile 03(Clone) lock Lock off screen", "tile 04(Clone) lock Lock off screen",
                                    "tile 05(Clone) lock Lock off screen"};
    for (const char* line : expected)
        EXPECT_NE(std::string::npos, console.find(std::string("\n") + line + "\n")) << line << "\n" << console;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(console));
}

namespace
{
const int32_t kSceneCount = 62;

// One scene of the build: the player boots the first scene, whose kept objects every scene relies
// on, then loads the scene by its build index and runs ten frames with it.
class GameSceneLoadTest : public GameContentTest, public ::testing::WithParamInterface<int32_t>
{
};
} // namespace

TEST_P(GameSceneLoadTest, TheSceneLoadsAndRunsTenFramesWithoutAnException)
{
    const int32_t index = GetParam();
    RunGameInChild([index] {
        StepFrame();
        if (index > 0)
            SceneManager_LoadSceneByIndex(index);
        for (int frame = 0; frame < 60 && ActiveSceneIndex() != index; ++frame)
            StepFrame();
        const bool loaded = ActiveSceneIndex() == index;
        for (int frame = 0; frame < 10; ++frame)
            StepFrame();
        std::printf("\nloaded %s, active %d after ten frames\n", loaded ? "yes" : "no", ActiveSceneIndex());
    });
    const std::string text = ReadText(Console());
    EXPECT_NE(std::string::npos, text.find("\nloaded yes, active " + std::to_string(index) + " after ten frames\n"))
        << text;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(text)) << text;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, GameSceneLoadTest, ::testing::Range(0, kSceneCount));

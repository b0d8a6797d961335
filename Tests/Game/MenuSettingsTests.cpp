/*
 * Covers the menu's settings: language choice, the hidden switch opened by an input sequence, the
 * developer panel, the small buttons and the settings panel itself. The language fixture is the
 * base of the others; it supplies the table, the two fonts and a listener that counts language
 * changes. Panels are built and wired by hand, the way a scene would hold them, and then driven by
 * their functions, by toggles or by touches. Results are read from the scene, from the stored
 * preferences and from the analytics lines in the log.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Game/AllPictureData.h"
#include "Game/ChapterMenu.h"
#include "Game/ConsoleOpener.h"
#include "Game/ConsoleToggleButton.h"
#include "Game/DeveloperTestPanel.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LanguageSettingsPanel.h"
#include "Game/LocalizedFont.h"
#include "Game/MenuPanelSwitch.h"
#include "Game/PrefsToggle.h"
#include "Game/RateButton.h"
#include "Game/SettingsOptionButton.h"
#include "Game/SettingsPanel.h"
#include "Game/VersionLabel.h"
#include "Platform/LogConsole/LogConsole.h"
#include "Game/ProgressStore.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Fixtures/Text/DejaVuFontObject.h"
#include "Tests/Game/GameDataFixture.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "UI/InputFields/InputField.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PersistentListenerGroup.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/VuruzEventBase.h"

namespace
{
// Gives the language event a managed object to call. It has no fields of its own, so the header is
// the whole object.
struct LanguageSettingsTests_Counter
{
    ScriptingObject header;
};

// Counted outside the object, because the handler makes no use of its instance. SetUp returns it
// to 0 for each test.
int s_LanguageEvents = 0;

void Counter_Heard(LanguageSettingsTests_Counter*)
{
    ++s_LanguageEvents;
}
} // namespace

VO2ROD_DECLARE_CLASS(LanguageSettingsTests_Counter);
VO2ROD_CLASS_BEGIN(LanguageSettingsTests_Counter, VUZ_BEHAVIOUR_TEST_IMAGE, "LanguageSettingsTests", "Counter",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Heard", Counter_Heard, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class LanguageSettingsTest : public SteppedBehaviourFixture
{
protected:
    std::vector<const char*> Images() const override
    {
        // The modules in which the classes used by these tests are registered: text, the UI
        // module, the UI library and the game.
        return {"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", VUZ_UI_LIBRARY_IMAGE, VUZ_GAME_IMAGE};
    }
    void SetUp() override
    {
        SteppedBehaviourFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Data.Begin();
        // An empty table is enough, since the tests look at fonts and columns and not at
        // translated words.
        m_Data.SetResource(kTranslationTableResourcePath, "[]");
        m_Data.SetResource(kPictureTableResourcePath, GameData::LevelTable());
        m_Japanese = NewFontObject(16, false, m_Made);
        m_Default = NewFontObject(16, false, m_Made);
        // The two fonts are made with the same arguments, and a label's choice is told by which
        // object it holds. Placing them under the game's own resource paths lets the labels load
        // them as usual.
        m_Data.SetResourceObject(kJapaneseFontResourcePath, m_Japanese->GetInstanceID());
        m_Data.SetResourceObject(kDefaultFontResourcePath, m_Default->GetInstanceID());
        // The starting column is set before the listener is added, so the count holds the changes
        // made by a test and not this one.
        TranslationTable_SetLanguage(TranslationTable_get_Instance(), 2);
        s_LanguageEvents = 0;
        m_Counter = scripting_object_new(VO2ROD_CLASS(LanguageSettingsTests_Counter));
        LanguageSettingsPanel_add_languageChanged(LocalizedFont_LanguageHandler(m_Counter, "Heard"));
    }
    void TearDown() override
    {
        // The event belongs to no panel and would go on calling this counter after the test. The
        // handler made here has the same target and method as the one added, which is what
        // identifies it for removal.
        LanguageSettingsPanel_remove_languageChanged(LocalizedFont_LanguageHandler(m_Counter, "Heard"));
        m_Data.End();
        // The fonts were created directly and are kept by id in m_Made, so they are destroyed
        // here, after the resource data that pointed to them has ended.
        for (int32_t id : m_Made)
            DestroySingleObject(InstanceIDToObject(id));
        SteppedBehaviourFixture::TearDown();
    }
    LocalizedFont* NewLabel()
    {
        GameObject& gameObject = NewGameObject("Label");
        // The text is loaded disabled, as the tests only need it to hold a font.
        auto* label = reinterpret_cast<VuruzEngine_UI_Text*>(
            Load(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Text), false)->GetInstance());
        auto* font = Add<LocalizedFont>(gameObject, VO2ROD_CLASS(LocalizedFont));
        font->label = label;
        return font;
    }
    // Ten toggles in one group, each wired as the scene wires them: its change event calls SetChosen
    // with its column, whatever state it reports.
    LanguageSettingsPanel* NewPanel()
    {
        GameObject& gameObject = NewGameObject("Languages");
        auto* panel = Add<LanguageSettingsPanel>(gameObject, VO2ROD_CLASS(LanguageSettingsPanel));
        auto* group = Add<VuruzEngine_UI_ToggleGroup>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_ToggleGroup));
        panel->languageToggles = scripting_array_new(VO2ROD_CLASS(VuruzEngine_UI_Toggle), sizeof(void*), kLanguageCount);
        for (int32_t column = 0; column < kLanguageCount; ++column)
        {
            auto* toggle = Add<VuruzEngine_UI_Toggle>(NewGameObject("Language"), VO2ROD_CLASS(VuruzEngine_UI_Toggle));
            Toggle_set_group(toggle, group);
            VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
            listener->m_Target = &panel->base.base.base.base;
            listener->m_MethodName = scripting_string_new("SetChosen");
            // In this mode the event passes the integer stored with the listener instead of the
            // toggle's new state, which is how a toggle can report its column.
            listener->m_Mode = kListenerModeInt;
            listener->m_Arguments->m_IntArgument = column;
            VuruzEngine_Events_VuruzEventBase* event = &toggle->onValueChanged->base.base;
            List_Add(event->m_PersistentCalls->m_Listeners, listener);
            // The listener was put straight into the list, so the event has to be told that its
            // calls have changed before it will use it.
            VuruzEventBase_MarkPersistentCallsDirty(event);
            *static_cast<VuruzEngine_UI_Toggle**>(scripting_array_element_address(
                panel->languageToggles, sizeof(void*), static_cast<uintptr_t>(column))) = toggle;
        }
        return panel;
    }
    static VuruzEngine_UI_Toggle* ToggleAt(LanguageSettingsPanel* panel, int32_t column)
    {
        // The array holds references, so the address of an element is a pointer to a toggle
        // pointer.
        return *static_cast<VuruzEngine_UI_Toggle**>(
            scripting_array_element_address(panel->languageToggles, sizeof(void*), static_cast<uintptr_t>(column)));
    }
    // Picks the column as a tap on its toggle would.
    static void Choose(LanguageSettingsPanel* panel, int32_t column)
    {
        Toggle_set_isOn(ToggleAt(panel, column), true);
    }
    VuruzEngine_Font* FontOf(LocalizedFont* label) { return Text_get_font(label->label); }
    VuruzEngine_Font* Managed(TextRendering::Font* font) { return ManagedFontOf(*font); }
    static std::vector<std::string> LanguageAnalytics(const TestLogRecorder& log)
    {
        std::vector<std::string> sent;
        // A result of 0 means that the message begins with the text; a match further along does
        // not count.
        for (const auto& entry : log.Entries())
            if (std::string(entry.message.c_str()).find("Analytics: language") == 0)
                sent.push_back(entry.message.c_str());
        return sent;
    }
    // The fallback of -1 is no valid column, so it shows that nothing has been stored.
    static int32_t StoredLanguage() { return PlayerPrefs_GetInt(scripting_string_new("Language"), -1); }

    GameData m_Data;
    std::vector<int32_t> m_Made;
    TextRendering::Font* m_Japanese = nullptr;
    TextRendering::Font* m_Default = nullptr;
    ScriptingObject* m_Counter = nullptr;
};

TEST_F(LanguageSettingsTest, ChoosingJapaneseSwitchesEveryLabelAtOnceStoresTheColumnAndSendsOneEvent)
{
    LocalizedFont* first = NewLabel();
    LocalizedFont* second = NewLabel();
    LanguageSettingsPanel* panel = NewPanel();
    Step();
    // Confirms the font before the change, since the later comparisons mean little without a known
    // start.
    ASSERT_EQ(Managed(m_Default), FontOf(first));
    EXPECT_TRUE(Toggle_get_isOn(ToggleAt(panel, 2))) << "the current column's toggle starts on";

    TestLogRecorder log;
    LanguageSettingsPanel_Open(panel);
    // The choice is only remembered here. The font, the stored column, the event and the analytics
    // line all wait for the close.
    Choose(panel, 5);
    EXPECT_EQ(Managed(m_Default), FontOf(first)) << "nothing applies before the panel closes";
    LanguageSettingsPanel_Close(panel);
    EXPECT_EQ(Managed(m_Japanese), FontOf(first));
    EXPECT_EQ(Managed(m_Japanese), FontOf(second));
    EXPECT_EQ(5, StoredLanguage());
    EXPECT_EQ(1, s_LanguageEvents);
    EXPECT_EQ(std::vector<std::string>{"Analytics: language Japanese"}, LanguageAnalytics(log));
    EXPECT_FALSE(LanguageSettingsPanel_get_IsOpen(panel));

    LanguageSettingsPanel_Open(panel);
    Choose(panel, 6);
    LanguageSettingsPanel_Close(panel);
    // Going from column 5 to 6 brings the default font back, so the Japanese font is not kept once
    // it has been used.
    EXPECT_EQ(Managed(m_Default), FontOf(first)) << "Korean takes the second font";
    EXPECT_EQ(6, StoredLanguage());
    EXPECT_EQ(2, s_LanguageEvents);
}

TEST_F(LanguageSettingsTest, OpeningAndClosingUntouchedOrOnTheSameColumnSendsNothing)
{
    LocalizedFont* label = NewLabel();
    LanguageSettingsPanel* panel = NewPanel();
    Step();
    TestLogRecorder log;
    LanguageSettingsPanel_Open(panel);
    EXPECT_TRUE(LanguageSettingsPanel_get_IsOpen(panel));
    LanguageSettingsPanel_Close(panel);
    LanguageSettingsPanel_Open(panel);
    // Picks another column and then the first one again. The close compares the final choice with
    // the current language, so the detour leaves no trace.
    Choose(panel, 7);
    Choose(panel, 2);
    LanguageSettingsPanel_Close(panel);
    EXPECT_EQ(0, s_LanguageEvents);
    EXPECT_TRUE(LanguageAnalytics(log).empty());
    // The column set in SetUp does not count as stored either: it changed the current language but
    // wrote no preference.
    EXPECT_EQ(-1, StoredLanguage());
    EXPECT_EQ(Managed(m_Default), FontOf(label));
}

// A column the table does not have switches no toggle on.
TEST_F(LanguageSettingsTest, AStoredColumnOutsideTheTenSwitchesNoToggleOn)
{
    // The panel copes with a column past its last toggle: it leaves them all off instead of
    // looking one up.
    TranslationTable_SetLanguage(TranslationTable_get_Instance(), 12);
    LanguageSettingsPanel* panel = NewPanel();
    Step();
    for (int32_t column = 0; column < kLanguageCount; ++column)
        EXPECT_FALSE(Toggle_get_isOn(ToggleAt(panel, column))) << column;
    // With ten columns this is column 2. It differs from the current 12, so closing counts as a
    // change and raises the event once.
    Choose(panel, 12 % kLanguageCount);
    LanguageSettingsPanel_Close(panel);
    EXPECT_EQ(1, s_LanguageEvents);
}

class PrefsToggleTest : public LanguageSettingsTest
{
protected:
    // Builds a switch whose sequence is 1 then 2, and hands back through the parameter the object
    // that the switch shows or hides.
    PrefsToggle* NewSwitch(GameObject*& shown)
    {
        shown = &NewGameObject("Hidden");
        auto* target = Add<VuruzEngine_MonoBehaviour>(*shown, VO2ROD_CLASS(VuruzEngine_MonoBehaviour));
        auto* toggle = Add<PrefsToggle>(NewGameObject("Switch"), VO2ROD_CLASS(PrefsToggle));
        toggle->target = &target->base.base;
        toggle->sequence = scripting_array_new(scripting_class_from_full_name("System.Int32"), sizeof(int32_t), 2);
        *static_cast<int32_t*>(scripting_array_element_address(toggle->sequence, sizeof(int32_t), 0)) = 1;
        *static_cast<int32_t*>(scripting_array_element_address(toggle->sequence, sizeof(int32_t), 1)) = 2;
        return toggle;
    }
    // Digits are inputs, each "." one frame of a quarter second.
    void Feed(PrefsToggle* toggle, const char* script)
    {
        // For example, "11." is two inputs of 1 followed by a single frame.
        for (const char* c = script; *c != '\0'; ++c)
        {
            if (*c == '.')
                Step();
            else
                PrefsToggle_Input(toggle, *c - '0');
        }
    }
};

TEST_F(PrefsToggleTest, EachElementThreeTimesInARowWithoutALongPauseFlipsTheSwitch)
{
    struct Case
    {
        const char* inputs;
        bool flips;
    };
    // In "112111222" the early 2 breaks the first run, and the full sequence after it still
    // counts. In "1111222" the fourth 1 arrives where a 2 is due. Two frames of pause, half a
    // second, are accepted; three frames, 0.75 s, are too long, both between two elements and
    // within one.
    const Case cases[] = {
        {"111222", true},       {"112122", false},  {"112111222", true}, {"1111222", false},
        {"111..222", true},     {"111...222", false}, {"11...1222", false}, {"222111", false},
    };
    for (const Case& c : cases)
    {
        // The flag is stored in the preferences, so without this a case that flipped it would
        // leave the next one starting with the switch on.
        PlayerPrefs_DeleteAll();
        GameObject* shown = nullptr;
        PrefsToggle* toggle = NewSwitch(shown);
        Step();
        // The object was created active, so this shows that starting the switch hid it.
        ASSERT_FALSE(GameObject_get_activeSelf(
            reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(toggle->target))));
        Feed(toggle, c.inputs);
        EXPECT_EQ(c.flips, PrefsToggle_IsOn()) << c.inputs;
        EXPECT_EQ(c.flips, shown->IsActive()) << c.inputs;
    }
}

TEST_F(PrefsToggleTest, ASecondSequenceFlipsItBackAndStartShowsTheStoredState)
{
    GameObject* shown = nullptr;
    PrefsToggle* toggle = NewSwitch(shown);
    Step();
    Feed(toggle, "111222");
    // The same sequence works a second time, so the progress made in the first round was reset
    // when it completed.
    Feed(toggle, "111222");
    EXPECT_FALSE(PrefsToggle_IsOn());
    EXPECT_FALSE(shown->IsActive());
    // Flips the flag directly to on. The second switch is then created with that flag already
    // stored, and its start has to show its target without any input.
    PrefsToggle_Toggle(toggle);
    GameObject* later = nullptr;
    NewSwitch(later);
    Step();
    EXPECT_TRUE(later->IsActive()) << "a new scene shows the target from the stored flag";
}
} // namespace

namespace
{
class DeveloperTestPanelTest : public LanguageSettingsTest
{
protected:
    void SetUp() override
    {
        LanguageSettingsTest::SetUp();
        // The touches of these tests need an input manager, which lives as long as the scope
        // object does.
        m_Input.reset(new TestInputManagerScope());
        // Reading the opened windows also empties the list, so windows opened by earlier tests are
        // not counted.
        LogConsole_TakeOpened();
    }
    void TearDown() override
    {
        // The input goes first, in the reverse of the order in SetUp.
        m_Input.reset();
        LanguageSettingsTest::TearDown();
    }
    // Hides the base fixture's function of the same name, so tests of this fixture get a developer
    // panel. The content starts inactive, as it must stay until the code is accepted.
    DeveloperTestPanel* NewPanel()
    {
        auto* panel = Add<DeveloperTestPanel>(NewGameObject("Developer"), VO2ROD_CLASS(DeveloperTestPanel));
        panel->accessCode = scripting_string_new("4711");
        GameObject& entry = NewGameObject("CodeEntry");
        panel->codeInput = reinterpret_cast<InputField*>(
            Load(entry, VO2ROD_CLASS(VuruzEngine_UI_InputField), false)->GetInstance());
        panel->codeEntry = reinterpret_cast<VuruzEngine_Object*>(ScriptingObjectOf(entry));
        GameObject& content = NewGameObject("Content");
        m_Content = &content;
        content.SetActive(false);
        panel->content = reinterpret_cast<VuruzEngine_GameObject*>(ScriptingObjectOf(content));
        return panel;
    }
    static ScriptingObject* ScriptingObjectOf(GameObject& gameObject)
    {
        return GetOrCreateScriptingWrapper(&gameObject);
    }
    void Type(DeveloperTestPanel* panel, const char* code)
    {
        InputField_set_text(panel->codeInput, scripting_string_new(code));
        DeveloperTestPanel_SubmitCode(panel);
    }
    static std::string Typed(DeveloperTestPanel* panel)
    {
        return scripting_string_to_utf8(InputField_get_text(panel->codeInput));
    }
    // A tap of one frame: it begins in this frame and ends in the next.
    void Tap()
    {
        // Only its address is used, as the identity of the finger. Being static, it stays the same
        // for every tap.
        static int finger;
        TouchEvent event = {};
        event.deviceTouch = &finger;
        event.tapCount = 1;
        event.phase = kTouchBegan;
        GetTouchTable().AddEvent(event);
        event.phase = kTouchEnded;
        GetTouchTable().AddEvent(event);
        Frame(kTapFrame);
    }
    void Frame(double seconds)
    {
        // The queued touch events must be committed before the step, or the frame would run
        // without them.
        GetTouchTable().Commit();
        StepSeconds(seconds);
    }
    // An eighth of a second is exact in binary, so adding up frames brings no rounding error near
    // the limit.
    static constexpr double kTapFrame = 0.125;

    std::unique_ptr<TestInputManagerScope> m_Input;
    GameObject* m_Content = nullptr;
};

TEST_F(DeveloperTestPanelTest, WrongCodesOnlyReplaceTheTypedTextAndTheRightOneStillUnlocks)
{
    DeveloperTestPanel* panel = NewPanel();
    GameObject* content = m_Content;
    Step();
    // A different code, one with an extra digit, an empty one and one with a trailing space: the
    // comparison is exact, and nothing is trimmed or cut.
    for (const char* wrong : {"0000", "47110", "", "4711 "})
    {
        Type(panel, wrong);
        EXPECT_EQ(kWrongCodeText, Typed(panel)) << wrong;
    }
    Step();
    EXPECT_FALSE(content->IsActive());
    EXPECT_TRUE(EngineObject_op_Implicit(panel->codeEntry)) << "no lockout";
    Type(panel, "4711");
    // Gives the removal of the code entry a frame to take effect. A destroyed object converts to
    // false, which is what the check on it relies on.
    Step();
    EXPECT_TRUE(content->IsActive());
    EXPECT_FALSE(EngineObject_op_Implicit(panel->codeEntry));

    // The entry is gone by now, so this opening has to show the content from the accepted code
    // alone.
    content->SetActive(false);
    DeveloperTestPanel_Open(panel);
    EXPECT_TRUE(content->IsActive()) << "an accepted code shows the controls on every opening";
}

// Frames of an eighth of a second: a tap's beginning and the next one's are the given frames apart.
TEST_F(DeveloperTestPanelTest, TwoTouchesUnderThreeTenthsOfASecondApartOpenTheConsoleWhileItsFlagIsOn)
{
    struct Case
    {
        bool consoleFlag;
        int framesApart;
        int opened;
    };
    // Two frames are 0.25 s and fall under the limit of 0.3 s, three are 0.375 s and do not. The
    // last case has the quick pair again, with the flag off.
    const Case cases[] = {{true, 2, 1}, {true, 3, 0}, {false, 2, 0}};
    NewPanel();
    Step();
    for (const Case& c : cases)
    {
        GameFlags_SetLogConsoleEnabled(c.consoleFlag);
        LogConsole_TakeOpened();
        Tap();
        // Starts at 1 because Tap has already run one frame. For two frames apart the loop adds
        // one more.
        for (int i = 1; i < c.framesApart; ++i)
            Frame(kTapFrame);
        Tap();
        EXPECT_EQ(size_t(c.opened), LogConsole_TakeOpened().size()) << c.consoleFlag << " " << c.framesApart;
        // Lets the last tap grow old. Five frames, 0.625 s, then lie between it and the next
        // case's first tap, so the two cannot be taken for a pair.
        for (int i = 0; i < 4; ++i)
            Frame(kTapFrame);
    }
}

std::vector<std::string> s_Opened;

void OpenURL(ScriptingString* url)
{
    // A null string gets a text of its own, so a missing address shows up in the comparison
    // instead of being converted.
    s_Opened.push_back(url != nullptr ? scripting_string_to_utf8(url) : "<null>");
}

ScriptingString* Version()
{
    return scripting_string_new("2.4.1");
}

TEST_F(LanguageSettingsTest, TheSmallSettingsButtonsReachTheConsoleTheStorePageAndTheVersion)
{
    GameObject& buttons = NewGameObject("Buttons");
    auto* toggleButton = Add<ConsoleToggleButton>(buttons, VO2ROD_CLASS(ConsoleToggleButton));
    auto* opener = Add<ConsoleOpener>(buttons, VO2ROD_CLASS(ConsoleOpener));
    auto* rate = Add<RateButton>(buttons, VO2ROD_CLASS(RateButton));
    // The address holds characters that a shell or an encoder would change, so the comparison
    // below fails if it is altered on the way.
    rate->url = scripting_string_new("https://example.com/app?id=1&x=$(true)");
    rate->eventName = scripting_string_new("rate");
    // No frame has run yet, so the button must have registered itself when it was added.
    EXPECT_EQ(toggleButton, ConsoleToggleButton_get_Instance());
    LogConsole_TakeOpened();
    ConsoleOpener_Open(opener);
    ConsoleToggleButton_Click(toggleButton);
    // The order shows which button opened which window: the opener comes first with the second
    // window, the toggle button follows with the main one.
    EXPECT_EQ((std::vector<LogConsoleWindow>{kLogConsoleSecondWindow, kLogConsoleMainWindow}), LogConsole_TakeOpened());

    ScopedInternalCallSlot<Binding::Application_OpenURL> openURL{&OpenURL};
    ScopedInternalCallSlot<Binding::Application_get_version> version{&Version};
    s_Opened.clear();
    // Started right before the click, so the single entry expected below is the click's own.
    TestLogRecorder log;
    RateButton_Click(rate);
    EXPECT_EQ(std::vector<std::string>{"https://example.com/app?id=1&x=$(true)"}, s_Opened) << "the URL goes whole";
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Analytics: menu rate", std::string(log.Entries()[0].message.c_str()));

    GameObject& labelObject = NewGameObject("Version");
    auto* text = reinterpret_cast<VuruzEngine_UI_Text*>(
        Load(labelObject, VO2ROD_CLASS(VuruzEngine_UI_Text), false)->GetInstance());
    // The label sits on the same object as the text and fills it in while it is being added,
    // without a frame in between.
    Add<VersionLabel>(labelObject, VO2ROD_CLASS(VersionLabel));
    EXPECT_EQ(std::string(kVersionPrefix) + "2.4.1", scripting_string_to_utf8(Text_get_text(text)));
}

class SettingsPanelTest : public LanguageSettingsTest
{
protected:
    SettingsPanel* NewPanel()
    {
        GameObject& gameObject = NewGameObject("Settings");
        auto* panel = Add<SettingsPanel>(gameObject, VO2ROD_CLASS(SettingsPanel));
        // Disabled: the menu's own start needs the whole scene; here it only takes the replay.
        GameObject& menuObject = NewGameObject("Menu");
        m_Menu = reinterpret_cast<Game_ChapterMenu*>(Load(menuObject, VO2ROD_CLASS(Game_ChapterMenu), false)->GetInstance());
        m_Switches = Add<Game_MenuPanelSwitch>(menuObject, VO2ROD_CLASS(Game_MenuPanelSwitch));
        // The menu and the panel refer to each other, and the replay runs through both: closing
        // the dialog reaches the menu, which closes the panel and the switches.
        m_Menu->settingsPanel = panel;
        m_Menu->switchPanel = m_Switches;
        panel->menu = m_Menu;
        m_Group = &NewGameObject("Options");
        // The panel holds a component of the group, while the tests look at the active state of
        // the whole object.
        panel->optionGroup = &Add<VuruzEngine_MonoBehaviour>(*m_Group, VO2ROD_CLASS(VuruzEngine_MonoBehaviour))->base.base;
        panel->optionButtons = scripting_array_new(VO2ROD_CLASS(SettingsOptionButton), sizeof(void*), 3);
        for (int i = 0; i < 3; ++i)
            *static_cast<SettingsOptionButton**>(scripting_array_element_address(panel->optionButtons, sizeof(void*),
                                                                                 static_cast<uintptr_t>(i))) =
                NewOptionButton(false);
        return panel;
    }
    SettingsOptionButton* NewOptionButton(bool handOver)
    {
        GameObject& gameObject = NewGameObject("Option");
        auto* button = Add<SettingsOptionButton>(gameObject, VO2ROD_CLASS(SettingsOptionButton));
        button->handOver = handOver;
        button->button = Add<VuruzEngine_UI_Selectable>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Selectable));
        return button;
    }
    static SettingsOptionButton* OptionAt(SettingsPanel* panel, int i)
    {
        return *static_cast<SettingsOptionButton**>(
            scripting_array_element_address(panel->optionButtons, sizeof(void*), static_cast<uintptr_t>(i)));
    }

    // The menu's replay closes the settings and the switches, which only it does.
    bool ReplayReached(SettingsPanel* panel) const { return !SettingsPanel_get_IsOpen(panel) && !m_Switches->isOpen; }
    void OpenSettingsAndSwitches(SettingsPanel* panel)
    {
        // Both have to be open first. ReplayReached reads two closed states, so it would be true
        // without any replay if they had been left closed.
        SettingsPanel_set_IsOpen(panel, true);
        MenuPanelSwitch_Open(m_Switches);
    }

    GameObject* m_Group = nullptr;
    Game_ChapterMenu* m_Menu = nullptr;
    Game_MenuPanelSwitch* m_Switches = nullptr;
};

TEST_F(SettingsPanelTest, ClosingTheReplayDialogReplaysTheNewestUnlockAndOtherDialogsDoNot)
{
    SettingsPanel* panel = NewPanel();
    Step();
    OpenSettingsAndSwitches(panel);
    TestLogRecorder log;
    // The counterexample: this dialog is closed in the same way, and the settings and switches
    // stay open.
    SettingsPanel_ActionB(panel);
    SettingsPanel_CloseDialog(panel);
    EXPECT_FALSE(ReplayReached(panel));
    SettingsPanel_ReplayUnlock(panel);
    // The pending unlock is set as soon as the dialog opens, but the replay itself waits for the
    // close.
    EXPECT_TRUE(GameFlags_get_ChapterUnlockPending());
    SettingsPanel_CloseDialog(panel);
    EXPECT_TRUE(ReplayReached(panel));
    SettingsPanel_ActionC(panel);
    std::vector<std::string> sent;
    for (const auto& entry : log.Entries())
        sent.push_back(entry.message.c_str());
    // The list is compared whole, so it also shows that closing a dialog sends nothing.
    EXPECT_EQ((std::vector<std::string>{"Analytics: settings settings_b", "Analytics: settings replay_unlock",
                                        "Analytics: settings settings_c"}),
              sent);
}

TEST_F(SettingsPanelTest, OpeningShowsEnabledOptionsUnavailableAndAHandOverAmongTheThreeOnlyHidesTheGroup)
{
    SettingsPanel* panel = NewPanel();
    // This button is left out of the panel's array of three, which makes its hand-over differ from
    // that of a button inside it.
    SettingsOptionButton* outside = NewOptionButton(true);
    Step();
    // Disabled after the first frame, when it has already started, and before the opening that
    // makes the listening buttons unavailable.
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(OptionAt(panel, 2)), false);
    SettingsPanel_Open(panel);
    EXPECT_TRUE(SettingsPanel_get_IsOpen(panel));
    EXPECT_FALSE(OptionAt(panel, 0)->button->m_Interactable);
    EXPECT_TRUE(OptionAt(panel, 2)->button->m_Interactable) << "a disabled button does not listen";

    OptionAt(panel, 1)->handOver = true;
    SettingsOptionButton_Click(OptionAt(panel, 1));
    EXPECT_FALSE(m_Group->IsActive());
    // The group is shown again, so that the second hiding can only come from the button outside.
    m_Group->SetActive(true);
    SettingsOptionButton_Click(outside);
    EXPECT_FALSE(m_Group->IsActive()) << "the hand-over ran the three, which hide the group";
}
} // namespace

namespace
{
// When the chapter menu unloads its panel goes with it, and the static instance with the panel; a
// panel that woke since keeps its place.
TEST_F(SettingsPanelTest, DestroyingThePanelClearsItsInstanceUnlessANewerPanelHoldsIt)
{
    SettingsPanel* first = NewPanel();
    Step();
    ASSERT_EQ(first, SettingsPanel_get_Instance());
    // Destroys the whole game object at once, so the instance can be checked without waiting for a
    // frame.
    EngineObject_DestroyImmediate(reinterpret_cast<VuruzEngine_Object*>(
        Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(first))));
    EXPECT_EQ(nullptr, SettingsPanel_get_Instance());

    SettingsPanel* older = NewPanel();
    Step();
    SettingsPanel* newer = NewPanel();
    Step();
    ASSERT_EQ(newer, SettingsPanel_get_Instance());
    // The older panel goes while the instance is the newer one. Clearing it without comparing
    // would leave the living panel unreachable through the instance.
    EngineObject_DestroyImmediate(reinterpret_cast<VuruzEngine_Object*>(
        Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(older))));
    EXPECT_EQ(newer, SettingsPanel_get_Instance());
}
} // namespace

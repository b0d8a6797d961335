/*
 * Checks how a text component fills its label from a translation table: which line of the row it
 * shows, how it follows a change of language and what it shows when there is no text. The fixture
 * puts a two-row table in place and selects English, and each test creates labels, steps a frame
 * so that they start, then reads the label back. A language change takes two parts, the table's
 * column and the event that tells the labels, and SwitchLanguage performs both.
 */
#include <gtest/gtest.h>
#include <string>
#include "Game/GameImage.h"
#include "Game/LanguageSettingsPanel.h"
#include "Game/LocalizedText.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// English in column 2, French in column 3, the column number elsewhere.
std::string Row(const std::string& key, const std::string& english, const std::string& french)
{
    // Nothing is escaped, so the arguments must hold no quotes or backslashes. The row for "title"
    // has "0" under tc, "1" under sc, the two given texts under en and fr, and then "4" to "9" for
    // the rest.
    std::string row = "{\"key\":\"" + key + "\"";
    const char* columns[] = {"tc", "sc", "en", "fr", "de", "ja", "ko", "ru", "pt", "it"};
    for (int column = 0; column < 10; ++column)
    {
        const std::string text = column == 2 ? english : column == 3 ? french : std::to_string(column);
        row += std::string(",\"") + columns[column] + "\":\"" + text + "\"";
    }
    return row + "}";
}

class LocalizedTextTest : public SteppedBehaviourFixture
{
protected:
    std::vector<const char*> Images() const override
    {
        return {"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", VUZ_UI_LIBRARY_IMAGE, VUZ_GAME_IMAGE};
    }
    void SetUp() override
    {
        SteppedBehaviourFixture::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be checked
        // before going on.
        if (HasFatalFailure())
            return;
        m_Data.Begin();
        m_Data.SetResource(kTranslationTableResourcePath,
                           "[" + Row("title", "Hello#World@again", "Bonjour#Monde") + "," + Row("blank", "", "") + "]");
        TranslationTable_SetLanguage(TranslationTable_get_Instance(), 2);
    }
    void TearDown() override
    {
        m_Data.End();
        SteppedBehaviourFixture::TearDown();
    }
    // A label that is never drawn: a disabled text keeps what it is given without a canvas.
    LocalizedText* NewLocalizedText(const char* key, int32_t line)
    {
        GameObject& gameObject = NewGameObject("Label");
        auto* label = Add<VuruzEngine_UI_Text>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Text), false);
        auto* text = reinterpret_cast<LocalizedText*>(Load(gameObject, VO2ROD_CLASS(LocalizedText))->GetInstance());
        text->base.label = label;
        // The key and the line are filled in after loading but before the caller's step, in which
        // the component first shows its text. A null key is passed on as null and not as an empty
        // string.
        text->key = key != nullptr ? scripting_string_new(key) : nullptr;
        text->line = line;
        return text;
    }
    template <typename T>
    T* Add(GameObject& gameObject, ScriptingClassPtr klass, bool enabled)
    {
        return reinterpret_cast<T*>(Load(gameObject, klass, enabled)->GetInstance());
    }
    static std::string Shown(LocalizedText* text) { return scripting_string_to_utf8(Text_get_text(text->base.label)); }
    static void SwitchLanguage(int32_t column)
    {
        // The column changes before the event is raised, because labels look up their text when
        // they hear it; in the other order they would show the old language.
        TranslationTable_SetLanguage(TranslationTable_get_Instance(), column);
        LanguageSettingsPanel_RaiseLanguageChanged();
    }

    GameData m_Data;
};

// The row's text is not cut at "#": line 0 is the whole text with its breaks, and a line past it has none.
TEST_F(LocalizedTextTest, ShowsTheLineOfTheRowInTheCurrentLanguageAndFollowsTheLanguage)
{
    LocalizedText* first = NewLocalizedText("title", 0);
    LocalizedText* second = NewLocalizedText("title", 1);
    // Recording begins before the step, since the second label reports its missing line when it
    // starts.
    TestLogRecorder log;
    Step();
    // The "@" of the row turns into a line break while the "#" stays as it is.
    EXPECT_EQ("Hello#World\nagain", Shown(first));
    EXPECT_EQ(kLocalizedTextFallback, Shown(second));
    EXPECT_EQ(1u, log.Entries().size());

    SwitchLanguage(3);
    EXPECT_EQ("Bonjour#Monde", Shown(first));
    SwitchLanguage(5);
    // Column 5 holds its own number as filler text.
    EXPECT_EQ("5", Shown(first));
}

TEST_F(LocalizedTextTest, ADisabledTextIgnoresLanguageChangesUntilEnabledAgain)
{
    LocalizedText* text = NewLocalizedText("title", 0);
    Step();
    auto* behaviour = reinterpret_cast<VuruzEngine_Behaviour*>(text);
    Behaviour_set_enabled(behaviour, false);
    SwitchLanguage(3);
    EXPECT_EQ("Hello#World\nagain", Shown(text));
    Behaviour_set_enabled(behaviour, true);
    EXPECT_EQ("Hello#World\nagain", Shown(text)) << "enabling only subscribes";
    // The column is already 3 from the change made while disabled, so it is the event alone that
    // brings the French text now.
    SwitchLanguage(3);
    EXPECT_EQ("Bonjour#Monde", Shown(text));
}

TEST_F(LocalizedTextTest, WithoutATextTheLabelShowsTheFallbackAndAnErrorIsLogged)
{
    struct Case
    {
        const char* key;
        int32_t line;
    };
    // An unknown key, no key, a row whose English text is empty, and a line past the end of the
    // text.
    for (const Case& c : {Case{"absent", 0}, Case{nullptr, 0}, Case{"blank", 0}, Case{"title", 2}})
    {
        LocalizedText* text = NewLocalizedText(c.key, c.line);
        TestLogRecorder log;
        Step();
        EXPECT_EQ(kLocalizedTextFallback, Shown(text)) << (c.key != nullptr ? c.key : "null") << " " << c.line;
        // Labels from earlier rounds stay in the scene but have already started, so the single
        // entry belongs to the new one.
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_NE(0, log.Entries()[0].mode & (kLogModeError | kLogModeScriptingError)) << log.Entries()[0].message;
    }
}
} // namespace

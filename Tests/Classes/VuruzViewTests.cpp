/*
 * Sends key commands to the game view and reads the result from the input manager. A command
 * brings only a press, never a release, so the view remembers one held key and lets it go when the
 * next command arrives or when the command list is asked for again. That held key is static and
 * outlives a view, so the fixture resets it before and after each test.
 */
#include "Classes/VuruzView.h"
#include <gtest/gtest.h>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"

// Hardware keys through the game view's key commands into the input manager.
namespace
{
class VuruzViewTest : public InputManagerTestFixture
{
protected:
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        ResetOnScreenKeyboard();
        VuruzView::ResetHeldKey();
        m_View = new VuruzView(CGRectMake(0, 0, 320, 480));
    }
    void TearDown() override
    {
        m_View->Release();
        VuruzView::ResetHeldKey();
        ResetOnScreenKeyboard();
        GetCurrentEventState().Clear();
        InputManagerTestFixture::TearDown();
    }

    bool Held(const char* name) const { return m_Input->GetKey(InputManager::kKeysHeld, KeyCodeFromName(name)); }

    VuruzView* m_View = nullptr;
};

TEST_F(VuruzViewTest, EachCommandReleasesTheKeyBefore)
{
    m_View->HandleCommand(KeyCommand("a", 0));
    EXPECT_TRUE(Held("a"));
    m_View->HandleCommand(KeyCommand("b", 0));
    EXPECT_FALSE(Held("a"));
    EXPECT_TRUE(m_Input->GetKey(InputManager::kKeysWentUp, KeyCodeFromName("a")));
    EXPECT_TRUE(Held("b"));
    // Releasing a key adds no text: the input string holds one character for each command.
    EXPECT_EQ("ab", std::string(m_Input->GetInputString().c_str()));
}

TEST_F(VuruzViewTest, CommandsArriveAsTheirEngineKeys)
{
    // A modifier takes the place of the letter typed with it, and command wins over control. The
    // numeric pad flag selects the keypad's key where there is one: "7" becomes "[7]".
    const struct
    {
        KeyCommand command;
        const char* key; // "" for code 0
    } cases[] = {
        {KeyCommand("A", KeyCommand::kShift), "left shift"},
        {KeyCommand("", KeyCommand::kAlphaShift), "caps lock"},
        {KeyCommand("c", KeyCommand::kControl | KeyCommand::kCommand), "left cmd"},
        {KeyCommand("7", KeyCommand::kNumericPad), "[7]"},
        {KeyCommand("\r", KeyCommand::kNumericPad), "enter"},
        {KeyCommand("=", KeyCommand::kNumericPad), "equals"},
        {KeyCommand("7", 0), "7"},
        {KeyCommand(KeyCommand::Escape(), 0), "escape"},
        // Looks like the constant, but only the constant itself is the arrow.
        {KeyCommand("up", 0), "u"},
        {KeyCommand("\xc3\xa9", 0), ""},
    };
    for (const auto& c : cases)
    {
        m_View->HandleCommand(c.command);
        EXPECT_EQ(KeyCodeFromName(c.key), VuruzView::GetHeldKey()) << c.command.GetInput();
    }
}

TEST_F(VuruzViewTest, AnArrowIsHeldForOneFrameAndReleasedWhenTheCommandsAreAskedForAgain)
{
    // No on-screen keyboard editing, so the commands are offered.
    KeyboardDelegate::Instance().TextInputDone();
    const std::vector<KeyCommand>* commands = m_View->GetKeyCommands();
    ASSERT_NE(nullptr, commands);
    // The four groups add up to 100 commands.
    EXPECT_EQ(73u + 17u + 5u + 5u, commands->size());

    m_View->HandleCommand(KeyCommand(KeyCommand::UpArrow(), 0));
    EXPECT_TRUE(Held("up"));
    EXPECT_TRUE(m_Input->GetKey(InputManager::kKeysWentDown, KeyCodeFromName("up")));
    // Drops the went-down and went-up marks as a new frame would, while the key stays held. The
    // release seen below therefore comes from GetKeyCommands().
    m_Input->ClearFrameKeys();

    // Called for its side effect: asking for the list releases the held key.
    m_View->GetKeyCommands();
    EXPECT_FALSE(Held("up"));
    EXPECT_TRUE(m_Input->GetKey(InputManager::kKeysWentUp, KeyCodeFromName("up")));
    EXPECT_EQ(0, VuruzView::GetHeldKey());
}

TEST_F(VuruzViewTest, NoCommandsWhileTheOnScreenKeyboardEdits)
{
    // Starts keyboard editing, the state that TextInputDone() ends in the test above; the view
    // then returns null, not an empty list.
    KeyboardDelegate::Instance().SetKeyboardParams(KeyboardParams());
    EXPECT_EQ(nullptr, m_View->GetKeyCommands());
}
} // namespace

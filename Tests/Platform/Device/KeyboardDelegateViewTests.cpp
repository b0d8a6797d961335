/*
 * Checks the keyboard's views against a game view of 320 by 480 and a simulated system keyboard.
 * The delegate finds the game view, the screen density and the touch setting through shell
 * services, which the fixture answers from file-level variables. Showing, hiding and frame
 * notifications then move the edit view, and the tests compare its frame and the covered area with
 * worked-out rectangles. Hiding is delayed, so time is moved by hand through RunFor. The
 * single-line field sits in a toolbar and the multiline text view stands alone, and the two are
 * placed differently.
 */
#include <gtest/gtest.h>
#include <map>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/TextView.h"
#include "Platform/UIKit/Toolbar.h"
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

// The keyboard's views in the game view: where they go, where the system keyboard's notifications
// put them, and the area they cover.
namespace
{
// The service lambdas capture nothing, so what they answer is kept here, where a test can also
// change it after set-up.
View* s_GameView = nullptr;
float s_DPI = 0.0f;
std::map<View*, int32_t> s_TouchModes;

class KeyboardDelegateViewTest : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        ResetOnScreenKeyboard();
        Screen::GetMain().SetBounds(CGRectMake(0, 0, 320, 480));
        s_GameView = new View(CGRectMake(0, 0, 320, 480));
        s_DPI = 326.0f;
        s_TouchModes.clear();
        KeyboardShellServices services;
        services.gameView = []() { return s_GameView; };
        services.setViewTouchProcessing = [](View* view, int32_t mode) { s_TouchModes[view] = mode; };
        services.screenDPI = []() { return s_DPI; };
        SetKeyboardShellServices(services);
    }
    void TearDown() override
    {
        // The keyboard goes first, while the services and the game view it uses still exist. The
        // services are replaced next, so that none of them can hand out the released view.
        ResetOnScreenKeyboard();
        SetKeyboardShellServices(KeyboardShellServices());
        s_GameView->Release();
        s_GameView = nullptr;
        UIKitTest::TearDown();
    }

    static KeyboardDelegate& Open(const std::string& text, int32_t limit, bool multiline = false, int64_t type = 0)
    {
        KeyboardParams params;
        params.text = text;
        params.characterLimit = limit;
        params.multiline = multiline;
        params.keyboardType = type;
        KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
        keyboard.SetKeyboardParams(params);
        return keyboard;
    }

    // Past the delayed hide.
    void RunFor(double seconds)
    {
        // Advancing the clock makes delayed work due. The loop then runs with a deadline in the
        // past, so it does not wait, and it stops once nothing more is ready.
        m_Clock.Advance(seconds);
        while (RunLoop::GetMain().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast))
        {
        }
    }

    static const double kKeyboardTop;
};
const double KeyboardDelegateViewTest::kKeyboardTop = 480 - SystemKeyboard::kDefaultHeight;

TEST_F(KeyboardDelegateViewTest, ShowingPutsTheFieldToolbarAboveTheKeyboardAndTheAreaCoversBoth)
{
    KeyboardDelegate& keyboard = Open("abc", 0);
    EXPECT_EQ(0, s_TouchModes[keyboard.GetFieldToolbar()]);
    EXPECT_EQ(0, s_TouchModes[keyboard.GetViewToolbar()]);
    // For a single line the edit view is the toolbar that holds the field. It exists as soon as
    // the parameters are set, but is not shown until Show.
    EXPECT_EQ(keyboard.GetFieldToolbar(), keyboard.GetEditView());
    EXPECT_EQ(keyboard.GetFieldToolbar(), keyboard.GetTextField()->GetSuperview());
    EXPECT_FALSE(keyboard.IsEditViewShown());

    keyboard.Show();
    EXPECT_TRUE(keyboard.GetTextField()->IsFirstResponder());
    EXPECT_EQ(s_GameView, keyboard.GetEditView()->GetSuperview());
    EXPECT_TRUE(keyboard.IsEditViewShown());
    EXPECT_TRUE(TouchScreenKeyboard_IsActive());
    // The toolbar is 40 high and rests on the keyboard's top edge. The field inside gets the
    // view's width less 174, here 146, and its width constraint has to say the same.
    EXPECT_EQ(CGRectMake(0, kKeyboardTop - 40, 320, 40), keyboard.GetFieldToolbar()->GetFrame());
    EXPECT_EQ(320.0 - 174.0, keyboard.GetTextField()->GetFrame().size.width);
    EXPECT_EQ(320.0 - 174.0, keyboard.GetTextField()->GetWidthConstraint());
    // The area starts at the toolbar's top, and its height is the sum of the two.
    EXPECT_EQ(CGRectMake(0, kKeyboardTop - 40, 320, SystemKeyboard::kDefaultHeight + 40), keyboard.QueryArea());

    // Input hidden: the area is the keyboard's alone.
    keyboard.SetInputHidden(true);
    EXPECT_FALSE(keyboard.IsEditViewShown());
    // Hiding the input also changes the return key type of the field, which stays the one
    // receiving text.
    EXPECT_EQ(9, keyboard.GetTextField()->GetTraits().returnKeyType);
    EXPECT_EQ(CGRectMake(0, kKeyboardTop, 320, SystemKeyboard::kDefaultHeight), keyboard.QueryArea());
}

TEST_F(KeyboardDelegateViewTest, TheTextViewIsShorterOnDenseScreensAndKeepsClearOfTheSafeArea)
{
    // The shorter height applies above 300 dots per inch only; 300 itself still gets 100.
    const struct
    {
        float dpi;
        double height;
    } cases[] = {{326.0f, 75.0}, {300.0f, 100.0}, {163.0f, 100.0}};
    UIEdgeInsets insets;
    insets.left = 10;
    insets.right = 20;
    s_GameView->SetSafeAreaInsets(insets);
    for (const auto& c : cases)
    {
        s_DPI = c.dpi;
        KeyboardDelegate& keyboard = Open("", 0, true);
        keyboard.Show();
        EXPECT_EQ(keyboard.GetTextView(), keyboard.GetEditView());
        EXPECT_EQ(keyboard.GetViewToolbar(), keyboard.GetTextView()->GetInputAccessoryView());
        // The left inset moves the view to 10 and both insets narrow it: 320 - 10 - 20 = 290. Its
        // bottom edge lies on the keyboard's top whichever height applies.
        EXPECT_EQ(CGRectMake(10, kKeyboardTop - c.height, 290, c.height), keyboard.GetTextView()->GetFrame()) << c.dpi;
        keyboard.TextInputDone();
        // The delayed hide runs out and the delegate is destroyed, so that the next case builds
        // its views anew under its own density.
        RunFor(0.1);
        KeyboardDelegate::Destroy();
    }
}

TEST_F(KeyboardDelegateViewTest, DoneHidesAMomentLaterAndTheSystemHideEndsTheKeyboard)
{
    KeyboardDelegate& keyboard = Open("abc", 0);
    keyboard.Show();
    ASSERT_TRUE(keyboard.GetFieldToolbar()->Press(BarButtonItem::kSystemItemDone));
    EXPECT_EQ(KeyboardDelegate::kDone, keyboard.GetStatus());
    // The two steps bracket the delay: after 0.04 seconds the field still has the focus, and after
    // 0.06 in total the keyboard is gone. A changed delay has to stay between them or these
    // numbers must follow.
    RunFor(0.04);
    EXPECT_TRUE(keyboard.IsEditViewShown());
    EXPECT_TRUE(keyboard.GetTextField()->IsFirstResponder());

    RunFor(0.02);
    EXPECT_FALSE(keyboard.GetTextField()->IsFirstResponder());
    EXPECT_EQ(nullptr, keyboard.GetEditView()->GetSuperview());
    EXPECT_FALSE(keyboard.IsEditViewShown());
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_FALSE(SystemKeyboard::IsShown());
    EXPECT_EQ(CGRect(), keyboard.QueryArea());

    // Showing again within the delay keeps it up.
    keyboard.Show();
    keyboard.TextInputLostFocus();
    keyboard.Show();
    // This is well past the delay, so a hide still scheduled by the lost focus would have run by
    // now.
    RunFor(0.1);
    EXPECT_TRUE(keyboard.IsEditViewShown());
    EXPECT_TRUE(keyboard.IsActive());
}

TEST_F(KeyboardDelegateViewTest, AKeyboardFrameBelowTheViewHidesTheEditViewUnlessARotationIsUnderWay)
{
    KeyboardDelegate& keyboard = Open("abc", 0);
    keyboard.Show();
    // A hardware keyboard: the system keyboard slides off the bottom.
    SystemKeyboard::PostFrameChange(CGRectMake(0, 480, 320, SystemKeyboard::kDefaultHeight));
    // The frame starts at 480, exactly the view's bottom edge, so no part of the keyboard overlaps
    // the view.
    EXPECT_FALSE(keyboard.IsEditViewShown());
    EXPECT_EQ(CGRect(), keyboard.QueryArea());

    // Back on screen, half as tall.
    SystemKeyboard::PostFrameChange(CGRectMake(0, 372, 320, 108));
    EXPECT_TRUE(keyboard.IsEditViewShown());
    // The toolbar follows the new frame: 372 - 40 = 332 for the top and 108 + 40 = 148 for the
    // height.
    EXPECT_EQ(CGRectMake(0, 332, 320, 148), keyboard.QueryArea());

    // Between the start and the finish of a reorientation the hide notification is ignored. The
    // same notification after the finish does hide the keyboard.
    KeyboardDelegate::StartReorientation();
    NotificationCenter::GetDefault().Post(UIKeyboardWillHideNotification, nullptr);
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_TRUE(keyboard.IsEditViewShown());
    KeyboardDelegate::FinishReorientation();
    NotificationCenter::GetDefault().Post(UIKeyboardWillHideNotification, nullptr);
    EXPECT_FALSE(keyboard.IsEditViewShown());
}

TEST_F(KeyboardDelegateViewTest, TypingIntoTheFieldKeepsTheLimitAndReturnOrCancelEndIt)
{
    KeyboardDelegate& keyboard = Open("abcd", 5);
    keyboard.Show();
    TextField& field = *keyboard.GetTextField();
    // Only "x" fits: the text is then at its limit of 5, and "y" and "z" leave it as it is.
    // Deleting at the limit still works.
    for (const char* typed : {"x", "y", "z"})
        field.Type(typed);
    EXPECT_EQ("abcdx", keyboard.GetText());
    EXPECT_TRUE(field.DeleteBackward());
    EXPECT_EQ("abcd", keyboard.GetText());

    EXPECT_TRUE(field.PressReturn());
    EXPECT_EQ(KeyboardDelegate::kDone, keyboard.GetStatus());

    // This opens the same delegate with the same text field, so both references above stay in use.
    // "abcd" becomes the text that Cancel restores.
    Open("abcd", 0).Show();
    field.Type("efg");
    ASSERT_TRUE(keyboard.GetFieldToolbar()->Press(BarButtonItem::kSystemItemCancel));
    EXPECT_EQ(KeyboardDelegate::kCancelled, keyboard.GetStatus());
    EXPECT_EQ("abcd", keyboard.GetText());

    // The end of editing counts as Done, for an edit still under way.
    Open("", 0).Show();
    // The wait goes past the hide scheduled by the cancel. The new Show must have called it off,
    // or there would be no edit left to end.
    RunFor(0.1);
    field.ResignFirstResponder();
    EXPECT_EQ(KeyboardDelegate::kDone, keyboard.GetStatus());
}

TEST_F(KeyboardDelegateViewTest, NewTraitsRebuildTheShownInputAtOnce)
{
    KeyboardDelegate& keyboard = Open("abc", 0);
    keyboard.Show();
    EXPECT_EQ(2, keyboard.GetTextField()->GetTraits().autocapitalizationType);
    // The URL keyboard: new traits, and no capitals.
    Open("abc", 0, false, 3);
    // Changed traits take the focus away within the call that sets them, without the usual delay,
    // and it takes another Show to bring the keyboard back.
    EXPECT_FALSE(keyboard.GetTextField()->IsFirstResponder());
    EXPECT_EQ(0, keyboard.GetTextField()->GetTraits().autocapitalizationType);
    EXPECT_EQ(3, keyboard.GetTextField()->GetTraits().keyboardType);
    keyboard.Show();
    EXPECT_TRUE(keyboard.GetTextField()->IsFirstResponder());
}
} // namespace

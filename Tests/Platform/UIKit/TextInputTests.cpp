#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/TextView.h"
#include "Platform/UIKit/Toolbar.h"
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

// The text field, text view and toolbar stand-ins, and the system keyboard they bring up.
namespace
{
class TextInputTest : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                 UIKeyboardWillHideNotification, UIKeyboardDidChangeFrameNotification,
                                 UITextFieldTextDidEndEditingNotification})
            NotificationCenter::GetDefault().AddObserver(this, name,
                                                         [this](const Notification& n)
                                                         {
                                                             m_Posted.push_back(n.name);
                                                             const auto frame =
                                                                 n.userInfo.find(UIKeyboardFrameEndUserInfoKey);
                                                             if (frame != n.userInfo.end())
                                                                 m_LastFrame = std::any_cast<CGRect>(frame->second);
                                                         });
    }

    std::vector<std::string> m_Posted;
    CGRect m_LastFrame;
};

TEST_F(TextInputTest, TypingReplacesTheSelectionUnlessTheDelegateRefuses)
{
    const struct
    {
        const char* text;
        int32_t location, length;
        const char* typed;
        bool allow;
        const char* expected;
        int32_t caret;
    } cases[] = {
        {"abc", 3, 0, "d", true, "abcd", 4},
        {"abc", 1, 1, "XY", true, "aXYc", 3},
        {"\xc3\xa9t\xc3\xa9", 1, 1, "\xc3\xa0", true, "\xc3\xa9\xc3\xa0\xc3\xa9", 2},
        {"abc", 0, 3, "", true, "", 0},
        {"abc", 3, 0, "d", false, "abc", 3},
    };
    for (const auto& c : cases)
    {
        TextField* field = new TextField(CGRectMake(0, 0, 100, 30));
        field->SetText(c.text);
        field->SetSelection(c.location, c.length);
        int32_t asked = -1;
        field->SetShouldChange(
            [&](int32_t location, int32_t, const std::string&)
            {
                asked = location;
                return c.allow;
            });
        EXPECT_EQ(c.allow, field->Type(c.typed)) << c.text;
        EXPECT_EQ(c.location, asked) << c.text;
        EXPECT_EQ(c.expected, field->GetText()) << c.text;
        int32_t location = -1, length = -1;
        field->GetSelection(location, length);
        EXPECT_EQ(c.caret, location) << c.text;
        EXPECT_EQ(0, length) << c.text;
        field->Release();
    }

    // Backspace takes the character before the caret, a whole multi-byte one; nothing at the start.
    TextView* view = new TextView(CGRectMake(0, 0, 100, 30));
    view->SetText("a\xc3\xa9");
    EXPECT_TRUE(view->DeleteBackward());
    EXPECT_EQ("a", view->GetText());
    view->SetSelection(0, 0);
    EXPECT_FALSE(view->DeleteBackward());
    // A selection past the end is clamped to it.
    view->SetSelection(5, 5);
    int32_t location = -1, length = -1;
    view->GetSelection(location, length);
    EXPECT_EQ(1, location);
    EXPECT_EQ(0, length);
    view->Release();
}

TEST_F(TextInputTest, FocusBringsUpTheKeyboardAtTheScreenBottomAndLosingItEndsTheEditing)
{
    Screen::GetMain().SetBounds(CGRectMake(0, 0, 320, 480));
    TextField* field = new TextField(CGRectMake(0, 0, 100, 30));
    TextView* view = new TextView(CGRectMake(0, 0, 100, 30));
    View* plain = new View();
    EXPECT_FALSE(plain->BecomeFirstResponder());

    ASSERT_TRUE(field->BecomeFirstResponder());
    EXPECT_TRUE(SystemKeyboard::IsShown());
    EXPECT_EQ((std::vector<std::string>{UIKeyboardWillShowNotification, UIKeyboardDidChangeFrameNotification,
                                        UIKeyboardDidShowNotification}),
              m_Posted);
    EXPECT_EQ(CGRectMake(0, 480 - SystemKeyboard::kDefaultHeight, 320, SystemKeyboard::kDefaultHeight), m_LastFrame);

    // The view takes the focus: the field lets go first, ending its editing.
    m_Posted.clear();
    bool askedToBegin = false;
    view->SetShouldBeginEditing(
        [&]()
        {
            askedToBegin = true;
            return true;
        });
    ASSERT_TRUE(view->BecomeFirstResponder());
    EXPECT_TRUE(askedToBegin);
    EXPECT_FALSE(field->IsFirstResponder());
    EXPECT_EQ(view, View::GetFirstResponder());
    EXPECT_EQ((std::vector<std::string>{UIKeyboardWillHideNotification, UIKeyboardDidChangeFrameNotification,
                                        UITextFieldTextDidEndEditingNotification, UIKeyboardWillShowNotification,
                                        UIKeyboardDidChangeFrameNotification, UIKeyboardDidShowNotification}),
              m_Posted);

    // A destroyed first responder leaves none behind.
    view->Release();
    EXPECT_EQ(nullptr, View::GetFirstResponder());
    view = new TextView(CGRectMake(0, 0, 100, 30));
    view->SetShouldBeginEditing([]() { return false; });
    EXPECT_FALSE(view->BecomeFirstResponder());
    view->Release();
    field->Release();
    plain->Release();
}

TEST_F(TextInputTest, AToolbarHoldsItsCustomViewAndRunsTheActionOfThePressedItem)
{
    Toolbar* bar = new Toolbar(CGRectMake(0, 0, 320, 40));
    TextField* field = new TextField(CGRectMake(0, 0, 120, 30));
    std::vector<int> pressed;
    BarButtonItem custom;
    custom.customView = field;
    BarButtonItem done;
    done.systemItem = BarButtonItem::kSystemItemDone;
    done.action = [&]() { pressed.push_back(0); };
    BarButtonItem cancel;
    cancel.systemItem = BarButtonItem::kSystemItemCancel;
    cancel.action = [&]() { pressed.push_back(1); };
    bar->SetItems({custom, done, cancel});
    EXPECT_EQ(bar, field->GetSuperview());

    EXPECT_TRUE(bar->Press(BarButtonItem::kSystemItemCancel));
    EXPECT_TRUE(bar->Press(BarButtonItem::kSystemItemDone));
    EXPECT_FALSE(bar->Press(7));
    EXPECT_EQ((std::vector<int>{1, 0}), pressed);

    bar->SetItems({});
    EXPECT_EQ(nullptr, field->GetSuperview());
    field->Release();
    bar->Release();
}

TEST_F(TextInputTest, PointsConvertBetweenViewsOfOneTree)
{
    View* root = new View(CGRectMake(0, 0, 320, 480));
    View* a = new View(CGRectMake(10, 20, 100, 100));
    View* b = new View(CGRectMake(5, 5, 50, 50));
    View* c = new View(CGRectMake(200, 300, 50, 50));
    root->AddSubview(a);
    a->AddSubview(b);
    root->AddSubview(c);
    EXPECT_EQ((CGPoint{16, 27}), b->ConvertPoint(CGPoint{1, 2}, nullptr));
    EXPECT_EQ((CGPoint{16, 27}), b->ConvertPoint(CGPoint{1, 2}, root));
    EXPECT_EQ((CGPoint{6, 7}), b->ConvertPoint(CGPoint{1, 2}, a));
    EXPECT_EQ((CGPoint{-184, -273}), b->ConvertPoint(CGPoint{1, 2}, c));
    EXPECT_EQ((CGPoint{1, 2}), b->ConvertPoint(CGPoint{1, 2}, b));
    for (View* view : {a, b, c, root})
        view->Release();
}
} // namespace

/*
 * Runs one text-entry session at a time on top of the system keyboard. SetKeyboardParams loads
 * text and traits into either the single-line field or the multi-line view, Show gives that input
 * the keyboard, and the keyboard's notifications then place and reveal the edit view. Hiding
 * normally waits on a short run-loop timer, which a following Show cancels, so one session can
 * pass to the next without the keyboard dropping. m_InputView is the control that holds the text;
 * m_EditView is what gets placed, shown and removed around it.
 */
#include "Platform/Device/KeyboardDelegate.h"
#include <algorithm>
#include <memory>
#include "Platform/UIKit/KeyboardNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/TextView.h"
#include "Platform/UIKit/Toolbar.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
std::unique_ptr<KeyboardDelegate>& Singleton()
{
    static std::unique_ptr<KeyboardDelegate> s_Delegate;
    return s_Delegate;
}

KeyboardShellServices s_Services;

// The hide-input request outlives a keyboard: the next one opened applies it.
bool s_RequestedInputHidden = false;
// True from SetInputHidden until a keyboard has taken the request into m_InputHidden.
bool s_InputHiddenPending = false;

// Leaves time for a Show right after a Hide to cancel it.
constexpr double kHideDelay = 0.05;
constexpr double kToolbarHeight = 40.0;
// Done and Cancel beside the field.
constexpr double kToolbarButtonsWidth = 174.0;

// Keyboards with a return key can do without a visible field: default, ASCII, numbers and
// punctuation, URL, e-mail, Twitter and web search.
bool KeyboardCanHideInput(int64_t type)
{
    switch (type)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

void ApplyTraits(TextInput& input, const KeyboardParams& params)
{
    TextInputTraits& traits = input.GetTraits();
    traits.keyboardType = params.keyboardType;
    traits.autocorrectionType = params.autocorrectionType;
    traits.secureTextEntry = params.secure;
    traits.keyboardAppearance = params.appearance;
    // URL, e-mail and web search take text as typed.
    const int64_t type = params.keyboardType;
    traits.autocapitalizationType = type == 3 || type == 7 || type == 10 ? 0 : 2;
}

bool TraitsDiffer(const KeyboardParams& a, const KeyboardParams& b)
{
    // Text, placeholder and character limit are left out: they can change while the input keeps
    // the keyboard, whereas these settings make SetKeyboardParams take it down first.
    return a.multiline != b.multiline || a.secure != b.secure || a.keyboardType != b.keyboardType ||
           a.autocorrectionType != b.autocorrectionType || a.appearance != b.appearance;
}

CGRect Union(const CGRect& a, const CGRect& b)
{
    // Works on edges, not sizes: a keyboard at y 400, height 200, and a bar at y 360, height 40,
    // join to y 360, height 240.
    const double left = std::min(a.origin.x, b.origin.x);
    const double top = std::min(a.origin.y, b.origin.y);
    const double right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double bottom = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return CGRectMake(left, top, right - left, bottom - top);
}

View* GameView()
{
    return s_Services.gameView != nullptr ? s_Services.gameView() : nullptr;
}

double GameViewHeight()
{
    const View* view = GameView();
    return view != nullptr ? view->GetBounds().size.height : Screen::GetMain().GetBounds().size.height;
}
} // namespace

void SetKeyboardShellServices(const KeyboardShellServices& services)
{
    // CreateToolbar uses setViewTouchProcessing while the delegate is being built, so a service
    // set later does not reach toolbars that already exist.
    s_Services = services;
}

void KeyboardDelegate::Initialize()
{
    if (Singleton() != nullptr)
    {
        ErrorString("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    Singleton().reset(new KeyboardDelegate());
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (Singleton() == nullptr)
        Singleton().reset(new KeyboardDelegate());
    return *Singleton();
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return Singleton().get();
}

void KeyboardDelegate::Destroy()
{
    // The destructor runs first; then the hide-input request is dropped, so a later keyboard
    // starts with its input visible.
    Singleton().reset();
    s_RequestedInputHidden = false;
    s_InputHiddenPending = false;
}

void KeyboardDelegate::StartReorientation()
{
    // While m_Rotating is set, SystemHideKeyboard ignores hide notifications, which keeps the
    // session active through a rotation.
    KeyboardDelegate* keyboard = Existing();
    if (keyboard != nullptr && keyboard->m_Active)
        keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    if (KeyboardDelegate* keyboard = Existing())
        keyboard->m_Rotating = false;
}

KeyboardDelegate::KeyboardDelegate()
{
    // Only a starting frame: PositionInput sets the real one when the keyboard's size is known.
    m_TextView = new TextView(CGRectMake(0, 840, 480, 30));
    m_TextView->SetFontSize(18);
    m_TextView->SetHidden(true);
    m_TextView->SetShouldChange([this](int32_t location, int32_t length, const std::string& replacement)
                                { return ShouldChangeCharacters(location, length, replacement); });
    m_TextView->SetShouldBeginEditing(
        [this]()
        {
            // In multi-line mode the edit view is the text view itself, so Done and Cancel come
            // from this accessory bar.
            m_TextView->SetInputAccessoryView(m_ViewToolbar);
            return true;
        });

    m_TextField = new TextField(CGRectMake(0, 0, 120, 30));
    m_TextField->SetBorderStyle(TextField::kBorderRoundedRect);
    m_TextField->SetFontSize(20);
    m_TextField->SetClearButtonMode(TextField::kClearButtonWhileEditing);
    m_TextField->SetWidthConstraint(120);
    m_TextField->SetShouldChange([this](int32_t location, int32_t length, const std::string& replacement)
                                 { return ShouldChangeCharacters(location, length, replacement); });
    m_TextField->SetShouldReturn(
        [this]()
        {
            TextInputDone();
            return true;
        });

    m_ViewToolbar = CreateToolbar(nullptr);
    // This bar carries the text field as an item, so the field must already exist, and showing or
    // moving the bar takes the field with it.
    m_FieldToolbar = CreateToolbar(m_TextField);
    m_InputView = m_TextField;
    m_EditView = m_FieldToolbar;

    NotificationCenter& center = NotificationCenter::GetDefault();
    center.AddObserver(this, UIKeyboardWillShowNotification, [this](const Notification& n) { KeyboardWillShow(n); });
    center.AddObserver(this, UIKeyboardDidShowNotification, [this](const Notification&) { m_Active = true; });
    center.AddObserver(this, UIKeyboardWillHideNotification, [this](const Notification&) { SystemHideKeyboard(); });
    center.AddObserver(this, UIKeyboardDidChangeFrameNotification,
                       [this](const Notification& n) { KeyboardDidChangeFrame(n); });
    center.AddObserver(this, UITextFieldTextDidEndEditingNotification,
                       [this](const Notification& n)
                       {
                           // The notification can come from other text fields too, so the sender
                           // is compared.
                           if (n.object == m_TextField)
                               TextInputDone();
                       });
}

KeyboardDelegate::~KeyboardDelegate()
{
    // Unsubscribing comes first, so that giving up the keyboard below cannot call back into an
    // object being destroyed.
    NotificationCenter::GetDefault().RemoveObserver(this);
    // The timer's callback captures this and must not outlive it.
    CancelDelayedHide();
    for (TextInput* input : {static_cast<TextInput*>(m_TextField), static_cast<TextInput*>(m_TextView)})
    {
        input->SetShouldChange(nullptr);
        input->ResignFirstResponder();
    }
    m_TextField->SetShouldReturn(nullptr);
    m_TextView->SetShouldBeginEditing(nullptr);
    for (View* view : {static_cast<View*>(m_FieldToolbar), static_cast<View*>(m_ViewToolbar),
                       static_cast<View*>(m_TextView)})
    {
        if (s_Services.setViewTouchProcessing != nullptr)
            s_Services.setViewTouchProcessing(view, -1);
        view->RemoveFromSuperview();
    }
    m_TextView->SetInputAccessoryView(nullptr);
    m_FieldToolbar->Release();
    m_ViewToolbar->Release();
    m_TextView->Release();
    m_TextField->Release();
}

Toolbar* KeyboardDelegate::CreateToolbar(View* view)
{
    Toolbar* toolbar = new Toolbar(CGRectMake(0, 840, 320, kToolbarHeight));
    // Taps on the bar are the keyboard's, not the game's.
    if (s_Services.setViewTouchProcessing != nullptr)
        s_Services.setViewTouchProcessing(toolbar, 0);
    std::vector<BarButtonItem> items;
    if (view != nullptr)
    {
        BarButtonItem custom;
        custom.customView = view;
        items.push_back(custom);
    }
    BarButtonItem done;
    done.systemItem = BarButtonItem::kSystemItemDone;
    done.action = [this]() { TextInputDone(); };
    items.push_back(done);
    BarButtonItem cancel;
    cancel.systemItem = BarButtonItem::kSystemItemCancel;
    cancel.action = [this]() { TextInputCancel(); };
    items.push_back(cancel);
    toolbar->SetItems(std::move(items));
    return toolbar;
}

void KeyboardDelegate::SetKeyboardParams(const KeyboardParams& params)
{
    // This block must run before m_Cached, m_InputView and m_EditView change: the comparison needs
    // the old parameters, and HideUIDelayed has to take down the old views.
    if (IsEditViewShown())
    {
        CancelDelayedHide();
        // The input must be rebuilt with the new traits.
        if (TraitsDiffer(params, m_Cached))
            HideUIDelayed();
    }
    m_Cached = params;
    // Show cancels this hide. If no Show follows within the delay, the keyboard goes down although
    // the new parameters are set.
    if (m_Active)
        Hide();
    m_InitialText = params.text;
    m_CharacterLimit = params.characterLimit;
    m_Multiline = params.multiline;

    TextInput& input = m_Multiline ? static_cast<TextInput&>(*m_TextView) : static_cast<TextInput&>(*m_TextField);
    ApplyTraits(input, params);
    // SetText puts the caret at the end.
    input.SetText(m_InitialText);
    if (!m_Multiline)
        m_TextField->SetPlaceholder(params.placeholder);
    m_InputView = &input;
    m_EditView = m_Multiline ? static_cast<View*>(m_TextView) : static_cast<View*>(m_FieldToolbar);
    // m_Cached already holds the new parameters, so the test uses the new keyboard type. Only the
    // pending mark is cleared below; the request itself stays for later keyboards.
    m_InputHidden = s_RequestedInputHidden && KeyboardCanHideInput(m_Cached.keyboardType);
    s_InputHiddenPending = false;
    m_Status = kVisible;
    m_Active = true;
}

void KeyboardDelegate::Show()
{
    ShowUI();
}

void KeyboardDelegate::Hide()
{
    HideUI();
}

bool KeyboardDelegate::IsEditViewShown() const
{
    // A toolbar is made visible; it shows once its input has the keyboard.
    return !m_EditView->IsHidden() && m_InputView->IsFirstResponder();
}

void KeyboardDelegate::ShowUI()
{
    CancelDelayedHide();
    // The input still has the keyboard, and with the pending hide cancelled there is nothing left
    // to do.
    if (m_InputView->IsFirstResponder())
        return;
    // Kept hidden until PositionInput has set its frame and UpdateInputHidden reveals it, so it
    // does not flash at an old position.
    m_EditView->SetHidden(true);
    if (View* game = GameView())
        game->AddSubview(m_EditView);
    // The system keyboard comes up, and its notifications place the edit view.
    m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::HideUI()
{
    // Restarts the wait, so at most one hide is pending.
    CancelDelayedHide();
    m_PendingHide = RunLoop::GetMain().PerformAfterDelay(kHideDelay,
                                                         [this]()
                                                         {
                                                             // The timer is spent; clearing its id first keeps a
                                                             // later CancelDelayedHide from invalidating it.
                                                             m_PendingHide = 0;
                                                             HideUIDelayed();
                                                         });
}

void KeyboardDelegate::CancelDelayedHide()
{
    if (m_PendingHide != 0)
        RunLoop::GetMain().InvalidateTimer(m_PendingHide);
    m_PendingHide = 0;
}

void KeyboardDelegate::HideUIDelayed()
{
    m_InputView->ResignFirstResponder();
    m_EditView->RemoveFromSuperview();
    m_EditView->SetHidden(true);
}

void KeyboardDelegate::SystemHideKeyboard()
{
    if (m_Rotating)
        return;
    // In multi-line mode the edit view is the text view, which may still have focus and keep the
    // session active. In single-line mode this asks the toolbar, not the field inside it.
    m_Active = m_EditView->IsFirstResponder();
    m_EditView->SetHidden(true);
    m_Area = CGRect();
}

void KeyboardDelegate::TextInputDone()
{
    // Done can arrive more than once, from the button, the return key or the end of editing, and
    // must not overwrite an earlier cancel or lost focus.
    if (m_Status == kVisible)
        m_Status = kDone;
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    // Replaces any earlier status, and from then on GetText returns the initial text instead of
    // the edited one.
    m_Status = kCancelled;
    Hide();
}

void KeyboardDelegate::TextInputLostFocus()
{
    if (m_Status == kVisible)
        m_Status = kLostFocus;
    Hide();
}

std::string KeyboardDelegate::GetText() const
{
    return m_Status == kCancelled ? m_InitialText : m_InputView->GetText();
}

void KeyboardDelegate::SetText(const std::string& text)
{
    m_InputView->SetText(text);
}

// Returning true lets the platform make the edit; false means it was rejected or already applied
// here. With limit 5, text "abcd" and "xyz" typed at 4, the result would be 7 characters, so room
// is 5 - 4 = 1, "x" is kept, and the text becomes "abcdx" with the caret at 5.
bool KeyboardDelegate::ShouldChangeCharacters(int32_t location, int32_t length, const std::string& replacement)
{
    const std::string& text = m_InputView->GetText();
    const int64_t current = TextInput::CountCharacters(text);
    // Added in 64 bits, so a large location and length cannot wrap past the range check.
    if (location < 0 || length < 0 || static_cast<int64_t>(location) + length > current)
        return false;
    const int64_t added = TextInput::CountCharacters(replacement);
    const int64_t result = current + added - length;
    // A limit of 0 means none. An edit that shortens the text passes even if the result is still
    // over the limit, so overlong text set by SetText can be deleted piece by piece.
    if (m_CharacterLimit == 0 || result <= m_CharacterLimit || result < current)
        return true;
    // Too long: what still fits is applied here and the platform's own edit refused.
    const int64_t room = m_CharacterLimit - (current - length);
    const std::string kept =
        room > 0 ? replacement.substr(0, TextInput::ByteOffset(replacement, static_cast<int32_t>(room))) : std::string();
    std::string edited = text;
    // Locations count characters while replace works on bytes, so both ends are converted, and
    // before the string changes.
    const size_t begin = TextInput::ByteOffset(edited, location);
    const size_t end = TextInput::ByteOffset(edited, location + length);
    edited.replace(begin, end - begin, kept);
    m_InputView->SetText(edited);
    // SetText left the caret at the end; this moves it to just after the inserted part.
    m_InputView->SetSelection(location + TextInput::CountCharacters(kept), 0);
    return false;
}

void KeyboardDelegate::QuerySelection(int32_t& location, int32_t& length) const
{
    m_InputView->GetSelection(location, length);
}

void KeyboardDelegate::AssignSelection(int32_t location, int32_t length)
{
    m_InputView->SetSelection(location, length);
}

CGRect KeyboardDelegate::QueryArea() const
{
    // With the edit view hidden, only the keyboard itself covers the game.
    if (m_EditView->IsHidden())
        return m_Area;
    return Union(m_Area, m_EditView->GetFrame());
}

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    s_RequestedInputHidden = hidden;
    s_InputHiddenPending = true;
    // Without an active keyboard the request waits for the next SetKeyboardParams.
    if (m_Active)
        UpdateInputHidden();
}

// Also runs after each placement, not just on a new request: that is how the edit view hidden by
// ShowUI becomes visible again.
void KeyboardDelegate::UpdateInputHidden()
{
    if (s_InputHiddenPending)
    {
        m_InputHidden = s_RequestedInputHidden && KeyboardCanHideInput(m_Cached.keyboardType);
        s_InputHiddenPending = false;
    }
    m_TextField->GetTraits().returnKeyType = m_InputHidden ? 9 : 0;
    m_EditView->SetHidden(m_InputHidden);
    m_InputView->SetHidden(m_InputHidden);
}

bool KeyboardDelegate::KeyboardFrameInGameView(const Notification& notification, CGRect& frame) const
{
    const auto found = notification.userInfo.find(UIKeyboardFrameEndUserInfoKey);
    // The type is checked beforehand because any_cast to a value throws on a mismatch.
    if (found == notification.userInfo.end() || found->second.type() != typeid(CGRect))
        return false;
    frame = std::any_cast<CGRect>(found->second);
    // Window coordinates into the game view's.
    if (const View* game = GameView())
    {
        // Subtracts the view's origin in the window: with the view at y 20, a keyboard at window y
        // 460 is at 440 in the view.
        const CGPoint origin = game->ConvertPoint(CGPoint(), nullptr);
        frame.origin.x -= origin.x;
        frame.origin.y -= origin.y;
    }
    return true;
}

void KeyboardDelegate::KeyboardWillShow(const Notification& notification)
{
    CGRect frame;
    if (!KeyboardFrameInGameView(notification, frame) || m_InputView == nullptr)
        return;
    // The top edge comes from the keyboard's height, not its reported y: a view 600 high and a
    // keyboard of 216 give 384.
    PositionInput(frame, frame.origin.x, GameViewHeight() - frame.size.height);
}

void KeyboardDelegate::KeyboardDidChangeFrame(const Notification& notification)
{
    m_Active = true;
    CGRect frame;
    if (!KeyboardFrameInGameView(notification, frame))
        return;
    const double height = GameViewHeight();
    // Moved off the screen: a hardware keyboard took over.
    if (frame.origin.y >= height)
    {
        // This also undoes the m_Active set above, unless the edit view has focus or a rotation is
        // under way.
        SystemHideKeyboard();
        return;
    }
    PositionInput(frame, frame.origin.x, height - frame.size.height);
}

void KeyboardDelegate::PositionInput(const CGRect& keyboard, double x, double y)
{
    UIEdgeInsets insets;
    if (const View* game = GameView())
        if (View::InstancesRespondToSafeAreaInsets())
            insets = game->GetSafeAreaInsets();
    // A keyboard 812 wide with insets of 44 on both sides leaves 724, and the single-line field
    // then gets 724 - 174 = 550.
    const double width = keyboard.size.width - insets.left - insets.right;
    if (m_Multiline)
    {
        const float dpi = s_Services.screenDPI != nullptr ? s_Services.screenDPI() : 0.0f;
        // Without a DPI service the value is 0, which selects the taller view.
        const double height = dpi > 300.0f ? 75.0 : 100.0;
        m_TextView->SetFrame(CGRectMake(insets.left, y - height, width, height));
    }
    else
    {
        // The bar spans the full keyboard width, insets included, and its bottom edge meets the
        // keyboard's top: y 384 puts it at 344.
        m_FieldToolbar->SetFrame(CGRectMake(0, y - kToolbarHeight, keyboard.size.width, kToolbarHeight));
        CGRect field = m_TextField->GetFrame();
        field.size.width = width - kToolbarButtonsWidth;
        m_TextField->SetFrame(field);
        m_TextField->SetWidthConstraint(field.size.width);
    }
    // Covers the keyboard alone; QueryArea adds the edit view while it is visible.
    m_Area = CGRectMake(x, y, keyboard.size.width, keyboard.size.height);
    // Comes last, because it may reveal the edit view, whose frame must be final by then.
    UpdateInputHidden();
}

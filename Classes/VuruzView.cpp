/*
 * Carries the game view's size, orientation, touches and keys to the engine and keeps the main
 * display's surface in step. A layout pass only marks the surface for a rebuild; the rebuild
 * itself runs from RecreateRenderingSurfaceIfNeeded or DidRotate. WillRotateToOrientation and
 * DidRotate bracket a rotation, and a rebuild between them draws an additional frame. Key commands
 * become a single held key, shared by all views of the process, which HandleCommand presses and
 * ReleaseButton lets go.
 */
#include "Classes/VuruzView.h"
#include <cstring>
#include "Classes/OrientationSupport.h"
#include "Classes/VuruzAppController.h"
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
int32_t s_HeldKey = 0;
MainDisplaySurfaceSeam s_SurfaceSeam;

MainDisplaySurfaceSettings WantedSurfaceSettings()
{
    MainDisplaySurfaceSettings wanted;
    if (s_SurfaceSeam.querySettings != nullptr)
        s_SurfaceSeam.querySettings(wanted);
    // The render size is asked for last, so it has the final word over any size querySettings may
    // have written.
    iPhonePlayerRequestedRenderSize(wanted.renderWidth, wanted.renderHeight);
    return wanted;
}

// The engine frame of a repaint, drawn while presents are skipped.
void RunEngineFrame()
{
    iPhonePlayerProcessInput();
    iPhonePlayerFrameStep(false);
}

// The keys of a hardware keyboard the engine tells apart, unmodified.
const char kPlainKeys[] = "1234567890-=qwertyuiop[]asdfghjkl;'\\`zxcvbnm,./!@#$%^&*()_+{}:\"|<>?~ \t\r\b\\";
const char kNumericPadKeys[] = "1234567890-=*+/.\r";

std::vector<KeyCommand> CreateKeyboard()
{
    std::vector<KeyCommand> commands;
    commands.reserve(std::strlen(kPlainKeys) + std::strlen(kNumericPadKeys) + 11);
    for (const char* c = kPlainKeys; *c != '\0'; ++c)
        commands.emplace_back(std::string(1, *c), 0);
    // A character can be in both tables, such as '1'; the numeric-pad flag is what lets
    // HandleCommand tell the two apart.
    for (const char* c = kNumericPadKeys; *c != '\0'; ++c)
        commands.emplace_back(std::string(1, *c), KeyCommand::kNumericPad);
    for (const auto* input : {&KeyCommand::UpArrow(), &KeyCommand::DownArrow(), &KeyCommand::LeftArrow(),
                              &KeyCommand::RightArrow(), &KeyCommand::Escape()})
        commands.emplace_back(*input, 0);
    // Empty input with one flag stands for a modifier pressed by itself: HandleCommand gets code 0
    // from the input and then takes the key from the flag.
    for (const int64_t modifier : {KeyCommand::kAlphaShift, KeyCommand::kShift, KeyCommand::kControl,
                                   KeyCommand::kAlternate, KeyCommand::kCommand})
        commands.emplace_back(std::string(), modifier);
    return commands;
}

// Accepts 1 to 127; 0 is kept out because it means that no key is held.
bool IsValidCodeForButton(int32_t code)
{
    return code > 0 && code < 128;
}

// Null for a character without a pad name, in which case the caller keeps the code it already has.
// For '7', c - '0' is 7 and the name is "[7]".
const char* NumericPadKeyName(char c)
{
    switch (c)
    {
    case '\r':
        return "enter";
    case '*':
        return "[*]";
    case '+':
        return "[+]";
    case '-':
        return "[-]";
    case '.':
        return "[.]";
    case '/':
        return "[/]";
    case '=':
        return "equals";
    default:
        break;
    }
    static const char* const kDigits[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]"};
    return c >= '0' && c <= '9' ? kDigits[c - '0'] : nullptr;
}
} // namespace

void SetMainDisplaySurfaceSeam(const MainDisplaySurfaceSeam& seam)
{
    s_SurfaceSeam = seam;
}

VuruzView::VuruzView(const CGRect& frame, double scaleFactor) : VuruzRenderingView(frame)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    SetContentScaleFactor(scaleFactor);
    // The scale must be set by now, because the size report multiplies by it: a 320 x 480 frame at
    // scale 2 is reported as 640 x 960 pixels.
    OnUpdateSurfaceSize(frame.size);
}

VuruzView* VuruzView::CreateFromMainScreen()
{
    const Screen& screen = Screen::GetMain();
    return new VuruzView(screen.GetBounds(), screen.GetScale());
}

void VuruzView::OnUpdateSurfaceSize(const CGSize& size)
{
    m_SurfaceSize = size;
    const double scale = GetContentScaleFactor();
    const uint32_t width = static_cast<uint32_t>(size.width * scale);
    const uint32_t height = static_cast<uint32_t>(size.height * scale);
    // The engine's answer replaces the stored orientation, including one that
    // WillRotateToOrientation has just worked out.
    m_CurOrientation = iPhonePlayerSetSurfaceSize(width, height, m_CurOrientation);
    ReportSafeArea();
    const char* layer = LayerClass();
    // The drawable keeps the fraction that the engine's size drops: 100.5 points at scale 1 are
    // reported as 100 pixels, while the drawable stays 100.5 wide.
    if (layer != nullptr && std::strcmp(layer, "CAMetalLayer") == 0)
        m_DrawableSize = CGSize{size.width * scale, size.height * scale};
}

// The rectangle is given by its left and bottom edges, then width and height, all in pixels. A 400
// x 800 view at scale 3 with insets of 40 at the top and 30 at the bottom gives 0, 90, 1200 and
// (800 - 40 - 30) * 3 = 2190.
void VuruzView::ReportSafeArea()
{
    const float s = static_cast<float>(GetContentScaleFactor());
    // Where views have no safe area insets, zero insets make the whole bounds count as safe.
    const UIEdgeInsets insets = View::InstancesRespondToSafeAreaInsets() ? GetSafeAreaInsets() : UIEdgeInsetsZero;
    const CGRect bounds = GetBounds();
    const auto pixels = [s](double points) { return static_cast<float>(static_cast<uint32_t>(points * s)); };
    iPhonePlayerSetSafeArea(pixels(insets.left), pixels(insets.bottom),
                            pixels(bounds.size.width - insets.left - insets.right),
                            pixels(bounds.size.height - insets.top - insets.bottom));
}

// Insets can change while the size stays the same, so they are reported without a layout pass.
void VuruzView::SafeAreaInsetsDidChange()
{
    ReportSafeArea();
}

void VuruzView::LayoutSubviews()
{
    const CGSize size = GetBounds().size;
    // Compare before OnUpdateSurfaceSize stores the new size; afterwards the two would be equal
    // and no rebuild would be marked.
    if (m_SurfaceSize != size)
        m_ShouldRecreateView = true;
    OnUpdateSurfaceSize(size);
    // The loop walks a copy of the list, so a listener that adds a subview does not invalidate the
    // iteration.
    const std::vector<View*> subviews = GetSubviews();
    for (View* subview : subviews)
        if (auto* listener = dynamic_cast<VuruzViewLayoutListener*>(subview))
            listener->OnVuruzUpdateViewLayout();
    View::LayoutSubviews();
}

void VuruzView::RecreateRenderingSurfaceIfNeeded()
{
    const MainDisplaySurfaceSettings wanted = WantedSurfaceSettings();
    MainDisplaySurfaceSettings current;
    bool multisampling = false;
    // Without the display side there is nothing to compare: only a layout change rebuilds.
    bool upToDate = true;
    if (s_SurfaceSeam.currentSurface != nullptr)
    {
        // No current surface counts as out of date. The sample count matters only where
        // multisampling is supported; elsewhere a difference would ask for a rebuild that could
        // not settle it. metalFramebufferOnly is not compared, so a change of it alone rebuilds
        // nothing.
        upToDate = s_SurfaceSeam.currentSurface(current, multisampling) && current.renderWidth == wanted.renderWidth &&
                   current.renderHeight == wanted.renderHeight &&
                   current.disableDepthAndStencil == wanted.disableDepthAndStencil &&
                   (!multisampling || current.msaaSampleCount == wanted.msaaSampleCount) &&
                   current.srgb == wanted.srgb && current.wideColor == wanted.wideColor &&
                   current.metalMemorylessDepth == wanted.metalMemorylessDepth;
    }
    if (m_ShouldRecreateView || !upToDate)
        RecreateRenderingSurface();
}

void VuruzView::RecreateRenderingSurface()
{
    ShellState& state = GetShellState();
    // Readiness has two levels: the surface is rebuilt once rendering is initialised, but frames
    // are drawn into it only when the engine is ready as well and not paused.
    if (state.renderingInitialised)
    {
        const MainDisplaySurfaceSettings wanted = WantedSurfaceSettings();
        if (s_SurfaceSeam.recreateSurface != nullptr)
            s_SurfaceSeam.recreateSurface(wanted);
        // The frames drawn here fill the new surface without reaching the screen.
        if (state.engineReady)
        {
            state.skipPresent = true;
            if (!iPhonePlayerIsPaused())
            {
                RunEngineFrame();
                if (m_ViewIsRotating)
                    RunEngineFrame();
            }
            state.skipPresent = false;
        }
    }
    m_ShouldRecreateView = false;
}

void VuruzView::WillRotateToOrientation(int32_t to, int32_t from)
{
    to = ConvertToEngineOrientation(to);
    from = ConvertToEngineOrientation(from);
    // The content may be turned differently from the interface, so the interface's turn is applied
    // to the stored orientation instead of overwriting it. With an unknown start (0) there is no
    // turn to apply, and the target is taken as it is.
    m_CurOrientation =
        from != 0 ? OrientationAfterTransform(m_CurOrientation, TransformBetweenOrientations(from, to)) : to;
    m_ViewIsRotating = true;
}

void VuruzView::DidRotate()
{
    // The rebuild must come before the rotating flag is cleared, or its second frame would not be
    // drawn.
    if (m_ShouldRecreateView)
        RecreateRenderingSurface();
    m_ViewIsRotating = false;
}

VuruzView::~VuruzView() = default;

void VuruzView::TouchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesBegan(touches, event);
}

void VuruzView::TouchesMoved(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesMoved(touches, event);
}

void VuruzView::TouchesEnded(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesEnded(touches, event);
}

void VuruzView::TouchesCancelled(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesCancelled(touches, event);
}

const std::vector<KeyCommand>* VuruzView::GetKeyCommands()
{
    // Comes before the keyboard check, so the held key is let go even when no commands are
    // offered.
    ReleaseButton();
    if (KeyboardDelegate::Instance().GetStatus() == KeyboardDelegate::kVisible)
        return nullptr;
    // Built on first use and kept for the process; the caller gets a pointer to this shared list
    // and must not delete it.
    static const std::vector<KeyCommand> s_Commands = CreateKeyboard();
    return &s_Commands;
}

// Each step may replace the code of the one before: the character, then modifiers, then the
// numeric pad, then the named keys. The order therefore decides which key is pressed.
void VuruzView::HandleCommand(const KeyCommand& command)
{
    ReleaseButton();
    const std::string& input = command.GetInput();
    // The first byte as a signed character: anything beyond ASCII is no key.
    const signed char ch = input.empty() ? 0 : static_cast<signed char>(input[0]);
    int32_t code = IsValidCodeForButton(ch) ? ch : 0;

    const int64_t flags = command.GetModifierFlags();
    const struct
    {
        int64_t flag;
        const char* name;
    } modifiers[] = {{KeyCommand::kAlphaShift, "caps lock"},
                     {KeyCommand::kShift, "left shift"},
                     {KeyCommand::kControl, "left ctrl"},
                     {KeyCommand::kAlternate, "left alt"},
                     {KeyCommand::kCommand, "left cmd"}};
    // The last matching entry wins and hides the character: 'a' with control and command ends as
    // the key named "left cmd".
    for (const auto& modifier : modifiers)
        if ((flags & modifier.flag) != 0)
            code = iPhonePlayerKeyCodeFromName(modifier.name);
    // Here '5' changes from its character code 53 to the key named "[5]".
    if ((flags & KeyCommand::kNumericPad) != 0)
        if (const char* name = NumericPadKeyName(static_cast<char>(ch)))
            code = iPhonePlayerKeyCodeFromName(name);

    // Comparing shared pointers tests for the same object, not the same text, so an equal string
    // held elsewhere is not taken for an arrow or escape.
    const std::shared_ptr<const std::string>& object = command.GetInputObject();
    if (object == KeyCommand::UpArrow())
        code = iPhonePlayerKeyCodeFromName("up");
    else if (object == KeyCommand::DownArrow())
        code = iPhonePlayerKeyCodeFromName("down");
    else if (object == KeyCommand::RightArrow())
        code = iPhonePlayerKeyCodeFromName("right");
    else if (object == KeyCommand::LeftArrow())
        code = iPhonePlayerKeyCodeFromName("left");
    else if (object == KeyCommand::Escape())
        code = iPhonePlayerKeyCodeFromName("escape");

    iPhonePlayerSetKeyState(code, true);
    s_HeldKey = code;
}

void VuruzView::ReleaseButton()
{
    // Makes repeated calls harmless: the engine gets one release for a held key.
    if (s_HeldKey == 0)
        return;
    iPhonePlayerSetKeyState(s_HeldKey, false);
    s_HeldKey = 0;
}

int32_t VuruzView::GetHeldKey()
{
    return s_HeldKey;
}

// Unlike ReleaseButton, this sends the engine no release.
void VuruzView::ResetHeldKey()
{
    s_HeldKey = 0;
}

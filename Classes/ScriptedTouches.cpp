/*
 * Turns script lines into touch callbacks on the game view. The script is kept sorted by frame so
 * that a frame's lines can be found by binary search; each line is then queued on the main run
 * loop and delivered from there. A table keeps one Touch per finger that is down, and lifted ones
 * wait in a second list until the next batch begins.
 */
#include "Classes/ScriptedTouches.h"
#include <algorithm>
#include "Classes/VuruzAppController.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"

namespace
{
constexpr int32_t kFingers = 128;

std::vector<ScriptedTouch> s_Script;
Touch* s_Fingers[kFingers] = {};
// Lifted fingers stay alive until the next frame's callbacks, so that no new touch can take the
// address the engine still knows an ended one by.
std::vector<Touch*> s_Lifted;

void ReleaseLifted()
{
    for (Touch* touch : s_Lifted)
        touch->Release();
    s_Lifted.clear();
}

void Deliver(const ScriptedTouch& line)
{
    View* view = ShellVuruzView();
    if (view == nullptr)
        return;
    // A reference to the slot; line.finger indexes the table directly and so has to be 0 to 127.
    Touch*& finger = s_Fingers[line.finger];
    // A finger that begins while still down gets a fresh Touch; the earlier one is set aside
    // without an ended callback.
    if (line.phase == Touch::kBegan && finger != nullptr)
    {
        s_Lifted.push_back(finger);
        finger = nullptr;
    }
    if (finger == nullptr)
        finger = new Touch(view);
    Touch* touch = finger;
    const double height = view->GetBounds().size.height;
    // Script y counts up from the bottom, view y down from the top: in a view 480 high, y 100
    // becomes 380.
    touch->MoveTo(CGPoint{line.x, height - line.y}, RunLoop::GetMain().Now(), static_cast<Touch::Phase>(line.phase));

    TouchesEvent event;
    // The slot is cleared only after the callback, so a finger being lifted is still among
    // allTouches.
    for (Touch* down : s_Fingers)
        if (down != nullptr)
            event.allTouches.push_back(down);
    const std::vector<Touch*> touches{touch};
    switch (line.phase)
    {
    case Touch::kBegan:
        view->TouchesBegan(touches, event);
        break;
    case Touch::kEnded:
        view->TouchesEnded(touches, event);
        break;
    case Touch::kCancelled:
        view->TouchesCancelled(touches, event);
        break;
    default:
        view->TouchesMoved(touches, event);
        break;
    }
    if (line.phase == Touch::kEnded || line.phase == Touch::kCancelled)
    {
        s_Lifted.push_back(touch);
        finger = nullptr;
    }
}
} // namespace

void SetScriptedTouches(const std::vector<ScriptedTouch>& touches)
{
    s_Script = touches;
    // Frame order, keeping the given order within a frame.
    std::stable_sort(s_Script.begin(), s_Script.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
}

void PostScriptedTouches(int64_t frame)
{
    // With frames 2, 5, 5, 9, asking for 5 yields the two middle lines; asking for 3 yields an
    // empty range and posts nothing.
    const auto first = std::lower_bound(s_Script.begin(), s_Script.end(), frame,
                                        [](const ScriptedTouch& touch, int64_t value) { return touch.frame < value; });
    auto last = first;
    while (last != s_Script.end() && last->frame == frame)
        ++last;
    if (first != last)
        PostTouchesToGameView(std::vector<ScriptedTouch>(first, last));
}

void PostTouchesToGameView(const std::vector<ScriptedTouch>& touches)
{
    if (touches.empty())
        return;
    RunLoop::GetMain().PostInputEvent([] { ReleaseLifted(); });
    for (const ScriptedTouch& line : touches)
    {
        // The queued callback may outlive the vector, as PostScriptedTouches passes a temporary,
        // so it carries its own copy.
        const ScriptedTouch copy = line;
        RunLoop::GetMain().PostInputEvent([copy] { Deliver(copy); });
    }
}

void ResetScriptedTouches()
{
    s_Script.clear();
    ReleaseLifted();
    // The view gets no ended or cancelled callback for fingers dropped this way.
    for (Touch*& finger : s_Fingers)
        if (finger != nullptr)
        {
            finger->Release();
            finger = nullptr;
        }
}

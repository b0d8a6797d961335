/*
 * Blocks the caller by running the current run loop itself until the button's action changes a
 * shared state value. The presenter is reached through the application, its delegate and the
 * window; a null anywhere on that way ends the call before an alert is made or the tick runs.
 */
#include "PlatformDependent/iPhonePlayer/DebugAlert.h"
#include <memory>
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Window.h"

namespace
{
ViewController* AlertPresenter()
{
    Application* application = Application::GetShared();
    ApplicationDelegate* delegate = application != nullptr ? application->GetDelegate() : nullptr;
    Window* window = delegate != nullptr ? delegate->GetWindow() : nullptr;
    return window != nullptr ? window->GetRootViewController() : nullptr;
}
} // namespace

void ShowDebugAlertAndWait(const char* message, const std::function<void()>& tick)
{
    ViewController* presenter = AlertPresenter();
    if (presenter == nullptr)
        return;
    // -1 while the alert is open, 0 once "Ok" was pressed.
    const std::shared_ptr<int> state = std::make_shared<int>(-1);
    AlertController* alert = new AlertController("Debug", message != nullptr ? message : "", AlertController::kStyleAlert);
    // The action holds its own reference to the state, so the value stays valid for as long as the
    // action exists.
    alert->AddAction(AlertAction{"Ok", AlertAction::kStyleDefault, [state] { *state = 0; }});
    presenter->PresentViewController(alert, false);
    alert->Release();
    RunLoop& loop = RunLoop::GetCurrent();
    while (*state == -1)
    {
        if (tick)
            tick();
        loop.RunOnce(RunLoop::kDefaultMode, loop.Now() + 0.1);
    }
}

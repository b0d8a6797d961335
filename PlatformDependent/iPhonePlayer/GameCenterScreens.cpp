/*
 * Presents the Game Center screens over the root view controller and tracks them in one static
 * slot per kind. The public show calls all lead to Show, which fills the slot, hands the wrapper a
 * new controller as its delegate and takes the focus from the player. When the framework reports
 * the screen finished, the wrapper empties its slot, dismisses the controller, deletes itself and
 * gives the focus back.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterScreens.h"
#include "Platform/GameServices/GameServices.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "Runtime/Misc/PlayerFrame.h"

namespace GameCenter
{
ViewController* RootViewController()
{
    Application* application = Application::GetShared();
    ApplicationDelegate* delegate = application != nullptr ? application->GetDelegate() : nullptr;
    Window* window = delegate != nullptr ? delegate->GetWindow() : nullptr;
    return window != nullptr ? window->GetRootViewController() : nullptr;
}

// Returns the slot itself by reference, so that Show can fill it and the finish call can empty it.
// A view state other than achievements lands in the leaderboards slot.
ScreenWrapper*& ScreenWrapper::Slot(int32_t viewState)
{
    static ScreenWrapper* s_Achievements = nullptr;
    static ScreenWrapper* s_Leaderboards = nullptr;
    return viewState == GameServicesViewController::kViewStateAchievements ? s_Achievements : s_Leaderboards;
}

ScreenWrapper* ScreenWrapper::GetShown(int32_t viewState)
{
    return Slot(viewState);
}

ScreenWrapper::~ScreenWrapper()
{
    if (m_Controller != nullptr)
    {
        // The framework may keep the controller alive past this release, so it must first forget
        // the delegate that is being destroyed.
        m_Controller->SetGameCenterDelegate(nullptr);
        m_Controller->Release();
    }
}

void ScreenWrapper::ShowAchievements()
{
    Show(GameServicesViewController::kViewStateAchievements, nullptr, 0);
}

void ScreenWrapper::ShowLeaderboards()
{
    Show(GameServicesViewController::kViewStateLeaderboards, nullptr, 2);
}

void ScreenWrapper::ShowLeaderboard(const char* identifier, int32_t timeScope)
{
    Show(GameServicesViewController::kViewStateLeaderboards, identifier != nullptr ? identifier : "", timeScope);
}

void ScreenWrapper::Show(int32_t viewState, const char* identifier, int32_t timeScope)
{
    GameServices* framework = LoadGameKit();
    ViewController* root = RootViewController();
    if (framework == nullptr || root == nullptr)
        return;
    ScreenWrapper*& wrapper = Slot(viewState);
    if (wrapper == nullptr)
        wrapper = new ScreenWrapper(viewState);
    GameServicesViewController* controller = framework->NewGameCenterViewController();
    if (controller == nullptr)
        return;
    // Showing the same kind again reuses the wrapper. The earlier controller loses its delegate,
    // so its late finish cannot delete the wrapper that now serves the new one.
    if (wrapper->m_Controller != nullptr)
    {
        wrapper->m_Controller->SetGameCenterDelegate(nullptr);
        wrapper->m_Controller->Release();
    }
    wrapper->m_Controller = controller;
    controller->SetGameCenterDelegate(wrapper);
    controller->SetViewState(viewState);
    // Null means all leaderboards: the identifier and the time scope both stay as the controller
    // has them, and the timeScope argument goes unused. An empty identifier is still set.
    if (identifier != nullptr)
    {
        // Older systems know the leaderboard only as a category.
        if (controller->HasLeaderboardIdentifierProperty())
            controller->SetLeaderboardIdentifier(identifier);
        else
            controller->SetLeaderboardCategory(identifier);
        controller->SetLeaderboardTimeScope(timeScope);
    }
    root->PresentViewController(controller, true);
    SetPlayerFocus(false, false);
}

void ScreenWrapper::GameCenterViewControllerDidFinish(GameServicesViewController* controller)
{
    ScreenWrapper*& slot = Slot(m_ViewState);
    if (slot == this)
        slot = nullptr;
    controller->DismissViewController(true);
    // The wrapper is gone after this, so no member may be used below; the controller was dismissed
    // while the wrapper still held its reference.
    delete this;
    SetPlayerFocus(true, false);
}
} // namespace GameCenter

#pragma once
#include <atomic>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"

class Texture2D;
class ViewController;

namespace GameCenter
{
// The signed-in player of this device, as scripts see it. Entry points run on the main thread.
class GcLocalUser
{
public:
    static GcLocalUser& GetInstance();

    // Answers at once when the framework is missing or the player is signed in already; otherwise
    // the result is queued when sign-in settles.
    void Authenticate();
    bool IsAuthenticated();
    std::string GetUserName();
    std::string GetUserID();
    bool IsUnderage();
    // The stored photo once signed in; otherwise a new placeholder, which replaces the stored image.
    Texture2D* GetUserImage();
    // Queue "TriggerFriendsCallbackWrapper" / "TriggerUsersCallbackWrapper" once the list and all its
    // photos have been handed to scripts (at once for none).
    void LoadFriends(ScriptingObjectPtr callback);
    void LoadUsers(ScriptingArrayPtr playerIDs, ScriptingObjectPtr callback);

    // The framework is there.
    bool IsSupported();
    // True while the sign-in view is shown.
    bool IsPresentingSignIn() const { return m_PresentingSignIn.load(); }

private:
    GcLocalUser();
    void OnAuthenticate(ViewController* viewController, const std::string* error);
    void StoreImage(Texture2D* image);

    // Set on the main thread, cleared by the handler on the framework's thread.
    std::atomic<bool> m_PresentingSignIn;
};
} // namespace GameCenter

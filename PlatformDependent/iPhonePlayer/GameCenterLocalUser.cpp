/*
 * Signs the local player in and answers scripts' questions about that player and about the friends
 * or users they ask for. Sign-in may pass through the handler more than once, first with a view to
 * show and later with the outcome; a successful outcome loads the photo, stores it by instance id
 * and only then queues the answer. Friend and user lists go to PlayerWrapper with a completion
 * that queues the final callback.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterLocalUser.h"
#include <atomic>
#include <memory>
#include <vector>
#include "Platform/GameServices/GameServices.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "PlatformDependent/iPhonePlayer/GameCenterPlayers.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScreens.h"
#include "PlatformDependent/iPhonePlayer/GameCenterTextures.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"

namespace GameCenter
{
namespace
{
constexpr const char* kAuthenticateCallback = "AuthenticateCallbackWrapper";

// With queued set the answer waits for the main thread; otherwise the managed method runs before
// this returns.
void AnswerAuthenticate(bool queued, int32_t result, const char* error)
{
    // Completions come on the framework's threads; the error text becomes a managed string here.
    ScopedThreadAttach attach(scripting_domain_get());
    ScriptingArguments arguments;
    arguments.AddInt(result);
    arguments.AddString(error);
    if (queued)
        QueueCallback(kAuthenticateCallback, nullptr, arguments);
    else
        InvokeCallback(kAuthenticateCallback, arguments);
}

// By instance id: photo completions store it from the framework's thread.
std::atomic<int32_t> s_StoredImage{0};
} // namespace

GcLocalUser& GcLocalUser::GetInstance()
{
    // Never deleted, so the this pointer captured by the sign-in and photo completions stays
    // valid.
    static GcLocalUser* s_Instance = new GcLocalUser();
    return *s_Instance;
}

GcLocalUser::GcLocalUser() : m_PresentingSignIn(false) {}

void GcLocalUser::LoadFriends(ScriptingObjectPtr callback)
{
    GameServices* framework = LoadGameKit();
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    // Copies of the lambda share one handle, which keeps the callback object alive until the last
    // of them is gone.
    auto done = [handle] { QueueResult("TriggerFriendsCallbackWrapper", handle, 1); };
    if (framework == nullptr)
    {
        done();
        return;
    }
    PlayerWrapper::LoadFriends(*framework, done);
}

void GcLocalUser::LoadUsers(ScriptingArrayPtr playerIDs, ScriptingObjectPtr callback)
{
    // Copied into native strings now, since the platform answers later and must not depend on the
    // managed array.
    const std::vector<std::string> ids = PlayerWrapper::IdentifiersFromArray(playerIDs);
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    auto done = [handle] { QueueResult("TriggerUsersCallbackWrapper", handle); };
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        done();
        return;
    }
    PlayerWrapper::LoadUserIds(*framework, ids, false, done);
}

bool GcLocalUser::IsSupported()
{
    return LoadGameKit() != nullptr;
}

bool GcLocalUser::IsAuthenticated()
{
    GameServices* framework = LoadGameKit();
    return framework != nullptr && framework->IsLocalPlayerAuthenticated();
}

std::string GcLocalUser::GetUserName()
{
    GameServices* framework = LoadGameKit();
    return framework != nullptr ? framework->GetLocalPlayerAlias() : std::string();
}

std::string GcLocalUser::GetUserID()
{
    GameServices* framework = LoadGameKit();
    return framework != nullptr ? framework->GetLocalPlayerID() : std::string();
}

bool GcLocalUser::IsUnderage()
{
    GameServices* framework = LoadGameKit();
    return framework != nullptr && framework->IsLocalPlayerUnderage();
}

void GcLocalUser::Authenticate()
{
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        AnswerAuthenticate(false, 0, "GameCenter is not supported");
        return;
    }
    if (framework->IsLocalPlayerAuthenticated())
    {
        AnswerAuthenticate(false, 1, nullptr);
        return;
    }
    // A call of this handler need not be the outcome: when it brings a view, OnAuthenticate shows
    // it and leaves the answer to a later call.
    framework->SetAuthenticateHandler(
        [this](ViewController* viewController, const GameServicesError* error)
        {
            if (error != nullptr)
            {
                const std::string description = error->localizedDescription;
                OnAuthenticate(viewController, &description);
            }
            else
                OnAuthenticate(viewController, nullptr);
        });
}

void GcLocalUser::OnAuthenticate(ViewController* viewController, const std::string* error)
{
    if (viewController != nullptr)
    {
        // The game loses focus while the view is shown.
        if (ViewController* root = RootViewController())
            root->PresentViewController(viewController, true);
        m_PresentingSignIn = true;
        SetPlayerFocus(false, false);
        return;
    }
    // The exchange gives focus back once per shown view: the first call without a view reads true
    // and leaves false, and a further one changes nothing. A sign-in that showed no view does not
    // touch the focus.
    if (m_PresentingSignIn.exchange(false))
        SetPlayerFocus(true, false);
    GameServices* framework = LoadGameKit();
    if (framework != nullptr && framework->IsLocalPlayerAuthenticated())
    {
        framework->LoadLocalPlayerPhoto(
            [this](const GameServicesImage* photo, const GameServicesError* photoError)
            {
                // Stored before the answer is queued, so GetUserImage can already find the image
                // when the script's callback runs. A failed photo load does not turn the sign-in
                // into a failure.
                StoreImage(ImageFromPhoto(photo, photoError));
                AnswerAuthenticate(true, 1, nullptr);
            });
        return;
    }
    AnswerAuthenticate(true, 0, error != nullptr ? error->c_str() : nullptr);
}

void GcLocalUser::StoreImage(Texture2D* image)
{
    // An id of 0 stands for no image. The release store pairs with the acquire load in
    // GetUserImage.
    s_StoredImage.store(image != nullptr ? image->GetInstanceID() : 0, std::memory_order_release);
}

Texture2D* GcLocalUser::GetUserImage()
{
    if (IsAuthenticated())
    {
        // An id rather than a pointer: if the texture has been destroyed since, the lookup yields
        // no texture and the placeholder below takes over.
        const int32_t id = s_StoredImage.load(std::memory_order_acquire);
        if (Texture2D* stored = dynamic_cast<Texture2D*>(InstanceIDToObjectMap::find(id)))
            return stored;
    }
    Texture2D* placeholder = PlaceholderTexture();
    StoreImage(placeholder);
    return placeholder;
}
} // namespace GameCenter

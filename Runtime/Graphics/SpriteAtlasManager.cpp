/*
 * Binds sprites to atlases by tag, including atlases that are registered only after a sprite has
 * asked for one. FindAtlasForSprite looks among the registered atlases and, if none is alive,
 * records the sprite as waiting and its tag as pending. Update, run from the player loop, prunes
 * dead atlases and passes pending tags to the managed callback. InvokeAtlasRegistered then records
 * the atlas, binds the sprites waiting for its tag and notifies managed code. Objects are held by
 * instance id and resolved at each use, so a destroyed one shows up as null.
 */
#include "Runtime/Graphics/SpriteAtlasManager.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

const char* const kSpriteAtlasNotListenedMessage = "SpriteAtlasManager.atlasRequested wasn't listened to while {0} requested.";
const char* const kSpriteAtlasRequestFailedContext =
    "Sprite Atlas : Exception triggering SpriteAtlasManager.atlasRequested callback.";
const char* const kSpriteAtlasRegisteredFailedContext =
    "Sprite Atlas : Exception triggering SpriteAtlasManager.onAtlasRegistered callback.";

namespace
{
// Kept outside the manager, so the callbacks survive ResetSpriteAtlasManager.
SpriteAtlasManagedCalls s_Calls = {nullptr, nullptr};
SpriteAtlasManager* s_Manager = nullptr;

template <class T> T* Resolve(int32_t instanceID)
{
    Object* object = PPtr<Object>(instanceID).Dereference();
    // An id that now belongs to an object of another type gives null, just like a dead one.
    return object != nullptr && object->IsDerivedFrom(T::GetStaticType()) ? static_cast<T*>(object) : nullptr;
}

void SortUnique(std::vector<int32_t>& ids)
{
    // std::unique removes only adjacent duplicates, hence the sort: 40, 8, 40 becomes 8, 40.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

std::string Replace0(const char* format, const std::string& value)
{
    std::string s = format;
    // Replaces the first {0} only and leaves {1} for the caller to fill in.
    const size_t at = s.find("{0}");
    if (at != std::string::npos)
        s.replace(at, 3, value);
    return s;
}

void SpriteAtlasManagerStep()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}

void CreateManager(void*)
{
    // The check keeps a manager that GetSpriteAtlasManager may already have created on demand.
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW_ALIGNED(SpriteAtlasManager, kMemSpriteAtlas, 16)();
}

void DestroyManager(void*)
{
    if (s_Manager != nullptr)
        VZ_DELETE(s_Manager, kMemSpriteAtlas);
    s_Manager = nullptr;
}

StaticInitRegistration s_ManagerRegistration(&CreateManager, &DestroyManager);
} // namespace

SpriteAtlasManager* GetSpriteAtlasManagerPtr()
{
    return s_Manager;
}

SpriteAtlasManager& GetSpriteAtlasManager()
{
    if (s_Manager == nullptr)
        CreateManager(nullptr);
    return *s_Manager;
}

void ResetSpriteAtlasManager()
{
    // The old manager must go first: CreateManager does nothing while one exists, and the old
    // destructor would otherwise clear the step just installed by the new one.
    DestroyManager(nullptr);
    CreateManager(nullptr);
}

void InstallSpriteAtlasManagerStep()
{
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_SpriteAtlasManagerUpdate] = &SpriteAtlasManagerStep;
}

void RemoveSpriteAtlasManagerStep()
{
    PlayerLoopStepFunction& slot = GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_SpriteAtlasManagerUpdate];
    // Clears the slot only while it still holds this step, leaving any other function in place.
    if (slot == &SpriteAtlasManagerStep)
        slot = nullptr;
}

void SpriteAtlasManager::SetManagedCalls(const SpriteAtlasManagedCalls& calls)
{
    s_Calls = calls;
}

SpriteAtlasManager::SpriteAtlasManager() : m_RequestsPending(false), m_CleanupNeeded(false), m_LateBindingEnabled(true)
{
    InstallSpriteAtlasManagerStep();
}

SpriteAtlasManager::~SpriteAtlasManager()
{
    RemoveSpriteAtlasManagerStep();
}

const std::vector<int32_t>* SpriteAtlasManager::GetWaitingSprites(const std::string& tag) const
{
    auto found = m_WaitingSprites.find(tag);
    return found != m_WaitingSprites.end() ? &found->second : nullptr;
}

const std::vector<int32_t>* SpriteAtlasManager::GetRegisteredAtlases(const std::string& tag) const
{
    // The list may still name destroyed atlases, since they are removed only by a cleanup in
    // Update.
    auto found = m_RegisteredAtlases.find(tag);
    return found != m_RegisteredAtlases.end() ? &found->second : nullptr;
}

SpriteAtlas* SpriteAtlasManager::FindAtlasForSprite(int32_t spriteInstanceID)
{
    Sprite* sprite = Resolve<Sprite>(spriteInstanceID);
    if (sprite == nullptr)
        return nullptr;
    std::vector<int32_t> kept;
    for (const core::string& tag : sprite->GetAtlasTags())
    {
        auto found = m_RegisteredAtlases.find(std::string(tag.c_str(), tag.size()));
        if (found == m_RegisteredAtlases.end())
            continue;
        for (int32_t id : found->second)
        {
            // Dead ids are only flagged here; erasing them is left to the next Update.
            if (Resolve<SpriteAtlas>(id) != nullptr)
                kept.push_back(id);
            else
                m_CleanupNeeded = true;
        }
    }
    // Repeated tags can collect the same atlas twice. Removing duplicates keeps it from counting
    // as several matches, and sorting makes the default the lowest instance id: 12 and 8 give 8.
    SortUnique(kept);
    if (kept.empty())
    {
        QueueAtlasRequest(*sprite);
        return nullptr;
    }
    if (kept.size() > 1)
    {
        std::string tags;
        for (int32_t id : kept)
        {
            // Every id in kept resolved above, so the result is used without a null check. Each
            // tag is followed by a comma, so two atlases tagged ui and hud read "ui,hud,".
            const core::string& t = Resolve<SpriteAtlas>(id)->GetTag();
            tags.append(t.c_str(), t.size());
            tags += ",";
        }
        std::string message = Replace0("Sprite {0} matches more than one atlases ({1}). Default to first atlas.",
                                       sprite->GetName());
        const size_t at = message.find("{1}");
        if (at != std::string::npos)
            message.replace(at, 3, tags);
        WarningStringObject(message.c_str(), sprite->GetInstanceID());
    }
    return Resolve<SpriteAtlas>(kept.front());
}

void SpriteAtlasManager::QueueAtlasRequest(const Sprite& sprite)
{
    if (!m_LateBindingEnabled)
        return;
    for (const core::string& t : sprite.GetAtlasTags())
    {
        const std::string tag(t.c_str(), t.size());
        auto found = m_WaitingSprites.find(tag);
        // Only the first sprite waiting for a tag triggers a request. If sprites 5 and 9 both want
        // "ui", 5 creates the list and makes the tag pending, while 9 just joins the list.
        if (found == m_WaitingSprites.end())
        {
            m_WaitingSprites[tag].push_back(sprite.GetInstanceID());
            // The tag can still be pending without a waiting list, when an earlier request failed
            // and its atlas was registered afterwards.
            if (std::find(m_PendingRequests.begin(), m_PendingRequests.end(), tag) == m_PendingRequests.end())
                m_PendingRequests.push_back(tag);
            m_RequestsPending = true;
        }
        else
            found->second.push_back(sprite.GetInstanceID());
    }
}

void SpriteAtlasManager::Update()
{
    if (m_CleanupNeeded)
    {
        // Drops dead ids under every tag, then the tags left with no atlas; erase returns the next
        // iterator, so the loop advances only once either way.
        for (auto it = m_RegisteredAtlases.begin(); it != m_RegisteredAtlases.end();)
        {
            std::vector<int32_t>& ids = it->second;
            ids.erase(std::remove_if(ids.begin(), ids.end(),
                                     [](int32_t id) { return Resolve<SpriteAtlas>(id) == nullptr; }),
                      ids.end());
            it = ids.empty() ? m_RegisteredAtlases.erase(it) : std::next(it);
        }
        m_CleanupNeeded = false;
    }
    if (m_RequestsPending)
        RequestAtlas();
}

void SpriteAtlasManager::RequestAtlas()
{
    if (m_PendingRequests.empty())
        return;
    // std::string orders by unsigned bytes, a proper prefix first.
    std::stable_sort(m_PendingRequests.begin(), m_PendingRequests.end());
    m_PendingRequests.erase(std::unique(m_PendingRequests.begin(), m_PendingRequests.end()), m_PendingRequests.end());
    bool allHeard = true;
    for (const std::string& tag : m_PendingRequests)
    {
        bool raised = false;
        const bool heard = s_Calls.requestAtlas != nullptr &&
                           s_Calls.requestAtlas(tag.c_str(), kSpriteAtlasRequestFailedContext, raised);
        // Tested before heard because the call has already logged the exception, so the warning
        // about a missing listener must not follow.
        if (raised)
        {
            allHeard = false;
            break;
        }
        if (!heard)
        {
            WarningString(Replace0(kSpriteAtlasNotListenedMessage, tag).c_str());
            allHeard = false;
            break;
        }
    }
    // One failure keeps the whole list: if "b" fails among "a", "b" and "c", all three stay and
    // "c" is not asked this time.
    if (allHeard)
        m_PendingRequests.clear();
    // Cleared even after a failure, so the callback isn't retried on every Update; kept tags go
    // out again when a tag gains a new waiting list.
    m_RequestsPending = false;
}

void SpriteAtlasManager::InvokeAtlasRegistered(int32_t atlasInstanceID)
{
    SpriteAtlas* atlas = Resolve<SpriteAtlas>(atlasInstanceID);
    if (atlas == nullptr)
        return;
    const std::string tag(atlas->GetTag().c_str(), atlas->GetTag().size());
    std::vector<int32_t>& ids = m_RegisteredAtlases[tag];
    ids.push_back(atlasInstanceID);
    // Registering the same atlas twice under a tag leaves a single id.
    SortUnique(ids);
    auto waiting = m_WaitingSprites.find(tag);
    if (waiting != m_WaitingSprites.end())
    {
        // The ids are copied because erasing the entry destroys its vector. Erasing before binding
        // also means a sprite queued for this tag during SetAtlas starts a fresh list instead of
        // changing the one being walked.
        const std::vector<int32_t> sprites = waiting->second;
        m_WaitingSprites.erase(waiting);
        for (int32_t id : sprites)
            if (Sprite* sprite = Resolve<Sprite>(id))
                sprite->SetAtlas(atlas);
    }
    // Managed code hears of the atlas last, once it is registered and the waiting sprites are
    // bound.
    if (s_Calls.postRegisteredAtlas != nullptr)
        s_Calls.postRegisteredAtlas(*atlas, kSpriteAtlasRegisteredFailedContext);
}

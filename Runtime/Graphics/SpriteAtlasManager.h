#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Sprite;
class SpriteAtlas;

extern const char* const kSpriteAtlasNotListenedMessage;
extern const char* const kSpriteAtlasRequestFailedContext;
extern const char* const kSpriteAtlasRegisteredFailedContext;

// The managed side of the atlas manager: its two static methods. A managed exception is logged by the
// call itself, as a managed exception with the context text given, since only the scripting layer can
// render one.
struct SpriteAtlasManagedCalls
{
    // False when atlasRequested has no listener; raised tells an exception apart.
    bool (*requestAtlas)(const char* tag, const char* exceptionContext, bool& raised);
    void (*postRegisteredAtlas)(SpriteAtlas& atlas, const char* exceptionContext);
};

// Late binding of sprites to atlases registered from managed code, by atlas tag. Main thread only.
class SpriteAtlasManager
{
public:
    SpriteAtlasManager();
    virtual ~SpriteAtlasManager();

    SpriteAtlas* FindAtlasForSprite(int32_t spriteInstanceID);
    void QueueAtlasRequest(const Sprite& sprite);
    void InvokeAtlasRegistered(int32_t atlasInstanceID);
    // The "EarlyUpdate/SpriteAtlasManagerUpdate" step.
    void Update();
    void RequestAtlas();

    void SetLateBindingEnabled(bool enabled) { m_LateBindingEnabled = enabled; }
    bool IsLateBindingEnabled() const { return m_LateBindingEnabled; }
    bool AreRequestsPending() const { return m_RequestsPending; }
    const std::vector<std::string>& GetPendingRequests() const { return m_PendingRequests; }
    const std::vector<int32_t>* GetWaitingSprites(const std::string& tag) const;
    const std::vector<int32_t>* GetRegisteredAtlases(const std::string& tag) const;

    static void SetManagedCalls(const SpriteAtlasManagedCalls& calls);

private:
    std::map<std::string, std::vector<int32_t>> m_RegisteredAtlases;
    std::map<std::string, std::vector<int32_t>> m_WaitingSprites;
    std::vector<std::string> m_PendingRequests;
    bool m_RequestsPending;
    bool m_CleanupNeeded;
    bool m_LateBindingEnabled;
};

// The process-wide manager, created by the static initialiser list; null before and after.
SpriteAtlasManager* GetSpriteAtlasManagerPtr();
SpriteAtlasManager& GetSpriteAtlasManager();
// A fresh manager in place of the current one (a new player run, or a test).
void ResetSpriteAtlasManager();
// Installs and removes the player-loop step (the manager's constructor and destructor call them).
void InstallSpriteAtlasManagerStep();
void RemoveSpriteAtlasManagerStep();

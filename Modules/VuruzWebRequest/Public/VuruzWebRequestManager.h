#pragma once
#include <cstdint>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DynamicArray.h"

class VuruzWebRequest;

// The module's one manager: the live requests (aborted at shutdown) and per-frame items that the
// player-loop step updates until they answer finished.
class VuruzWebRequestManager
{
public:
    class PendingItem
    {
    public:
        virtual ~PendingItem() {}
        // True when finished; the item is then dropped from the list.
        virtual bool Update() = 0;
    };

    VuruzWebRequestManager();
    virtual ~VuruzWebRequestManager() {}
    // Empty here: a platform manager hooks start-up and each creation (first), shutdown and each
    // destruction (second).
    virtual void FirstHook() {}
    virtual void SecondHook() {}

    void Initialize();
    // Aborts every live request in progress.
    void Shutdown();
    bool IsInitialized() const { return m_Initialized != 0; }
    void Register(VuruzWebRequest* request);
    void Unregister(VuruzWebRequest* request);
    size_t GetLiveRequestCount();
    void AddPendingItem(PendingItem* item);
    void Update();

private:
    dynamic_array<PendingItem*> m_PendingItems;
    Mutex m_PendingLock;
    uint8_t m_Initialized = 0;
    dynamic_array<VuruzWebRequest*> m_LiveRequests;
    Mutex m_LiveLock;
};

VuruzWebRequestManager& GetVuruzWebRequestManager();
// The module's callbacks: initialise binds "EarlyUpdate/VuruzWebRequestUpdate", clean-up shuts down.
void InstallVuruzWebRequestModuleCallbacks();

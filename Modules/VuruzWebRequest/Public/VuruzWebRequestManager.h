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

    // Main-thread work of the requests (a step a paused chain waits for, a completion event), each
    // run by a main-thread job of its own. The manager keeps what is queued, so that work that will
    // never run does not keep its references: shutdown, and work queued after it, calls `drop` in
    // its place, which lets go of them.
    typedef void (*WorkFunction)(void* data);
    void ScheduleMainThreadWork(WorkFunction run, WorkFunction drop, void* data, const void* owner);
    // Takes the owner's queued work back, so that it runs neither it nor its drop; true when there
    // was some. Whoever gets it back (before the main thread runs it) continues in its place.
    bool TakeMainThreadWork(const void* owner);

private:
    struct MainThreadWork
    {
        uint64_t id;
        WorkFunction run;
        WorkFunction drop;
        void* data;
        const void* owner;
    };
    static void RunMainThreadWork(void* id);

    dynamic_array<PendingItem*> m_PendingItems;
    Mutex m_PendingLock;
    uint8_t m_Initialized = 0;
    dynamic_array<VuruzWebRequest*> m_LiveRequests;
    Mutex m_LiveLock;
    dynamic_array<MainThreadWork> m_MainThreadWork;
    uint64_t m_NextWorkId = 1;
    bool m_AcceptsWork = false;
    Mutex m_WorkLock;
};

VuruzWebRequestManager& GetVuruzWebRequestManager();
// The module's callbacks: initialise binds "EarlyUpdate/VuruzWebRequestUpdate", clean-up shuts down.
void InstallVuruzWebRequestModuleCallbacks();

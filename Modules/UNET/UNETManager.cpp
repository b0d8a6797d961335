#include "Modules/UNET/UNETManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
UNETManager* s_Manager = nullptr;
// Set while the layer runs; cleared by the tear-down before and after the manager goes.
std::atomic<uint32_t> s_LayerFlags{0};

void ShutdownAtCleanup(void*)
{
    ShutdownUNET();
}

void StartUp(void*)
{
    s_LayerFlags.store(0);
}

StaticInitRegistration s_Registration(&StartUp, &ShutdownAtCleanup);
} // namespace

void LinkUNETModule() {}

UNETManager* GetUNETManager()
{
    return s_Manager;
}

void SetUNETManager(UNETManager* manager)
{
    s_Manager = manager;
}

uint32_t GetNetworkTimeMs()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(GetTimeSinceStartup() * 1000.0));
}

void UNETManager::OnPlayerPaused(bool paused)
{
    if (paused && s_Manager != nullptr && s_Manager->active)
        LogString("Network layer will still work after application suspends");
}

void UNETManager::Destroy()
{
    if (mode != kModeWithoutWorker && worker != nullptr)
    {
        worker->stop.store(true);
        if (worker->thread != nullptr)
            worker->thread->SignalQuit();
        if (statistics != nullptr)
            *statistics = UNETStatistics{{0, 0, 0, 0, 0}, 0, GetNetworkTimeMs()};
        // The woken worker must see the stop flag.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (worker->dispatch != nullptr)
            worker->dispatch->Signal();
        if (worker->thread != nullptr)
            worker->thread->WaitForExit(false);
    }
    for (UNETHostSlot& slot : hosts)
        if (slot.kind == 1 && slot.host != nullptr)
            while (slot.host->queue.Pop() != nullptr)
            {
            }
    VZ_DELETE(statistics, kMemUnet);
    statistics = nullptr;
    if (worker != nullptr)
    {
        VZ_DELETE(worker->dispatch, kMemUnet);
        VZ_DELETE(worker->thread, kMemUnet);
        VZ_DELETE(worker, kMemUnet);
        worker = nullptr;
    }
    const uint32_t now = GetNetworkTimeMs();
    for (UNETHostSlot& slot : hosts)
    {
        if (slot.kind != 1 || slot.host == nullptr)
            continue;
        for (UNETConnection* connection : slot.host->connections)
            if (connection != nullptr && connection->state != kUNETConnectionStateIdle)
                ResetUNETConnection(*connection, acknowledgeSize, now);
        while (slot.host->queue.Pop() != nullptr)
        {
        }
        VZ_DELETE(slot.host, kMemUnet);
        slot = UNETHostSlot{0, nullptr};
    }
    hosts.clear();
}

void ShutdownUNET()
{
    if (s_Manager == nullptr)
        return;
    s_LayerFlags.store(0);
    GetGlobalCallbacks().playerPauseChanged.Unregister(&UNETManager::OnPlayerPaused);
    s_Manager->Destroy();
    VZ_DELETE(s_Manager, kMemUnet);
    s_Manager = nullptr;
    s_LayerFlags.store(0);
}

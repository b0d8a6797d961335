#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Modules/UNET/UNETConnection.h"
#include "Modules/UNET/UNETMessageQueue.h"

class Thread;
class Semaphore;

// The low-level networking layer's remnant: nothing in the player starts it, so the manager stays
// null, but its tear-down keeps the order the live layer needs.
struct UNETHost
{
    UNETMessageQueue queue;
    std::vector<UNETConnection*> connections;
};

struct UNETHostSlot
{
    uint32_t kind; // 1: a live host
    UNETHost* host;
};

struct UNETWorker
{
    std::atomic<bool> stop;
    Thread* thread;
    Semaphore* dispatch;
};

struct UNETStatistics
{
    uint32_t counters[5];
    uint8_t flag;
    uint32_t time;
};

class UNETManager
{
public:
    enum : uint32_t
    {
        kModeWithoutWorker = 2,
    };

    uint8_t active = 0;
    uint32_t mode = kModeWithoutWorker;
    uint8_t acknowledgeSize = 0;
    UNETWorker* worker = nullptr;
    UNETStatistics* statistics = nullptr;
    std::vector<UNETHostSlot> hosts;

    // The player's pause notice.
    static void OnPlayerPaused(bool paused);

    // Stops the worker, drains the hosts' queues and resets their live connections.
    void Destroy();
};

// Null unless the layer is started; never started in this system.
UNETManager* GetUNETManager();
void SetUNETManager(UNETManager* manager);

// Names this unit so that a static link keeps its registration of the tear-down.
void LinkUNETModule();

// Registered as a static clean-up at start-up.
void ShutdownUNET();

// The network clock: the start-up clock's seconds in milliseconds, wrapping after about 49.7 days.
uint32_t GetNetworkTimeMs();

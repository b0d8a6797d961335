#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include <atomic>
#include <mutex>
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/DateTime.h"

namespace
{
// Both first readings are stored before the flag is raised and are read only after it is seen, so
// every stamp after the first takes no lock. The lock only keeps two first calls from both reading.
struct FirstReadings
{
    std::atomic<double> startupSeconds{0.0};
    std::atomic<uint64_t> wallMs{0};
    std::atomic<bool> taken{false};
};

std::mutex s_Lock;
FirstReadings s_First;
} // namespace

namespace AnalyticsClock
{
uint64_t EpochMs()
{
    return EpochMsAt(GetTimeSinceStartup());
}

uint64_t EpochMsAt(double now)
{
    if (!s_First.taken.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> hold(s_Lock);
        if (!s_First.taken.load(std::memory_order_relaxed))
        {
            s_First.startupSeconds.store(now, std::memory_order_relaxed);
            s_First.wallMs.store(static_cast<uint64_t>((GetDateTimeUtcTicks() - kUnixEpochTicks) / 10000),
                                 std::memory_order_relaxed);
            s_First.taken.store(true, std::memory_order_release);
        }
    }
    const double elapsed = (now - s_First.startupSeconds.load(std::memory_order_relaxed)) * 1000.0;
    return s_First.wallMs.load(std::memory_order_relaxed) + static_cast<uint64_t>(elapsed > 0.0 ? elapsed : 0.0);
}

double NowSeconds()
{
    return GetTimeSinceStartup();
}

double NowMs()
{
    return GetTimeSinceStartup() * 1000.0;
}

uint32_t SecondsSinceStartup()
{
    return static_cast<uint32_t>(GetTimeSinceStartup());
}

void Restart()
{
    std::lock_guard<std::mutex> hold(s_Lock);
    s_First.taken.store(false, std::memory_order_release);
}
} // namespace AnalyticsClock

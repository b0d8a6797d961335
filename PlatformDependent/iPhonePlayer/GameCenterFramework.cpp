/*
 * Keeps one process-wide framework pointer behind a mutex and remembers a failed opening as well
 * as a successful one, until UnloadGameKit clears both the pointer and the attempt flag.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include <mutex>
#include "Platform/GameServices/GameServices.h"

namespace GameCenter
{
namespace
{
std::mutex s_LoadMutex;
bool s_Tried = false;
GameServices* s_Framework = nullptr;
} // namespace

GameServices* LoadGameKit()
{
    std::lock_guard<std::mutex> lock(s_LoadMutex);
    if (!s_Tried)
    {
        s_Tried = true;
        s_Framework = OpenGameServicesFramework();
    }
    return s_Framework;
}

void UnloadGameKit()
{
    std::lock_guard<std::mutex> lock(s_LoadMutex);
    s_Tried = false;
    s_Framework = nullptr;
}
} // namespace GameCenter

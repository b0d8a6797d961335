#include "Modules/UNET/UNETConnectionToken.h"
#include <cstring>
#include <mutex>
#include "Runtime/Math/GUIDGenerator.h"

namespace
{
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

UNETConnectionTokenState& State()
{
    // Seeded under the static's own guard, once per process.
    static UNETConnectionTokenState state = [] {
        uint8_t bytes[16];
        GenerateGUID(bytes);
        UNETConnectionTokenState seeded;
        std::memcpy(&seeded, bytes, sizeof(seeded));
        return seeded;
    }();
    return state;
}
} // namespace

uint32_t StepConnectionToken(UNETConnectionTokenState& state)
{
    const uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

uint32_t NextConnectionToken()
{
    UNETConnectionTokenState& state = State();
    std::lock_guard<std::mutex> lock(Lock());
    return StepConnectionToken(state);
}

UNETConnectionTokenState GetConnectionTokenState()
{
    UNETConnectionTokenState& state = State();
    std::lock_guard<std::mutex> lock(Lock());
    return state;
}

#include "Runtime/Misc/PlayerStartupServices.h"

namespace
{
// Zero-initialised: every subsystem missing until it fills its entries.
PlayerStartupServices s_Services;
} // namespace

PlayerStartupServices& GetPlayerStartupServices()
{
    return s_Services;
}

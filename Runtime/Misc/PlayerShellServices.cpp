#include "Runtime/Misc/PlayerShellServices.h"

namespace
{
// Zero-initialised: no shell until one fills its entries.
PlayerShellServices s_Services;
} // namespace

PlayerShellServices& GetPlayerShellServices()
{
    return s_Services;
}

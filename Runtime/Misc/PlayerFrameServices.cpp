/*
 * Holds the one zero-initialised service table, so unset entries read as null.
 */
#include "Runtime/Misc/PlayerFrameServices.h"

namespace
{
PlayerFrameServices s_Services = {};
}

PlayerFrameServices& GetPlayerFrameServices()
{
    return s_Services;
}

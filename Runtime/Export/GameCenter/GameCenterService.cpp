/*
 * Keeps the single registered service pointer, without owning it, for the bindings to fetch.
 */
#include "Runtime/Export/GameCenter/GameCenterService.h"

namespace
{
GameCenterService* s_Service = nullptr;
}

GameCenterService* GetGameCenterService()
{
    return s_Service;
}

void SetGameCenterService(GameCenterService* service)
{
    s_Service = service;
}

#include "Game/LevelFlowServices.h"

LevelFlowServices& GetLevelFlowServices()
{
    static LevelFlowServices s_Services = {};
    return s_Services;
}

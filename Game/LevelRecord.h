#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// LevelRecord: what the player has of one level; copied in and out of the store's list.
struct LevelRecord
{
    int32_t levelId;
    bool unlocked;
    bool cleared;
};
VO2ROD_DECLARE_CLASS(LevelRecord);
VO2ROD_MANAGED_TYPE(LevelRecord, "LevelRecord", LevelRecord);

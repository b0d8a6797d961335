#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

struct GameServicesAchievementDescription;

namespace GameCenter
{
// The managed GcAchievementDescriptionData, field for field.
struct GcAchievementDescriptionData
{
    ScriptingStringPtr identifier;
    ScriptingStringPtr title;
    // Always null: images follow through "SetAchievementDescriptionImage".
    ScriptingObjectPtr image;
    ScriptingStringPtr achievedDescription;
    ScriptingStringPtr unachievedDescription;
    int32_t hidden;
    int32_t points;
};

class GcAchievementDescription
{
public:
    // "ClearAchievementDescriptions" and "SetAchievementDescription" at once, each image as it
    // arrives, then "TriggerAchievementDescriptionCallback" queued after the last image load.
    static void LoadAchievementDescriptions(ScriptingObjectPtr callback);
    static void ShowAchievementsUI();
    static GcAchievementDescriptionData ToData(const GameServicesAchievementDescription& description);
};
} // namespace GameCenter

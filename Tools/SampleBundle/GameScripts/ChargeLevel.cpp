/*
 * Logs the two moments of the level's charge and leaves the delayed clear to the base controller;
 * the class block at the end ties both functions to their script names.
 */
#include "Tools/SampleBundle/GameScripts/ChargeLevel.h"
#include "Game/Log.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// In seconds. The second message of Finish spells the number out, so both must change together.
constexpr float kClearDelay = 2.0f;
} // namespace

void ChargeLevel_DestroyDoomed(GameSample_ChargeLevel*)
{
    LogInfoLine("ChargeLevel: hold");
}

void ChargeLevel_Finish(GameSample_ChargeLevel* self)
{
    LogInfoLine("ChargeLevel: charge complete");
    LogInfoLine("ChargeLevel: clear after 2");
    LevelSceneController_ClearLevelAfter(&self->base, kClearDelay);
}

VO2ROD_CLASS_BEGIN(GameSample_ChargeLevel, VUZ_GAME_SAMPLE_IMAGE, "GameSample", "ChargeLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    VO2ROD_METHOD("DestroyDoomed", ChargeLevel_DestroyDoomed, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Finish", ChargeLevel_Finish, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

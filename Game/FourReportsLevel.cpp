/*
 * Counts reports from the scene and clears the level two seconds after the fourth, or two seconds
 * after ClearBusy if the level was busy at that moment. Report and ClearBusy share the busy and
 * pending flags: whichever comes last starts the clear.
 */
#include "Game/FourReportsLevel.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

namespace
{
const int32_t kReportsToWin = 4;
const float kClearDelay = 2.0f;

void FourReportsLevel_ctor(Game_FourReportsLevel* self)
{
    // Report writes into this array, so it has to exist before the first report arrives.
    self->reported = scripting_array_new(VO2ROD_CLASS(System_Boolean), sizeof(bool), kReportsToWin);
}
} // namespace

void FourReportsLevel_SetBusy(Game_FourReportsLevel* self)
{
    self->busy = true;
}

void FourReportsLevel_Report(Game_FourReportsLevel* self)
{
    // The count before the increment is the index: reports 0 to 3 fill the four flags, and the
    // fourth call leaves reports at 4.
    ArrayItem<bool>(self->reported, self->reports) = true;
    ++self->reports;
    if (self->reports < kReportsToWin)
        return;
    if (self->busy)
        self->pending = true;
    else
        LevelSceneController_ClearLevelAfter(&self->base, kClearDelay);
    // Shown even when the clear itself is held back by busy.
    SetActive(self->winObject, true);
}

void FourReportsLevel_ClearBusy(Game_FourReportsLevel* self)
{
    self->busy = false;
    if (self->pending)
        LevelSceneController_ClearLevelAfter(&self->base, kClearDelay);
}

VO2ROD_CLASS_BEGIN(Game_FourReportsLevel, VUZ_GAME_IMAGE, "", "FourReportsLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(reported, "System.Boolean[]", kFieldAttrPrivate);
    VO2ROD_FIELD(reports, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(busy, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(pending, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", FourReportsLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetBusy", FourReportsLevel_SetBusy, "System.Void", "", op);
    VO2ROD_METHOD("Report", FourReportsLevel_Report, "System.Void", "", op);
    VO2ROD_METHOD("ClearBusy", FourReportsLevel_ClearBusy, "System.Void", "", op);
VO2ROD_CLASS_END()

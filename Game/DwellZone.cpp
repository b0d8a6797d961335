/*
 * A visitor has to stay in the trigger for dwellTime before it counts. Entering stores its name
 * and starts the count, Update adds up the time, and leaving resets it. Settle turns the name into
 * a shown object and a done flag, and once both flags are set the level is told and the loop sound
 * fades. While quiet is set that last check is held back, and Unmute makes up for it.
 */
#include "Game/DwellZone.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"

// Here the first visitor is the one tied to objectB and bDone, and the second to objectA and
// aDone; Settle relies on that pairing.
const char* const kDwellFirstVisitor = "VisitorB";
const char* const kDwellSecondVisitor = "VisitorA";

namespace
{
const char* const kSettleSound = "dwell_settle";
const char* const kLoopSound = "dwell_loop";
const float kLoopFadeOut = 2.0f;

// An ordinal comparison, so case counts and no culture rules apply. A null name matches nothing.
bool Is(ScriptingString* name, const char* expected)
{
    return name != nullptr && String_CompareOrdinal(name, scripting_string_new(expected)) == 0;
}
} // namespace

void DwellZone_OnTriggerEnter2D(Game_DwellZone* self, VuruzEngine_Collider2D* other)
{
    Need(other);
    // Keeps the name alone, so Settle doesn't depend on the collider still existing.
    self->visitor = EngineObject_get_name(&other->base.base.base);
    self->counting = true;
}

void DwellZone_OnTriggerExit2D(Game_DwellZone* self, VuruzEngine_Collider2D*)
{
    self->counting = false;
    // The stay must be unbroken: with a dwellTime of 1, stays of 0.8 and 0.5 seconds don't add up
    // to a settle.
    self->timer = 0.0f;
}

void DwellZone_Update(Game_DwellZone* self)
{
    if (!self->counting)
        return;
    // Counts seconds, not frames. With a dwellTime of 1 and frames of 0.4, the timer reads 0.4,
    // 0.8 and 1.2, so the third frame settles.
    self->timer += Time_get_deltaTime();
    if (self->timer >= self->dwellTime)
        DwellZone_Settle(self);
}

void DwellZone_Settle(Game_DwellZone* self)
{
    // Without this, Update would go on to settle the same visitor again and again while it stays
    // inside.
    self->counting = false;
    self->timer = 0.0f;
    if (Is(self->visitor, kDwellFirstVisitor))
    {
        SetActive(self->objectB, true);
        self->bDone = true;
    }
    else if (Is(self->visitor, kDwellSecondVisitor))
    {
        SetActive(self->objectA, true);
        self->aDone = true;
    }
    PlayPieceSound(kSettleSound);
    if (!self->quiet)
        DwellZone_CheckBoth(self);
}

void DwellZone_CheckBoth(Game_DwellZone* self)
{
    // The visitors may settle in either order; the later one passes this test.
    if (!self->aDone || !self->bDone)
        return;
    LevelMainScript_Call(self->level, "ZoneDone");
    AudioController_Stop(kLoopSound, kLoopFadeOut);
}

void DwellZone_StartLoop(Game_DwellZone*)
{
    // Must name the same sound that CheckBoth stops.
    PlayPieceSound(kLoopSound);
}

void DwellZone_Mute(Game_DwellZone* self)
{
    // Holds back only the report: counting, showing the objects and the settle sound carry on.
    self->quiet = true;
}

void DwellZone_Unmute(Game_DwellZone* self)
{
    self->quiet = false;
    // Both visitors may have settled while quiet was set, and without this check that would go
    // unreported until another stay settled.
    DwellZone_CheckBoth(self);
}

VO2ROD_CLASS_BEGIN(Game_DwellZone, VUZ_GAME_IMAGE, "", "DwellZone", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(objectA, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(objectB, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(dwellTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(timer, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(counting, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(bDone, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(aDone, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(visitor, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(quiet, "System.Boolean", kFieldAttrPrivate);
    const char* collider = "VuruzEngine.Collider2D";
    VO2ROD_METHOD("OnTriggerEnter2D", DwellZone_OnTriggerEnter2D, "System.Void", collider, kMethodAttrPrivate);
    VO2ROD_METHOD("OnTriggerExit2D", DwellZone_OnTriggerExit2D, "System.Void", collider, kMethodAttrPrivate);
    VO2ROD_METHOD("Update", DwellZone_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Settle", DwellZone_Settle, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("CheckBoth", DwellZone_CheckBoth, "System.Void", "", kMethodAttrPrivate);
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD("StartLoop", DwellZone_StartLoop, "System.Void", "", wired);
    VO2ROD_METHOD("Mute", DwellZone_Mute, "System.Void", "", wired);
    VO2ROD_METHOD("Unmute", DwellZone_Unmute, "System.Void", "", wired);
VO2ROD_CLASS_END()

#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

// DwellZone: a trigger zone in which each of two expected visitors must rest for dwellTime. Leaving
// starts the clock over; the level hears of it once both are done, unless muted, and again on every
// later settle or unmute.
struct Game_DwellZone
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_GameObject* objectA;
    VuruzEngine_GameObject* objectB;
    float dwellTime;
    float timer;
    bool counting;
    bool bDone;
    bool aDone;
    ScriptingString* visitor;
    bool quiet;
};
VO2ROD_DECLARE_CLASS(Game_DwellZone);

// The names of the two expected visitors.
extern const char* const kDwellFirstVisitor;
extern const char* const kDwellSecondVisitor;

void DwellZone_OnTriggerEnter2D(Game_DwellZone* self, VuruzEngine_Collider2D* other);
void DwellZone_OnTriggerExit2D(Game_DwellZone* self, VuruzEngine_Collider2D* other);
void DwellZone_Update(Game_DwellZone* self);
void DwellZone_Settle(Game_DwellZone* self);
void DwellZone_CheckBoth(Game_DwellZone* self);
void DwellZone_StartLoop(Game_DwellZone* self);
void DwellZone_Mute(Game_DwellZone* self);
void DwellZone_Unmute(Game_DwellZone* self);

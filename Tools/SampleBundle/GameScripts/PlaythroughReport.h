#pragma once
#include <cstdint>
#include "Tools/SampleBundle/GameScripts/ChargeLevel.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// GameSample.PlaythroughReport: what the playthrough tests read from the player's output, one line
// each. In a level scene, at the frame the level's record turns cleared:
//   "PlaythroughReport: level N cleared C next-unlocked U clear-screen S frame F clear-text 'T'"
// (N the scene's level, C and U 0 or 1 from the progress store, S 1 when the clear screen's animator
// is in its shown state, F the engine's frame count, T the clear panel's text). In the level card scene, once the card is set:
//   "PlaythroughReport: card level N frame F title 'T' subtitle 'S' level 'L'" (the card's three labels)
// In the intro: "PlaythroughReport: intro page P frame F" whenever the shown page changes, "... intro
// revealed R frame F" (R the wipe's percent) when the wipe's step is done, and "... intro finished frame F"
// when the fifth page asks for the next. In the chapter menu, once the ending pop-up is there:
//   "PlaythroughReport: ending frame F"
// In level 43, whenever its controller's stage changes: "PlaythroughReport: stage S frame F".
// In a level scene its Awake seeds the scripts' generator with the solutions' seed, so that the level
// draws the same in a run through the whole game as in a boot straight into it.
// It is added to a copy of the content by the tests only; no shipped scene holds it.
struct GameSample_PlaythroughReport
{
    VuruzEngine_MonoBehaviour base;
    bool started;
    bool clearedAtStart;
    int32_t framesSinceCleared;
    bool reported;
    int32_t introPage;
    bool revealReported;
    int32_t stage;
};
VO2ROD_DECLARE_CLASS(GameSample_PlaythroughReport);

void PlaythroughReport_Awake(GameSample_PlaythroughReport* self);
void PlaythroughReport_LateUpdate(GameSample_PlaythroughReport* self);

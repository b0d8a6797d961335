#pragma once
#include <cstddef>
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// The steps the level puzzle scripts share: bringing a piece to the front, the slot-fit test, the
// guarded view switch, random picks without repeat, delayed actions that outlive a stop-all, and the
// literal rows read as the engine's texts.

// Sorting order from a counter that starts over after 32767, and a depth that moves every pressed
// piece a little nearer than the one before.
void BringToFront(int32_t* counter, float* depth, VuruzEngine_SpriteRenderer* renderer,
                  VuruzEngine_Transform* transform);

// The index, among count rows of the table from firstRow on, whose text is the object's name; -1
// when none is.
int32_t NamedIndex(void* object, const LevelLiteralTable& table, size_t firstRow, size_t count);
bool NameIs(void* object, const LevelLiteralTable& table, size_t row);
// The distance in the xy plane; z (the bring-to-front depth) is left out.
float PlanarDistance(VuruzEngine_Transform* a, VuruzEngine_Transform* b);
float Distance(VuruzEngine_Transform* a, VuruzEngine_Transform* b);

// Up (+1) or down (-1) while no transition runs: sets the guard and restarts the transition, whose
// end applies the view. False, changing nothing, while the guard is set.
bool StepView(int32_t* view, bool* guard, int32_t delta, Tweens_TweenAnimation* transition);

// [0, count) in order.
ManagedList<int32_t>* IndexList(int32_t count);
// Takes one of the remaining indices at random (the engine's integer range, upper bound exclusive).
int32_t DrawWithoutRepeat(ManagedList<int32_t>* remaining);

// Runs the script's parameterless method once after the seconds, on the bootstrap's routines, so a
// stop-all on the script leaves it running.
void RunDelayed(ScriptingObject* script, const char* method, float seconds);
// Adds the script's method (Transform argument) to the drop event of the object's drag component.
void ListenToDropOn(VuruzEngine_GameObject* dragged, ScriptingObject* script, const char* method);

ScriptingString* LiteralString(const LevelLiteralTable& table, size_t row);
// Sounds of the level's sound toolkit by the row's audio id: full volume, or (volume, delay, offset).
void PlayLevelSound(const LevelLiteralTable& table, size_t row);
void PlayLevelSound(const LevelLiteralTable& table, size_t row, float volume, float delay, float offset);
void SetLevelTrigger(void* animator, const LevelLiteralTable& table, size_t row);
// Every scene tween whose id is the row's text.
void PlayTweensById(const LevelLiteralTable& table, size_t row);
void PlayTweensForwardById(const LevelLiteralTable& table, size_t row);
void PlayTweensBackwardsById(const LevelLiteralTable& table, size_t row);
void PauseTweensById(const LevelLiteralTable& table, size_t row);
void RewindTweensById(const LevelLiteralTable& table, size_t row);

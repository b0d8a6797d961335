#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SequenceItem: one item of a group that must be reached in order, by a tap or by the held pointer
// coming over it. The level decides whether it was the next one and marks the item; a failed
// sequence unmarks its whole group.
struct Game_SequenceItem
{
    VuruzEngine_MonoBehaviour base;
    int32_t number;
    int32_t group;
    VuruzEngine_Behaviour* collider; // own, at start
    VuruzEngine_GameObject* mark;    // the first child, at start
};
VO2ROD_DECLARE_CLASS(Game_SequenceItem);

// The level's reset notifications of the two groups.
extern const char* const kGroupOneResetField;
extern const char* const kGroupTwoResetField;

void SequenceItem_Start(Game_SequenceItem* self);
void SequenceItem_Tap(Game_SequenceItem* self);
void SequenceItem_SetMarked(Game_SequenceItem* self, bool marked);
void SequenceItem_Unmark(Game_SequenceItem* self);
void SequenceItem_OnEnable(Game_SequenceItem* self);
void SequenceItem_OnDisable(Game_SequenceItem* self);

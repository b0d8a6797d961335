#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_UI_Selectable;

// ChapterButton: opens its chapter's level selection. Once armed, it becomes pressable in the first
// frame in which that many chapters are unlocked, and keeps checking while armed.
struct Game_ChapterButton
{
    VuruzEngine_MonoBehaviour base;
    int32_t chapter;
    VuruzEngine_UI_Selectable* button;
    bool checkUnlock;
};
VO2ROD_DECLARE_CLASS(Game_ChapterButton);

void ChapterButton_ArmUnlockCheck(Game_ChapterButton* self);
void ChapterButton_Update(Game_ChapterButton* self);
void ChapterButton_MakeInteractable(Game_ChapterButton* self);
void ChapterButton_Press(Game_ChapterButton* self);

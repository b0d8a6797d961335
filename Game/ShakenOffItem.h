#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

// ShakenOffItem: a fruit on a shaken tree; shaken off, it flies up and to the right, falls and is gone
// five seconds later.
struct Game_ShakenOffItem
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Rigidbody2D* body;
};
VO2ROD_DECLARE_CLASS(Game_ShakenOffItem);
VO2ROD_MANAGED_TYPE(Game_ShakenOffItem*, "ShakenOffItem", Game_ShakenOffItem);

constexpr float kShakenOffLifetime = 5.0f;

void ShakenOffItem_Start(Game_ShakenOffItem* self);
void ShakenOffItem_ShakeOff(Game_ShakenOffItem* self);

#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// DebugObjectToggle: a developer aid. After each scene load, while the two-finger developer flag is
// on, a second finger touching down flips the developer object. It leaves the scene listener when
// destroyed, so a destroyed toggle is never called.
struct Game_DebugObjectToggle
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_GameObject* target;
    System_MulticastDelegate* listener; // the subscription, kept to remove the same one
};
VO2ROD_DECLARE_CLASS(Game_DebugObjectToggle);

// The developer object's name.
extern const char* const kDebugObjectName;

void DebugObjectToggle_Start(Game_DebugObjectToggle* self);
void DebugObjectToggle_OnDestroy(Game_DebugObjectToggle* self);
void DebugObjectToggle_OnListenerEvent(Game_DebugObjectToggle* self);

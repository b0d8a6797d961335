#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// The working zone of the tools that are dragged down and then worked by finger motion: below the
// line the work runs every frame and the tool's sound starts once on entering; above it the sound
// stops with a short fade. soundOn is the script's own flag.
void WorkZone_Update(VuruzEngine_Transform* tool, float activeBelowY, bool* soundOn, const char* audioId,
                     void (*work)(void* script), void* script);
// The way back when the finger lets go: a move to home and a turn to the rest angles, both over the time.
void WorkZone_TweenHome(VuruzEngine_Transform* tool, VuruzEngine_Vector3 home, VuruzEngine_Vector3 restEuler,
                        float seconds);
// z Euler angle += turn, x and y kept.
void WorkZone_TurnZ(VuruzEngine_Transform* tool, float turn);

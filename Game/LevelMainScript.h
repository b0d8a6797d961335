#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// A piece script's road to its level's main script. Every level's main script is a
// LevelSceneController of its own class, made with the level; the pieces only know the operations
// they report to, so they call them by name, as the scene's wired events do. A missing main script
// raises the null reference the call would; an operation the class lacks raises
// MissingMethodException; what the operation raises goes on to the piece's caller.

// The scene's main script: the first LevelSceneController found; null when there is none.
Game_LevelSceneController* LevelMainScript_Find();
// Runs the named operation with the argument pointers (count of them); the result is the boxed
// return value, null for void. The name is a constant of the caller: look-ups are kept by its address.
ScriptingObject* LevelMainScript_Call(Game_LevelSceneController* main, const char* operation, void** arguments = nullptr,
                                      int32_t count = 0);
// The address of a field of the main script's own class, by name; MissingFieldException without it.
void* LevelMainScript_Field(Game_LevelSceneController* main, const char* field);

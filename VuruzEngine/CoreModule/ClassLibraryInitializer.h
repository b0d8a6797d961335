#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.ClassLibraryInitializer: what the engine's start-up calls once the core module is open,
// to fit the class library to the player.
struct VuruzEngine_ClassLibraryInitializer
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ClassLibraryInitializer);

// Console text goes into the engine log from here on.
void ClassLibraryInitializer_Init();

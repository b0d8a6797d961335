#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ConsoleOpener: a button that opens the log console's second window.
struct ConsoleOpener
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(ConsoleOpener);

void ConsoleOpener_Open(ConsoleOpener* self);

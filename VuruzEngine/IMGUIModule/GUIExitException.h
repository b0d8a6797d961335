#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GUIExitException: thrown from OnGUI code to end the pass quietly.
VO2ROD_EXCEPTION_STRUCT(VuruzEngine_GUIExitException, System_Exception);

[[noreturn]] void GUIUtility_ExitGUI();

#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.GUIElement: the abstract base of the legacy screen elements that a GUI layer hit-tests.
// Everything is native; the class exists so that a hit comes back as what it is.
struct VuruzEngine_GUIElement
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIElement);

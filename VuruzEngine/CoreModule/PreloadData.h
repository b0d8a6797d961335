#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.PreloadData: the managed face of the list of objects a scene or bundle loads first.
struct VuruzEngine_PreloadData
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PreloadData);

// The engine looks this up so that a stripping step keeps the class; it does nothing.
void PreloadData_PreloadDataDontStripMe();

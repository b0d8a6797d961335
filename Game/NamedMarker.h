#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// NamedMarker: a text on an object for other scripts to read.
struct Game_NamedMarker
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* label;
};
VO2ROD_DECLARE_CLASS(Game_NamedMarker);

extern const char* const kNamedMarkerDefault;

void NamedMarker_ctor(Game_NamedMarker* self);

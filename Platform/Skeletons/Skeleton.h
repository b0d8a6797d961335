#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Color.h"

// Skeletons.Skeleton: the state a skeleton component draws with: its skin, out of the skin names of
// its data, and its tint colour (opaque white at first). The skin "default" always exists.
struct Skeletons_Skeleton
{
    ScriptingObject header;
    ScriptingArray* skinNames; // System.String[], the data's skins
    ScriptingString* skin;     // null: the default skin
    float r;
    float g;
    float b;
    float a;
};
VO2ROD_DECLARE_CLASS(Skeletons_Skeleton);
VO2ROD_MANAGED_TYPE(Skeletons_Skeleton*, "Skeletons.Skeleton", Skeletons_Skeleton);

Skeletons_Skeleton* Skeleton_New(ScriptingArray* skinNames);
bool Skeleton_HasSkin(Skeletons_Skeleton* self, ScriptingString* skinName);
// A name the data does not hold raises ArgumentException "Skin not found: <name>".
void Skeleton_SetSkin(Skeletons_Skeleton* self, ScriptingString* skinName);
ScriptingString* Skeleton_get_Skin(Skeletons_Skeleton* self);
void Skeleton_SetColor(Skeletons_Skeleton* self, VuruzEngine_Color color);
VuruzEngine_Color Skeleton_GetColor(Skeletons_Skeleton* self);

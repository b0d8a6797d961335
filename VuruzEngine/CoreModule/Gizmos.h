/*
 * Declares the static drawing calls, which take vectors and colour by value, and the managed class
 * they are registered on; no function takes an instance.
 */
#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Gizmos: debug shapes, which the player does not draw.
struct VuruzEngine_Gizmos
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Gizmos);

void Gizmos_DrawLine(VuruzEngine_Vector3 from, VuruzEngine_Vector3 to);
void Gizmos_DrawWireSphere(VuruzEngine_Vector3 center, float radius);
void Gizmos_DrawSphere(VuruzEngine_Vector3 center, float radius);
void Gizmos_set_color(VuruzEngine_Color value);

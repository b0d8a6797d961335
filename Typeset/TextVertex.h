#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// Typeset.TYP_Vertex: one corner of a character's quad as it goes into the mesh buffers.
struct Typeset_TYP_Vertex
{
    VuruzEngine_Vector3 position;
    VuruzEngine_Vector2 uv;
    VuruzEngine_Vector2 uv2;
    VuruzEngine_Vector2 uv4; // never written by the layout
    VuruzEngine_Color32 color;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Vertex);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Vertex, "Typeset.TYP_Vertex", Typeset_TYP_Vertex);

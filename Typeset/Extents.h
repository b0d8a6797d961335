#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// Typeset.Extents: the lower-left and upper-right corners of a box in the text's local space.
struct Typeset_Extents
{
    VuruzEngine_Vector2 min;
    VuruzEngine_Vector2 max;
};
VO2ROD_DECLARE_CLASS(Typeset_Extents);
VO2ROD_MANAGED_TYPE(Typeset_Extents, "Typeset.Extents", Typeset_Extents);

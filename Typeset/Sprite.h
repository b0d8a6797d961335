#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/TextElement.h"

// Typeset.TYP_Sprite: one picture cut from a sprite sheet, found by its name hash or its code.
struct Typeset_TYP_Sprite
{
    Typeset_TYP_TextElement base;
    ScriptingString* name;
    int32_t hashCode;
    int32_t unicode;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Sprite);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Sprite*, "Typeset.TYP_Sprite", Typeset_TYP_Sprite);

Typeset_TYP_Sprite* TYP_Sprite_New();

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

struct Typeset_TYP_Text;

// Typeset.TYP_WordInfo: the character records of one word.
struct Typeset_TYP_WordInfo
{
    Typeset_TYP_Text* textComponent;
    int32_t firstCharacterIndex;
    int32_t lastCharacterIndex;
    int32_t characterCount;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_WordInfo);
VO2ROD_MANAGED_TYPE(Typeset_TYP_WordInfo, "Typeset.TYP_WordInfo", Typeset_TYP_WordInfo);

// The characters of the owner's records first..last. Raises NullReferenceException without an owner.
ScriptingStringPtr TYP_WordInfo_GetWord(Typeset_TYP_WordInfo* self);

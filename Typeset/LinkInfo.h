#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

struct Typeset_TYP_Text;

// Typeset.TYP_LinkInfo: one closed link tag: its identifier and the character records it covers.
struct Typeset_TYP_LinkInfo
{
    Typeset_TYP_Text* textComponent;
    int32_t hashCode;
    int32_t linkIdFirstCharacterIndex;
    int32_t linkIdLength;
    int32_t linkTextFirstCharacterIndex;
    int32_t linkTextLength;
    ScriptingArray* linkId; // char[]
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_LinkInfo);
VO2ROD_MANAGED_TYPE(Typeset_TYP_LinkInfo, "Typeset.TYP_LinkInfo", Typeset_TYP_LinkInfo);

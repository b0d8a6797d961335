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

// Copies length units of source from start into linkId, which is replaced only when it is too short
// (a longer array keeps its units past length).
void TYP_LinkInfo_SetLinkID(Typeset_TYP_LinkInfo* self, ScriptingArray* source, int32_t start, int32_t length);
// The characters of the covered records of the text's current layout; empty without a text.
ScriptingString* TYP_LinkInfo_GetLinkText(Typeset_TYP_LinkInfo* self);
// The first linkIdLength units of linkId; empty when the text is gone.
ScriptingString* TYP_LinkInfo_GetLinkId(Typeset_TYP_LinkInfo* self);

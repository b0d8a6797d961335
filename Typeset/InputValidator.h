#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Typeset.TYP_InputValidator: the asset through which a project plugs its own character check into
// the input field. No fields; each concrete validator implements Validate.
struct Typeset_TYP_InputValidator
{
    VuruzEngine_ScriptableObject base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputValidator);

void TYP_InputValidator_ctor(Typeset_TYP_InputValidator* self);
// The override of the validator's class. It may rewrite the text and move the position; 0 refuses
// the character.
System_Char TYP_InputValidator_Validate(Typeset_TYP_InputValidator* self, ScriptingString** text, int32_t* pos,
                                        System_Char ch);

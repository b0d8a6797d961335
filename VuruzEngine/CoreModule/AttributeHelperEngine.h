#pragma once
#include <cstddef>
#include "Platform/VO2ROD/CorlibTypes.h"

// The attribute questions the engine asks about script classes.
struct VuruzEngine_AttributeHelperEngine
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AttributeHelperEngine);

// A class's [RequireComponent(typeof(A), ...)]: attributes of this runtime carry no arguments, so a
// class that requires components names them here (full names, in attribute order) at static
// initialisation. GetRequiredComponents answers them for the class and its bases.
void DeclareRequiredComponents(const ScriptingClassDefinition* klass, const char* const* fullNames, size_t count);

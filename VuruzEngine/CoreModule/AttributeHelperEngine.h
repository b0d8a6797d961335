#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The attribute questions the engine asks about script classes.
struct VuruzEngine_AttributeHelperEngine
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AttributeHelperEngine);

// One [RequiredComponents(typeof(A), ...)] on a class, by the full names of its first, second and
// third type (null for a type not given). Attributes of this runtime carry no arguments, so a class
// that requires components declares its attributes here, in attribute order, at static
// initialisation; GetRequiredComponents reads them as the class's own attributes.
struct RequiredComponents
{
    explicit RequiredComponents(const char* first, const char* second = nullptr, const char* third = nullptr)
        : m_Type0(first), m_Type1(second), m_Type2(third)
    {
    }
    const char* m_Type0;
    const char* m_Type1;
    const char* m_Type2;
};
void DeclareRequiredComponents(const ScriptingClassDefinition* klass, const RequiredComponents* attributes,
                               size_t count);

// The execute mode of the class's own attributes, in the order the runtime lists them: 2 for the
// first that is ExecuteAlways, 1 for the first that is ExecuteInEditMode, whichever comes first;
// 0 for neither.
int32_t ExecuteModeOf(ScriptingClass* klass);

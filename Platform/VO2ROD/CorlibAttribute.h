#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

// Attributes on class records are classes; their usage (whether subclasses inherit them, whether
// one may be applied twice) belongs to the attribute class and is declared next to its record.
struct System_AttributeUsageAttribute
{
    System_Object base;
    int32_t m_attributeTarget;
    bool m_allowMultiple;
    bool m_inherited;
};
VO2ROD_DECLARE_CLASS(System_AttributeUsageAttribute);

enum AttributeTargets : int32_t
{
    kAttributeTargetsClass = 0x4,
    kAttributeTargetsStruct = 0x8,
    kAttributeTargetsMethod = 0x40,
    kAttributeTargetsField = 0x100,
    kAttributeTargetsAll = 0x7FFF,
};

struct AttributeUsageEntry
{
    const ScriptingClassDefinition* attribute;
    int32_t validOn;
    bool allowMultiple;
    bool inherited;
    const AttributeUsageEntry* next;
};

class AttributeUsageRegistrar
{
public:
    AttributeUsageRegistrar(AttributeUsageEntry& entry);
};

// After the attribute class's VO2ROD_CLASS_BEGIN ... END; without one an attribute class takes its
// base's usage, and at the root: all targets, inherited, single.
#define VO2ROD_ATTRIBUTE_USAGE(S, validOn, allowMultiple, inherited)                                    \
    static AttributeUsageEntry S##_UsageEntry = {&S##_Definition, validOn, allowMultiple, inherited, nullptr}; \
    static const AttributeUsageRegistrar S##_UsageRegistrar(S##_UsageEntry)

// The usage that applies to an attribute class.
AttributeUsageEntry AttributeUsageOf(const ScriptingClass* attributeClass);

// The attribute classes on klass that are attributeClass or derive from it: the class's own first,
// then, when inherit is set, those of its bases whose usage lets them be inherited (a single-use
// attribute already found lower down hides the base's).
void CollectClassAttributes(ScriptingClass* klass, ScriptingClass* attributeClass, bool inherit,
                            std::vector<ScriptingClass*>& out);
bool ClassHasAttribute(ScriptingClass* klass, ScriptingClass* attributeClass, bool inherit);

// An attribute instance: the constructor its arguments select runs (null arguments: the
// parameterless one, if any); what the constructor throws is raised.
ScriptingObject* NewAttributeInstance(ScriptingClass* klass, const ScriptingAttributeArguments* arguments);

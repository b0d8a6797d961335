/*
 * Answers the engine's questions about a script class, mostly by walking from it through its bases
 * and stopping before MonoBehaviour. Required components come from a static list that
 * DeclareRequiredComponents fills, while the other marks are read from the attributes the runtime
 * holds for the class. A null type, or a walk that finds nothing, gives null or 0.
 */
#include "VuruzEngine/CoreModule/AttributeHelperEngine.h"
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/ExecutionAttributes.h"

namespace
{
// One call of DeclareRequiredComponents. A class may have several of these, and their attributes
// are joined in the order of the calls.
struct RequiredComponentsDeclaration
{
    // The definition is kept and its klass pointer is read only when a question comes, so a
    // declaration does not need the runtime class yet.
    const ScriptingClassDefinition* klass;
    std::vector<RequiredComponents> attributes;
};

std::vector<RequiredComponentsDeclaration>& GetRequiredComponentsDeclarations()
{
    // Being local to the function, the list is built on first use, so static initialisers in other
    // files can add to it whatever order they run in.
    static std::vector<RequiredComponentsDeclaration> s_Declarations;
    return s_Declarations;
}

// The class's own attributes, in declaration order.
std::vector<RequiredComponents> OwnRequiredComponents(ScriptingClassPtr klass)
{
    std::vector<RequiredComponents> attributes;
    for (const RequiredComponentsDeclaration& declaration : GetRequiredComponentsDeclarations())
        if (declaration.klass->klass == klass)
            attributes.insert(attributes.end(), declaration.attributes.begin(), declaration.attributes.end());
    return attributes;
}

// Null for a type that was not given as well as for a name the runtime does not find; the callers
// cannot tell the two apart.
ScriptingObjectPtr TypeObjectOf(const char* fullName)
{
    ScriptingClassPtr klass = fullName != nullptr ? scripting_class_from_full_name(fullName) : nullptr;
    return klass != nullptr ? scripting_class_get_type_object(klass) : nullptr;
}

// Keeps the order, the length and any nulls of the input; an empty input gives an empty array, not
// null.
ScriptingArray* NewTypeArray(const std::vector<ScriptingObjectPtr>& types)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Type), sizeof(void*), types.size());
    for (size_t i = 0; i < types.size(); ++i)
        *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(void*), i)) = types[i];
    return array;
}

// A class straight below MonoBehaviour with a single attribute gets its three types as they are,
// nulls included; otherwise the given types of the class and then of each base up to MonoBehaviour.
// Null when no class on the way has the attribute.
ScriptingArray* AttributeHelperEngine_GetRequiredComponents(ScriptingObject* type)
{
    std::vector<ScriptingObjectPtr> types;
    // Records that an attribute was seen, even if none of its names led to a type; such a class
    // gets an empty array rather than null.
    bool listed = false;
    ScriptingClassPtr stop = VO2ROD_CLASS(VuruzEngine_MonoBehaviour);
    ScriptingClassPtr klass = type != nullptr ? scripting_class_from_reflection_type(type) : nullptr;
    for (; klass != nullptr && klass != stop; klass = scripting_class_get_parent(klass))
    {
        const std::vector<RequiredComponents> attributes = OwnRequiredComponents(klass);
        ScriptingClassPtr parent = scripting_class_get_parent(klass);
        for (const RequiredComponents& attribute : attributes)
        {
            // Take Derived over Base over MonoBehaviour, with Base requiring only B. If Derived
            // has no attribute, the result is B, null, null. If Derived requires A, listed is
            // already true when Base is reached, so the result is A, B.
            if (!listed && attributes.size() == 1 && parent == stop)
                return NewTypeArray({TypeObjectOf(attribute.m_Type0), TypeObjectOf(attribute.m_Type1),
                                     TypeObjectOf(attribute.m_Type2)});
            listed = true;
            // Types named more than once, in one class or along the bases, stay in the list as
            // often as they are named.
            for (const char* name : {attribute.m_Type0, attribute.m_Type1, attribute.m_Type2})
                if (ScriptingObjectPtr required = TypeObjectOf(name))
                    types.push_back(required);
        }
    }
    return listed ? NewTypeArray(types) : nullptr;
}

// The marked class closest to MonoBehaviour (a mark counts on the classes that inherit it); null
// for none.
ScriptingObject* AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion(ScriptingObject* type)
{
    ScriptingClassPtr attribute = VO2ROD_CLASS(VuruzEngine_DisallowMultipleInclusion);
    ScriptingClassPtr stop = VO2ROD_CLASS(VuruzEngine_MonoBehaviour);
    ScriptingClassPtr marked = nullptr;
    ScriptingClassPtr klass = type != nullptr ? scripting_class_from_reflection_type(type) : nullptr;
    // The walk goes on after a match, so each marked base replaces the class found before it. With
    // C over B over A and the mark on B, C is found first and then B, which is the result.
    for (; klass != nullptr && klass != stop; klass = scripting_class_get_parent(klass))
        if (scripting_class_has_attribute(klass, attribute))
            marked = klass;
    return marked != nullptr ? scripting_class_get_type_object(marked) : nullptr;
}

// Each class gets the same order, 0; the type is not looked at.
int32_t AttributeHelperEngine_GetDefaultExecutionOrderFor(ScriptingObject*)
{
    return 0;
}

// The first class up to MonoBehaviour (itself never asked) with an execute mode gives it.
int32_t AttributeHelperEngine_CheckIsEditorScript(ScriptingObject* type)
{
    ScriptingClassPtr stop = VO2ROD_CLASS(VuruzEngine_MonoBehaviour);
    ScriptingClassPtr klass = type != nullptr ? scripting_class_from_reflection_type(type) : nullptr;
    for (; klass != nullptr && klass != stop; klass = scripting_class_get_parent(klass))
        if (const int32_t mode = ExecuteModeOf(klass))
            return mode;
    return 0;
}
} // namespace

void DeclareRequiredComponents(const ScriptingClassDefinition* klass, const RequiredComponents* attributes,
                               size_t count)
{
    // Copies the attribute records, so the caller's array may go away, but not the names: those
    // pointers are read at each query and must stay valid, as string literals do.
    GetRequiredComponentsDeclarations().push_back(
        RequiredComponentsDeclaration{klass, std::vector<RequiredComponents>(attributes, attributes + count)});
}

int32_t ExecuteModeOf(ScriptingClass* klass)
{
    std::vector<ScriptingClass*> attributes;
    CollectClassAttributes(klass, VO2ROD_CLASS(System_Attribute), false, attributes);
    // The first match decides, so a class with both attributes gets the mode of the one listed
    // first. ExecuteInEditMode before ExecuteAlways gives 1, not 2.
    for (ScriptingClass* attribute : attributes)
    {
        if (attribute == VO2ROD_CLASS(VuruzEngine_ExecuteAlways))
            return 2;
        if (attribute == VO2ROD_CLASS(VuruzEngine_ExecuteInEditMode))
            return 1;
    }
    return 0;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AttributeHelperEngine, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "AttributeHelperEngine",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("GetRequiredComponents", AttributeHelperEngine_GetRequiredComponents, "System.Type[]", "System.Type",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("GetParentTypeDisallowingMultipleInclusion",
                  AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, "System.Type", "System.Type",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("GetDefaultExecutionOrderFor", AttributeHelperEngine_GetDefaultExecutionOrderFor, "System.Int32",
                  "System.Type", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("CheckIsEditorScript", AttributeHelperEngine_CheckIsEditorScript, "System.Int32", "System.Type",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()

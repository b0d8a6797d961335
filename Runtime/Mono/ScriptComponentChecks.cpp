/*
 * Decides whether a script component may be added to a game object and pursues the components its
 * class requires. InstallScriptComponentChecks puts CanAddScriptComponent into the game object
 * hooks; it checks in turn that the script is usable, that no single-instance rule is broken and
 * that each required class is present or can be added. The first failure ends the check with false
 * and a text for the user. Required classes go to CanAddComponent with the same two request lists,
 * so one addition can draw in others.
 */
#include "Runtime/Mono/ScriptComponentChecks.h"
#include <strings.h>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"

namespace
{
const char kEngineNamespace[] = "VuruzEngine";
const char kEngineNamespacePrefix[] = "VuruzEngine.";

// Callers that need only the verdict may pass a null error.
void SetError(core::string* error, const core::string& text)
{
    if (error != nullptr)
        *error = text;
}

ScriptingClassPtr ScriptClassOf(const Vuruz::Component& component)
{
    // The hook is optional; without it each component counts as having no script class.
    const GameObjectUtilityHooks& hooks = GetGameObjectUtilityHooks();
    return hooks.getScriptClass != nullptr ? hooks.getScriptClass(component) : nullptr;
}

// A request or a component as a managed class: its script class, else the class of its native type.
ScriptingClassPtr ManagedClassOf(const Vuruz::Type* type, ScriptingClassPtr scriptClass)
{
    if (scriptClass != nullptr)
        return scriptClass;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForNativeType(type) : nullptr;
}

bool IsRequiredClassPresent(const GameObject& gameObject, const AddComponentRequests& pending,
                            ScriptingClassPtr required)
{
    // A pending request counts as present although its component is not on the object yet. Either
    // kind also meets the requirement with a derived class, so a required base is satisfied by any
    // of its subclasses.
    for (size_t i = 0; i < pending.size(); ++i)
        if (ScriptingClassIsOrDerivesFrom(ManagedClassOf(pending[i].type, pending[i].scriptClass), required))
            return true;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const Vuruz::Component& component = gameObject.GetComponentAtIndex(i);
        if (ScriptingClassIsOrDerivesFrom(ManagedClassOf(component.GetType(), ScriptClassOf(component)), required))
            return true;
    }
    return false;
}

bool IsEngineNamespace(const char* namespaze)
{
    // The dot in the prefix matters: "VuruzEngine.UI" passes, "VuruzEngineTools" does not. The
    // size is reduced by one to leave the terminating zero out of the comparison.
    return strcasecmp(namespaze, kEngineNamespace) == 0 ||
           std::strncmp(namespaze, kEngineNamespacePrefix, sizeof(kEngineNamespacePrefix) - 1) == 0;
}

bool CheckSingleInstance(GameObject& gameObject, ScriptingClassPtr scriptClass, core::string* error)
{
    // The class that carries the mark may be scriptClass or one of its ancestors. Existing
    // components are compared with that class, so siblings exclude each other: with Base marked
    // and A and B derived from it, an A on the object blocks B.
    ScriptingClassPtr marked = ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(scriptClass);
    if (marked == nullptr)
        return true;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        ScriptingClassPtr existing = ScriptClassOf(gameObject.GetComponentAtIndex(i));
        if (!ScriptingClassIsOrDerivesFrom(existing, marked))
            continue;
        const char* name = scripting_class_get_name(scriptClass);
        const char* existingName = scripting_class_get_name(existing);
        // If the component found is the marked class itself, its name explains the conflict.
        // Otherwise the text adds the marked class: for A blocking B it says that only one Base is
        // allowed.
        if (existing == marked)
            SetError(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                         name, gameObject.GetName(), existingName));
        else
            SetError(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!\n"
                                         "A GameObject can only contain one '%s' component.",
                                         name, gameObject.GetName(), existingName, scripting_class_get_name(marked)));
        return false;
    }
    return true;
}

bool AddRequiredClasses(GameObject& gameObject, ScriptingClassPtr scriptClass, AddComponentRequests& toAdd,
                        AddComponentRequests& pending, core::string* error)
{
    dynamic_array<ScriptingClassPtr> required(kMemTempAlloc);
    ManagedAttributeManager::GetRequiredComponents(scriptClass, required);
    for (size_t i = 0; i < required.size(); ++i)
    {
        ScriptingClassPtr requiredClass = required[i];
        // Checked afresh for each entry, so requests that joined pending during this loop are
        // taken into account.
        if (requiredClass == nullptr || IsRequiredClassPresent(gameObject, pending, requiredClass))
            continue;
        const Vuruz::Type* type = nullptr;
        ScriptingClassPtr requestClass = nullptr;
        const char* namespaze = scripting_class_get_namespace(requiredClass);
        // Engine classes are looked up as native types by their bare name. One that has no native
        // type, or whose type is not a component, falls through to the script path like a class
        // from any other namespace.
        if (IsEngineNamespace(namespaze != nullptr ? namespaze : ""))
        {
            const Vuruz::Type* native = Vuruz::Type::FindTypeByName(scripting_class_get_name(requiredClass));
            if (native != nullptr && native->IsDerivedFrom(&TypeRecords::Component))
                type = native;
        }
        if (type == nullptr)
        {
            // Script components are added for their script asset; a class without one is left out.
            if (FindMonoScriptForClass(requiredClass) == nullptr)
                continue;
            type = &TypeRecords::MonoBehaviour;
            requestClass = requiredClass;
        }
        // One requirement that cannot be met refuses the whole addition. For a native type
        // requestClass is still null, the value CanAddScriptComponent lets through at once.
        if (!CheckRequiredComponents(gameObject, type, error))
            return false;
        if (!CanAddComponent(gameObject, type, requestClass, toAdd, pending, error))
            return false;
    }
    return true;
}
} // namespace

bool CheckScriptTypeMatchesFile(int32_t scriptType, const char* scriptName, core::string* error)
{
    const char* format = nullptr;
    // Only type 0 passes. Each format takes exactly one string, the script's name, so a new case
    // must keep a single %s.
    switch (scriptType)
    {
        case kScriptTypeMonoBehaviourDerived:
            return true;
        case kScriptTypeClassDoesNotExist:
            format = "Can't add script behaviour %s. The scripts file name does not match the name of the class "
                     "defined in the script!";
            break;
        case kScriptTypeClassIsInterface:
            format = "Can't add script behaviour %s. The script can't be an interface!";
            break;
        case kScriptTypeClassIsAbstract:
            format = "Can't add script behaviour %s. The script class can't be abstract!";
            break;
        case kScriptTypeNotInitialized:
            format = "Script %s has not finished compilation yet. Please wait until compilation of the script has "
                     "finished and try again.";
            break;
        case kScriptTypeClassIsGeneric:
            format = "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
            break;
        // Also reached by a usable type that is no component: a ScriptableObject class (type 1) is
        // refused here.
        default:
            format = "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
            break;
    }
    SetError(error, FormatString(format, scriptName != nullptr ? scriptName : ""));
    return false;
}

bool CheckScriptClassMatchesFile(const MonoScript* script, core::string* error)
{
    if (script == nullptr)
    {
        SetError(error, core::string("Can't add script behaviour because the script couldn't be found."));
        return false;
    }
    // A script without a cache reports type -1, so the user is told that compilation has not
    // finished.
    return CheckScriptTypeMatchesFile(script->GetScriptType(), script->GetName(), error);
}

bool CanAddScriptComponent(GameObject& gameObject, const Vuruz::Type*, ScriptingClassPtr scriptClass,
                           AddComponentRequests& toAdd, AddComponentRequests& pending, core::string* error)
{
    // Not a script component, so none of the rules here apply.
    if (scriptClass == nullptr)
        return true;
    // A class without a script asset is not refused at this point; the remaining checks still run
    // for it.
    if (const MonoScript* script = FindMonoScriptForClass(scriptClass))
        if (!CheckScriptClassMatchesFile(script, error))
            return false;
    if (!CheckSingleInstance(gameObject, scriptClass, error))
        return false;
    return AddRequiredClasses(gameObject, scriptClass, toAdd, pending, error);
}

void InstallScriptComponentChecks()
{
    // Works on a copy of the current hooks and changes one entry, so hooks set by others survive.
    GameObjectUtilityHooks hooks = GetGameObjectUtilityHooks();
    hooks.canAddScriptComponent = &CanAddScriptComponent;
    SetGameObjectUtilityHooks(hooks);
}

void RemoveScriptComponentChecks()
{
    GameObjectUtilityHooks hooks = GetGameObjectUtilityHooks();
    // Clears the entry only while it is still this check; a replacement installed since then is
    // left in place.
    if (hooks.canAddScriptComponent != &CanAddScriptComponent)
        return;
    hooks.canAddScriptComponent = nullptr;
    SetGameObjectUtilityHooks(hooks);
}

/*
 * Applies the rules for destroying, unloading and searching native objects on behalf of managed
 * code. The destroy and unload functions test their preconditions first and hand the object to the
 * base object functions only as their last step. The search gathers objects by native type, drops
 * those the mode excludes, then compares the managed class of each wrapper and returns the rest as
 * a managed array. Unloading and searching share one test for script objects that have no game
 * object.
 */
#include "Runtime/Scripting/ScriptingObjectRules.h"
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/BaseClasses/IAssetBundle.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/SerializableManagedRef.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
void DisableBehavioursOf(GameObject& gameObject)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vuruz::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.Is<Behaviour>())
            static_cast<Behaviour&>(component).SetEnabled(false);
    }
}

// A script object that lives without a game object.
bool IsScriptableObjectBehaviour(Object& object)
{
    // The type test must come first, since the cast is valid only for a component.
    return object.IsDerivedFrom(&TypeRecords::MonoBehaviour) &&
           static_cast<Vuruz::Component&>(object).GetGameObjectPtr() == nullptr;
}

// An object that is neither a game object nor a component has no hierarchy and counts as active. A
// component without a game object counts as inactive, which is why the search tests for scriptable
// objects before calling this.
bool IsInActiveHierarchy(Object& object)
{
    if (object.Is<GameObject>())
        return static_cast<GameObject&>(object).IsActive();
    if (object.Is<Vuruz::Component>())
    {
        GameObject* gameObject = static_cast<Vuruz::Component&>(object).GetGameObjectPtr();
        return gameObject != nullptr && gameObject->IsActive();
    }
    return true;
}

bool ClassMatches(ScriptingClassPtr klass, ScriptingClassPtr requested)
{
    // The two runtime calls take their arguments in opposite order: the subclass test wants the
    // derived class first, the assignability test wants the requested class first.
    return klass == requested || scripting_class_is_subclass_of(klass, requested) ||
           scripting_class_is_assignable_from(requested, klass);
}
} // namespace

namespace Scripting
{
void DestroyObjectFromScripting(int32_t instanceID, float delaySeconds)
{
    if (!IsPlaying())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    // Callers pass an id, not a pointer, so an object that is already gone resolves to null and
    // the call quietly does nothing.
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr)
        return;

    // Written as a negation so that NaN counts as no delay, as zero and negative values do. A
    // delay of 2.5 skips this block and leaves the behaviours enabled while the object waits.
    if (!(delaySeconds > 0.0f))
    {
        if (object->Is<Behaviour>())
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->Is<GameObject>())
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            DisableBehavioursOf(gameObject);
            // One level only: deeper objects keep their behaviours until the destruction itself.
            if (Transform* transform = gameObject.QueryComponent<Transform>())
                for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
                    if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                        DisableBehavioursOf(*child);
        }
    }
    if (IsDestroyAllowedNow(object))
        DestroyObjectDelayed(object, delaySeconds);
}

// Has no play mode test, unlike the delayed form, so it also works in edit mode.
void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets, ScriptingExceptionPtr* exception)
{
    // Cleared ahead of the early returns, so the caller reads null from the slot whichever path is
    // taken.
    if (exception != nullptr)
        *exception = nullptr;
    if (object == nullptr)
        return;
    // An asset destroyed by mistake is lost for every later load of its file.
    if (object->IsPersistent() && !allowDestroyingAssets)
    {
        ErrorStringObject("Destroying assets is not allowed unless allowDestroyingAssets is true; the asset was kept.",
                          object->GetInstanceID());
        return;
    }
    if (IsDestroyAllowedNow(object))
        DestroyObjectChecked(object, false);
}

void UnloadAssetFromScripting(Object* object)
{
    if (object == nullptr)
        return;
    if (!object->IsPersistent())
    {
        ErrorStringObject("UnloadAsset can only be used on assets;", object->GetInstanceID());
        return;
    }
    const IAssetBundle* bundles = GetIAssetBundle();
    // A script object without a game object is a component by type but stands alone as an asset,
    // so it is exempt from the component refusal. Without a bundle interface the bundle test is
    // skipped.
    const bool refused = object->Is<GameObject>() ||
                         (bundles != nullptr && bundles->IsAssetBundleClass(object->GetType())) ||
                         (object->Is<Vuruz::Component>() && !IsScriptableObjectBehaviour(*object));
    if (refused)
    {
        ErrorStringObject("UnloadAsset may only be used on individual assets and can not be used on GameObject's / "
                          "Components or AssetBundles",
                          object->GetInstanceID());
        return;
    }
    // A scriptable object hears OnDisable before it goes.
    if (IManagedObjectHost* host = QueryObjectInterface(*object))
        host->GetManagedReference().CheckHost(*object);
    DestroyObjectUnderLock(object);
}
} // namespace Scripting

ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr typeObject, int32_t mode)
{
    ScriptingClassPtr requested = typeObject != nullptr ? scripting_class_from_type_object(typeObject) : nullptr;
    if (requested == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // The native type only narrows the search. Different script classes can share one native type,
    // so the managed class is compared again for each object found.
    const Vuruz::Type* type = FindNativeTypeForScriptingClass(requested);
    if (type == nullptr)
    {
        core::string message("FindAllObjectsOfType: The type has to be derived from VuruzEngine.Object. Type is ");
        message += scripting_class_get_name(requested);
        message += ".";
        ErrorString(message.c_str());
        return nullptr;
    }

    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(type, objects, false);
    std::vector<ScriptingObjectPtr> kept;
    kept.reserve(objects.size());
    for (Object* object : objects)
    {
        // Mode 2 passes over both filters. A mode other than 1 or 2 still drops hidden objects but
        // keeps persistent and inactive ones.
        if (mode != kFindAnyObject && object->HasHideFlagValue4())
            continue;
        if (mode == kFindActiveSceneObjects)
        {
            if (object->IsPersistent())
                continue;
            // A scriptable object would fail the hierarchy test for want of a game object, so it
            // is let through first.
            if (!IsScriptableObjectBehaviour(*object) && !IsInActiveHierarchy(*object))
                continue;
        }
        // The managed class is known only through the wrapper, so the search may create wrappers,
        // even for objects it then rejects. An object that gets no wrapper is left out.
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
        if (wrapper == nullptr || !ClassMatches(scripting_object_get_class(wrapper), requested))
            continue;
        kept.push_back(wrapper);
    }
    return CreateScriptingArrayFromObjects(kept.data(), kept.size(), requested);
}

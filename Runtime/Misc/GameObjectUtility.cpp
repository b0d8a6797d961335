/*
 * Creates game objects, adds components to them, and checks and carries out the destruction of
 * objects, down to clearing out unloaded scenes. Adding works in two phases: a recursive check
 * turns one request into a list with required components first, then the entries are created and
 * attached in that order. Destroying is split too: a check logs why an object must stay, and the
 * teardown deactivates, prepares, collects, detaches and deletes. Script, layout and scene work
 * goes through one shared table of hooks, which may be unset. Callbacks can delete the object
 * being worked on, so several steps look it up again by instance ID before touching it.
 */
#include "Runtime/Misc/GameObjectUtility.h"
#include <cstdarg>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

using Vuruz::Component;

namespace
{
// Starts with null members, and the code here tests a hook before calling it. An unset hook means
// its step is skipped or a plain fallback is taken.
GameObjectUtilityHooks s_Hooks = {};

const char kDestroyedTwice[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectInActivation[] = "Cannot destroy GameObject while it is being activated or deactivated.";
const char kParentInActivation[] = "Cannot destroy GameObject while it's parent is being activated or deactivated.";
const char kVuruzEnginePrefix[] = "VuruzEngine.";
// Covers only the passes in which a parent walks its children. A parent in some other activation
// state does not block the destruction of a child.
const uint32_t kChildrenPassMask = GameObject::kActivatingChildren | GameObject::kDeactivatingChildren;

// Replaces the previous text instead of appending to it, so a caller that gathers several messages
// needs a fresh string for each step. A null error means the caller does not want the text.
void SetError(core::string* error, const core::string& text)
{
    if (error != nullptr)
        *error = text;
}

bool IsScriptType(const Vuruz::Type* type)
{
    return type->IsDerivedFrom(&TypeRecords::MonoBehaviour);
}

GameObject* GetParentGameObject(const GameObject& gameObject)
{
    Component* parent = GetHierarchyParent(gameObject.QueryComponentByType(&TypeRecords::Transform));
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// The first game object of the subtree (the root included) with an activation pass in progress.
GameObject* FindActivatingInSubtree(GameObject& gameObject)
{
    // The object itself is tested before its children, depth first, so the result is the topmost
    // busy object on the first branch that has one.
    if (gameObject.IsActivating())
        return &gameObject;
    Component* transform = gameObject.QueryComponentByType(&TypeRecords::Transform);
    for (size_t i = 0; i < GetHierarchyChildCount(transform); ++i)
    {
        GameObject* child = GetHierarchyChildGameObject(transform, i);
        GameObject* found = child != nullptr ? FindActivatingInSubtree(*child) : nullptr;
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

// Compares the pointer without following it, so it may be asked about an object that a callback
// has already freed. The ID must have been read while the object was alive.
bool ObjectStillExists(int32_t instanceID, const Object* object)
{
    return InstanceIDToObject(instanceID) == object;
}

// Without the asset bundle interface nothing counts as an asset bundle, and the type record is not
// consulted.
bool IsAssetBundle(const Object& object)
{
    return GetIAssetBundle() != nullptr && object.IsDerivedFrom(&TypeRecords::AssetBundle);
}

// Looks at components that are planned but not attached yet, which a query on the game object
// cannot find.
bool HasPendingDerivedFrom(const AddComponentRequests& pending, const Vuruz::Type* base)
{
    for (size_t i = 0; i < pending.size(); ++i)
        if (pending[i].type->IsDerivedFrom(base))
            return true;
    return false;
}

// Gives text for an error message: two types A and B become 'A' or 'B', with the quotes included.
// The result is empty when there are no descendants.
core::string ConcreteDescendantList(const Vuruz::Type* type)
{
    dynamic_array<const Vuruz::Type*> descendants(kMemTempAlloc);
    Vuruz::Type::FindAllDerivedTypes(type, descendants, true);
    core::string text(kMemTempAlloc);
    for (size_t i = 0; i < descendants.size(); ++i)
    {
        if (i != 0)
            text += " or ";
        text += "'";
        text += descendants[i]->GetName();
        text += "'";
    }
    return text;
}
} // namespace

// Only an abstract requirement fails here, because nobody can tell which of its descendants is
// wanted. A concrete one passes, since CanAddComponent can then plan it by itself.
bool CheckRequiredComponents(GameObject& gameObject, const Vuruz::Type* required, core::string* error)
{
    if (!required->IsAbstract())
        return true;
    SetError(error, FormatString("Adding component failed. Add required component of type %s to the game object "
                                 "'%s' first.",
                                 ConcreteDescendantList(required).c_str(), gameObject.GetName()));
    return false;
}

namespace
{
// Null means either that no hook is set or that the hook reported no class; callers treat both as
// a component without a script class.
ScriptingClassPtr GetScriptClassOf(const Component& component)
{
    return s_Hooks.getScriptClass != nullptr ? s_Hooks.getScriptClass(component) : nullptr;
}

core::string GetDisplayName(const Component& component)
{
    const ScriptingClassPtr scriptClass = GetScriptClassOf(component);
    if (scriptClass != nullptr && s_Hooks.getScriptClassName != nullptr)
        return FormatString("%s (Script)", s_Hooks.getScriptClassName(scriptClass));
    return core::string(component.GetType()->GetName());
}

// Script components can share one native type, so for them the script class has to match as well.
// With no getScriptClass hook both classes are null, and two scripts of the same native type count
// as equivalent.
bool AreEquivalent(const Component& a, const Component& b)
{
    if (a.GetType() != b.GetType())
        return false;
    return !IsScriptType(a.GetType()) || GetScriptClassOf(a) == GetScriptClassOf(b);
}

// The list must end with a null const char*, which is what stops the loop. A name that fails is
// logged against the game object and the remaining names are still tried. The caller's va_list is
// used up afterwards and is only good for va_end.
void AddComponentsByNamesV(GameObject& gameObject, const char* first, va_list names)
{
    for (const char* name = first; name != nullptr; name = va_arg(names, const char*))
    {
        core::string error(kMemTempAlloc);
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ErrorStringObject(error.c_str(), gameObject.GetInstanceID());
    }
}

GameObject& NewGameObject(const char* name, bool applyHideFlags, int32_t hideFlags, bool activate, va_list names)
{
    GameObject& gameObject = *static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.ResetFields();
    // Name and hide flags are set before the object awakes and is activated, so code run by those
    // steps already sees them.
    gameObject.SetName(name);
    if (applyHideFlags)
        gameObject.SetHideFlags(hideFlags);
    // Components come after activation, so with activate set they are added to an object that has
    // already been switched on.
    gameObject.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    if (activate)
        gameObject.SetActive(true);
    AddComponentsByNamesV(gameObject, va_arg(names, const char*), names);
    return gameObject;
}

// Marks the subtree as being destroyed and lets its components let go of their links; returns the
// number of objects it holds.
size_t PrepareSubtreeForDestroy(GameObject& gameObject)
{
    // An object in an activation pass is left unmarked and its children are not visited; the zero
    // keeps it out of the caller's total.
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectInActivation, gameObject.GetInstanceID());
        return 0;
    }
    gameObject.SetIsDestroying();
    // PrepareForDestroy may change the list: re-read its length each step.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        gameObject.GetComponentAtIndex(i).PrepareForDestroy();
    // Counted only after the loop, because PrepareForDestroy may have altered the list; the extra
    // one is the game object itself. With 3 components and one childless child that has 2, the
    // result is 4 + 3 = 7.
    size_t count = gameObject.GetComponentCount() + 1;
    Component* transform = gameObject.QueryComponentByType(&TypeRecords::Transform);
    for (size_t i = 0; i < GetHierarchyChildCount(transform); ++i)
    {
        GameObject* child = GetHierarchyChildGameObject(transform, i);
        if (child != nullptr)
            count += PrepareSubtreeForDestroy(*child);
    }
    return count;
}

// Children's subtrees first, then the game object's components, then the game object.
void CollectSubtreeForDestroy(GameObject& gameObject, dynamic_array<Object*>& objects)
{
    // Skips the same objects as PrepareSubtreeForDestroy, so a subtree that was not prepared is
    // not queued for deletion either.
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectInActivation, gameObject.GetInstanceID());
        return;
    }
    Component* transform = gameObject.QueryComponentByType(&TypeRecords::Transform);
    for (size_t i = 0; i < GetHierarchyChildCount(transform); ++i)
    {
        GameObject* child = GetHierarchyChildGameObject(transform, i);
        if (child != nullptr)
            CollectSubtreeForDestroy(*child, objects);
    }
    // For a root R with components T and C, and a child K with component U, the list becomes U, K,
    // T, C, R. An owner thus follows everything it holds.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        objects.push_back(&gameObject.GetComponentAtIndex(i));
    objects.push_back(&gameObject);
}

// The hook receives the whole list in one call and then has to delete it all; otherwise the
// objects go one at a time, in the collected order.
void DeleteObjects(const dynamic_array<Object*>& objects)
{
    if (s_Hooks.deleteBatch != nullptr)
    {
        s_Hooks.deleteBatch(objects.data(), objects.size());
        return;
    }
    for (size_t i = 0; i < objects.size(); ++i)
        DeleteObject(objects[i]);
}

// Guards that the destruction itself needs, whether or not the caller ran CheckDestroyAllowed: a
// subtree member that is in an activation pass would survive with a parent link into freed memory,
// and a parent walking its children would lose its place in the child list.
bool CanTearDownNow(GameObject& gameObject)
{
    // PrepareSubtreeForDestroy sets this mark, so a second request made while the first teardown
    // is still running ends here.
    if (gameObject.IsDestroying())
    {
        ErrorStringObject(kDestroyedTwice, gameObject.GetInstanceID());
        return false;
    }
    GameObject* activating = FindActivatingInSubtree(gameObject);
    if (activating != nullptr)
    {
        // Reports the busy object, which may be a descendant deep below the one whose destruction
        // was asked for.
        ErrorStringObject(kGameObjectInActivation, activating->GetInstanceID());
        return false;
    }
    GameObject* parent = GetParentGameObject(gameObject);
    if (parent != nullptr && (parent->GetActivationState() & kChildrenPassMask) != 0)
    {
        ErrorStringObject(kParentInActivation, gameObject.GetInstanceID());
        return false;
    }
    return true;
}

// The order matters: deactivation runs while the subtree is still whole, then the objects are
// marked and counted, then collected, and only then is anything freed.
void DestroyGameObject(GameObject& gameObject)
{
    if (!CanTearDownNow(gameObject))
        return;
    gameObject.SetActive(false, kDeactivateGameObjectDestroyed);
    const size_t count = PrepareSubtreeForDestroy(gameObject);
    dynamic_array<Object*> objects(kMemTempAlloc);
    // The count from the preparing pass sizes the list once, so collecting a large subtree need
    // not grow it step by step.
    objects.reserve(count);
    CollectSubtreeForDestroy(gameObject, objects);
    Component* transform = gameObject.QueryComponentByType(&TypeRecords::Transform);
    // Detaching waits until the subtree has been collected and comes before the deletion, while
    // the transform still exists. The outer parent must not keep a link to a child that is about
    // to be freed.
    if (transform != nullptr && s_Hooks.detachForDestroy != nullptr)
        s_Hooks.detachForDestroy(transform);
    if (count != 0)
        DeleteObjects(objects);
}

// Asks no permission and ignores dependencies; callers that need those checks go through
// DestroyObjectChecked. The component is deactivated if its game object is active, prepared, taken
// out of the owner's list and then deleted.
void DestroyComponent(Component& component)
{
    // Read up front, because after a callback the component may be gone and its ID could no longer
    // be fetched from it.
    const int32_t instanceID = component.GetInstanceID();
    // A component without an owner has no active state to leave and no list to be removed from, so
    // preparing and deleting it is enough.
    if (component.GetGameObjectPtr() == nullptr)
    {
        component.PrepareForDestroy();
        DeleteObject(&component);
        return;
    }
    if (component.GetGameObject().IsActive())
    {
        component.Deactivate(kDeactivateComponentRemoved);
        // A script reacting to its removal may have destroyed it already.
        if (!ObjectStillExists(instanceID, &component))
            return;
    }
    component.PrepareForDestroy();
    if (!ObjectStillExists(instanceID, &component))
        return;
    // The owner and the index are fetched only now, since the callbacks above may have changed the
    // component list or the owner itself.
    GameObject* gameObject = component.GetGameObjectPtr();
    const int32_t index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
    if (index < 0)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(static_cast<size_t>(index));
    DeleteObject(&component);
}

// Every refusal is logged, except when CanRemoveComponent gives no reason. A component without a
// game object passes right after the first test, as the remaining ones concern its owner.
bool CheckComponentDestroyAllowed(Component& component, bool skipDependencyCheck)
{
    const int32_t instanceID = component.GetInstanceID();
    if (s_Hooks.isScriptBeingDestroyed != nullptr && s_Hooks.isScriptBeingDestroyed(component))
    {
        ErrorStringObject(kDestroyedTwice, instanceID);
        return false;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        return true;
    if ((GetDisallowedCallbacks() & kDisallowImmediateDestruction) != 0)
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          instanceID);
        return false;
    }
    if (gameObject->IsDestroying())
    {
        ErrorStringObject(kDestroyedTwice, instanceID);
        return false;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return false;
    }
    // Includes types derived from Transform, whereas CanRemoveComponent refuses only the exact
    // type by itself.
    const bool isTransform = component.IsDerivedFrom(&TypeRecords::Transform);
    if (!skipDependencyCheck)
    {
        core::string error(kMemTempAlloc);
        // For a transform, requirements that a plain Transform would meet are ignored. A component
        // that needs just any transform is then not named as the obstacle, while one that needs
        // the derived type still is.
        if (!CanRemoveComponent(component, isTransform ? &TypeRecords::Transform : nullptr, &error))
        {
            // The text is empty when the component is missing from its owner's list; the refusal
            // then goes unlogged.
            if (!error.empty())
                ErrorStringObject(error.c_str(), instanceID);
            return false;
        }
    }
    // Reached by derived transforms that passed the dependency check, and by any transform when
    // that check was skipped. Transforms go only together with their game object.
    if (isTransform)
    {
        const char* className = component.GetType()->GetName();
        const core::string message =
            FormatString("Can't destroy %s component of '%s'. If you want to destroy the game object, please call "
                         "'Destroy' on the game object instead. Destroying the %s component is not allowed.",
                         className, gameObject->GetName(), className);
        ErrorStringObject(message.c_str(), instanceID);
        return false;
    }
    return true;
}

bool CheckGameObjectDestroyAllowed(GameObject& gameObject)
{
    if ((GetDisallowedCallbacks() & kDisallowImmediateDestruction) != 0)
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          gameObject.GetInstanceID());
        return false;
    }
    return CanTearDownNow(gameObject);
}
} // namespace

// Replaces the whole table by copy and does not merge: a member left null in the new table
// switches off the hook set earlier.
void SetGameObjectUtilityHooks(const GameObjectUtilityHooks& hooks)
{
    s_Hooks = hooks;
}

const GameObjectUtilityHooks& GetGameObjectUtilityHooks()
{
    return s_Hooks;
}

// --- Adding -------------------------------------------------------------------------------------------

bool CanAddComponent(GameObject& gameObject, const Vuruz::Type* type, ScriptingClassPtr scriptClass,
                     AddComponentRequests& toAdd, AddComponentRequests& pending, core::string* error)
{
    // Called recursively for required components. Both lists are shared by the whole recursion:
    // pending holds what has been accepted so far, toAdd the order in which to attach. A refusal
    // can leave both partly filled, so the caller must discard them.
    const char* typeName = type->GetName();
    if (gameObject.IsDestroying())
    {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!type->IsDerivedFrom(&TypeRecords::Component))
    {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", typeName));
        return false;
    }
    const ComponentTypeList conflicts = FindConflictingComponents(type);
    for (size_t i = 0; i < conflicts.size(); ++i)
    {
        const Component* existing = gameObject.QueryComponentByType(conflicts[i]);
        if (existing != nullptr)
        {
            SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' "
                                         "derived component!",
                                         typeName, gameObject.GetName(), existing->GetType()->GetName()));
            return false;
        }
    }
    // A second pass over the same conflicts, this time against planned components: two
    // requirements of one request may exclude each other although neither is attached yet.
    for (size_t i = 0; i < conflicts.size(); ++i)
    {
        if (HasPendingDerivedFrom(pending, conflicts[i]))
        {
            SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived "
                                         "component!",
                                         typeName, gameObject.GetName(), conflicts[i]->GetName()));
            return false;
        }
    }
    if (gameObject.QueryComponentByType(type) != nullptr && !AllowsMultipleComponents(type))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to "
                                     "the game object!",
                                     typeName, gameObject.GetName()));
        return false;
    }
    if (type->IsAbstract())
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of "
                                     "type that is derived from '%s' instead.",
                                     typeName, typeName));
        return false;
    }
    // Entered before the requirements are followed, which ends cycles. If A requires B and B
    // requires A, the check of B finds A pending and does not descend again.
    pending.push_back(AddComponentRequest{type, scriptClass});

    const ComponentTypeList required = FindRequiredComponents(type);
    for (size_t i = 0; i < required.size(); ++i)
    {
        const Vuruz::Type* requiredType = required[i];
        // A requirement is met by a component already attached or by one planned earlier in this
        // request, so two components that share a requirement add it once.
        if (gameObject.QueryComponentByType(requiredType) != nullptr || HasPendingDerivedFrom(pending, requiredType))
            continue;
        if (!CheckRequiredComponents(gameObject, requiredType, error))
            return false;
        if (!CanAddComponent(gameObject, requiredType, nullptr, toAdd, pending, error))
            return false;
    }

    // The hook gets both lists, so it can plan further components ahead of the script itself.
    if (IsScriptType(type) && s_Hooks.canAddScriptComponent != nullptr &&
        !s_Hooks.canAddScriptComponent(gameObject, type, scriptClass, toAdd, pending, error))
        return false;

    // Appended after its requirements: if A requires B, pending reads A, B but toAdd reads B, A. B
    // is therefore attached first, and the type first asked for is always last.
    toAdd.push_back(AddComponentRequest{type, scriptClass});
    return true;
}

// The result has default fields but belongs to no game object and has not been awakened; the
// caller must do both. Null means that Produce failed, and the text then shows the type ID as
// eight hex digits, 300 as 0x0000012C.
Component* CreateComponentOfType(const Vuruz::Type* type, core::string* error)
{
    Object* object = Produce(&TypeRecords::Component, type, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
    {
        SetError(error, FormatString("Failure to create component of type '%s' (0x%08X)", type->GetName(),
                                     static_cast<uint32_t>(type->GetPersistentTypeID())));
        return nullptr;
    }
    object->ResetFields();
    return static_cast<Component*>(object);
}

// Attaches a single component and does not check conflicts or requirements; AddComponent has
// planned those beforehand. Null means that creation failed, that a plain Transform was already
// there, or that the component was destroyed by its own setup.
Component* GameObject::AddComponentInternal(GameObject& gameObject, const Vuruz::Type* type,
                                            ScriptingClassPtr scriptClass, Object* script, core::string* error)
{
    if (type == &TypeRecords::Transform && gameObject.FindComponentOfExactType(type) != nullptr)
    {
        SetError(error, FormatString("Can't add a %s component because one is already added.", type->GetName()));
        return nullptr;
    }
    Component* component = CreateComponentOfType(type, error);
    if (component == nullptr)
        return nullptr;
    const int32_t instanceID = component->GetInstanceID();

    if (type->IsDerivedFrom(&TypeRecords::Transform))
    {
        // A new transform takes over from the current one instead of being listed beside it; on a
        // game object without one it goes to the front of the list.
        if (gameObject.GetTransformPtr() != nullptr)
        {
            gameObject.ReplaceTransform(*component);
            if (s_Hooks.resetLayoutDefaults != nullptr)
                s_Hooks.resetLayoutDefaults(component);
        }
        else
        {
            gameObject.AddComponentAtFront(*component);
            component->ResetFields();
            component->Reset();
        }
    }
    else
    {
        gameObject.AddComponentAtEnd(*component);
        if (IsScriptType(type) && s_Hooks.setScript != nullptr)
        {
            // The script is connected before the fields are reset, so that Reset already works on
            // a component that knows its class. Connecting it can run code that destroys the
            // component, hence the lookup right after.
            s_Hooks.setScript(*component, scriptClass, script);
            if (!ObjectStillExists(instanceID, component))
                return nullptr;
        }
        component->ResetFields();
        component->Reset();
        if (!ObjectStillExists(instanceID, component))
            return nullptr;
    }

    // The game object hears of the component once its defaults are in place and before it awakes.
    MessageData data = MessageData::FromPointer(&TypeRecords::Component, component);
    gameObject.SendMessageAny(EngineMessages::OnDidAddComponent, data);
    component->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    return component;
}

// Nothing is attached unless the whole plan is accepted. After that, a step that fails does not
// stop the later ones, and the result is that of the last step, which is the requested component
// and not one of its requirements.
Component* AddComponent(GameObject& gameObject, const Vuruz::Type* type, ScriptingClassPtr scriptClass,
                        core::string* error)
{
    if (type == nullptr)
        return nullptr;
    AddComponentRequests toAdd(kMemTempAlloc);
    AddComponentRequests pending(kMemTempAlloc);
    if (!CanAddComponent(gameObject, type, scriptClass, toAdd, pending, error) || toAdd.empty())
        return nullptr;
    Component* last = nullptr;
    for (size_t i = 0; i < toAdd.size(); ++i)
    {
        const AddComponentRequest request = toAdd[i];
        Object* script = request.scriptClass != nullptr && s_Hooks.getScriptAsset != nullptr
                             ? s_Hooks.getScriptAsset(request.scriptClass)
                             : nullptr;
        // Each step writes to its own string, because SetError overwrites; the texts are then
        // joined onto whatever the caller's string already holds.
        core::string stepError(kMemTempAlloc);
        last = GameObject::AddComponentInternal(gameObject, request.type, request.scriptClass, script, &stepError);
        if (error != nullptr)
            *error += stepError;
    }
    return last;
}

Component* AddComponentByName(GameObject& gameObject, const char* className, core::string* error)
{
    // The terminating zero is not part of the prefix, so 13 - 1 = 12 characters are skipped:
    // "VuruzEngine.Camera" is looked up as "Camera". Names without the prefix are used as they
    // are.
    const size_t prefixLength = sizeof(kVuruzEnginePrefix) - 1;
    if (std::strncmp(className, kVuruzEnginePrefix, prefixLength) == 0)
        className += prefixLength;
    // Engine types win over script classes. An engine type that is not a component does not end
    // the search, since a script class may carry the same name; it only decides which error is
    // given at the end.
    const Vuruz::Type* type = Vuruz::Type::FindTypeByName(className);
    if (type != nullptr && type->IsDerivedFrom(&TypeRecords::Component))
        return AddComponent(gameObject, type, nullptr, error);
    ScriptingClassPtr scriptClass =
        s_Hooks.findScriptClassByName != nullptr ? s_Hooks.findScriptClassByName(className) : nullptr;
    if (scriptClass != nullptr)
        return AddComponent(gameObject, &TypeRecords::MonoBehaviour, scriptClass, error);
    if (type != nullptr)
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
    else
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", className));
    return nullptr;
}

void AddComponentsByNames(GameObject& gameObject, const char* firstClassName, ...)
{
    va_list names;
    va_start(names, firstClassName);
    AddComponentsByNamesV(gameObject, firstClassName, names);
    va_end(names);
}

// Bypasses the planning and also the Reset, the message and the awakening that AddComponent
// performs, so these are left to the caller. Failure gives null without any text.
Component* AddNewComponentUnchecked(GameObject& gameObject, const Vuruz::Type* type)
{
    Component* component = CreateComponentOfType(type, nullptr);
    if (component != nullptr)
        gameObject.AddComponentAtEnd(*component);
    return component;
}

void ResetObjectToDefaults(Object& object)
{
    // Default fields come first, then the type's own Reset on top of them, and the awakening last
    // so that it works with the final values.
    object.ResetFields();
    object.Reset();
    object.AwakeFromLoad(kAwakeFromLoadInactive);
}

GameObject& CreateGameObject(const char* name, ...)
{
    va_list names;
    va_start(names, name);
    // The component names after name must be const char* and end with a null pointer. The hide
    // flags stay untouched here: the 0 is not applied.
    GameObject& gameObject = NewGameObject(name, false, 0, true, names);
    va_end(names);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int32_t hideFlags, ...)
{
    va_list names;
    va_start(names, hideFlags);
    // Passing 0 as hideFlags does set the flags to 0, unlike CreateGameObject, which leaves them
    // alone. The same null-terminated list of names follows.
    GameObject& gameObject = NewGameObject(name, true, hideFlags, activate, names);
    va_end(names);
    return gameObject;
}

// --- Removing and destroying --------------------------------------------------------------------------

bool CanRemoveComponent(Component& component, const Vuruz::Type* ignoreType, core::string* error)
{
    // Returns false without touching the error when there is no owner or the owner does not list
    // the component. Callers should therefore clear the string first and expect it to stay empty.
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    if (component.GetType() == &TypeRecords::Transform)
    {
        SetError(error, FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game "
                                     "object, please call 'Destroy' on the game object instead. Destroying the "
                                     "transform component is not allowed.",
                                     gameObject->GetName()));
        return false;
    }
    core::string dependents(kMemTempAlloc);
    // The component counts itself, so 1 means it is the only one of its kind and 2 that another
    // would remain.
    int equivalents = 0;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const Component& other = gameObject->GetComponentAtIndex(i);
        if (AreEquivalent(other, component))
            ++equivalents;
        const ComponentTypeList required = FindRequiredComponents(other.GetType());
        for (size_t r = 0; r < required.size(); ++r)
        {
            // Counts as a dependency when the component meets the requirement and ignoreType, if
            // given, would not.
            if (component.IsDerivedFrom(required[r]) &&
                (ignoreType == nullptr || !ignoreType->IsDerivedFrom(required[r])))
            {
                if (!dependents.empty())
                    dependents += ", ";
                dependents += other.GetType()->GetName();
                // One matching requirement is enough; going on could list the same dependent
                // twice.
                break;
            }
        }
    }
    // Dependents block the removal only if no equivalent is left. With two equal components and
    // one dependent, equivalents is 2 and one may go; the next attempt finds 1 and is refused.
    if (!dependents.empty() && equivalents < 2)
    {
        SetError(error, FormatString("Can't remove %s because %s depends on it", GetDisplayName(component).c_str(),
                                     dependents.c_str()));
        return false;
    }
    // Success clears the text, so an old message in the caller's string is not mistaken for a new
    // one.
    SetError(error, core::string(kMemTempAlloc));
    return true;
}

// Refuses objects with bit 64 set in their hide flags. CheckDestroyAllowed does not look at this
// bit, so a caller that has to respect it must ask here as well.
bool IsDestroyAllowedNow(Object* object)
{
    if (object == nullptr || (object->GetHideFlags() & 64) == 0)
        return true;
    const core::string message =
        FormatString("Destroying object \"%s\" is not allowed at this time.", object->GetName());
    ErrorStringObject(message.c_str(), object->GetInstanceID());
    return false;
}

// A null object is allowed, and DestroyObjectInternal then does nothing with it. The
// skipDependencyCheck argument matters for components only.
bool CheckDestroyAllowed(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr)
        return true;
    if (object->IsDerivedFrom(&TypeRecords::Component))
        return CheckComponentDestroyAllowed(*static_cast<Component*>(object), skipDependencyCheck);
    if (object->IsDerivedFrom(&TypeRecords::GameObject))
        return CheckGameObjectDestroyAllowed(*static_cast<GameObject*>(object));
    if (IsAssetBundle(*object))
    {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to "
                          "destroy an AssetBundle.",
                          object->GetInstanceID());
        return false;
    }
    return true;
}

// Does not repeat the permission checks, but a game object still has to pass CanTearDownNow. An
// asset bundle is passed over without a message, as CheckDestroyAllowed is the one that reports
// it.
void DestroyObjectInternal(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(&TypeRecords::Component))
        DestroyComponent(*static_cast<Component*>(object));
    else if (object->IsDerivedFrom(&TypeRecords::GameObject))
        DestroyGameObject(*static_cast<GameObject*>(object));
    else if (!IsAssetBundle(*object))
        DeleteObject(object);
}

void DestroyObjectChecked(Object* object, bool skipDependencyCheck)
{
    if (CheckDestroyAllowed(object, skipDependencyCheck))
        DestroyObjectInternal(object);
}

void DestroyObjectsOfUnloadedScenes()
{
    if (s_Hooks.endGeometryJobFrame != nullptr)
        s_Hooks.endGeometryJobFrame();
    const uint64_t start = GetMonotonicAbsoluteTime();
    if (s_Hooks.markUnloadingScenes != nullptr)
        s_Hooks.markUnloadingScenes();

    // Holds IDs and not pointers, because destroying one game object also deletes its descendants,
    // which may be further down this list.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    {
        // The full list lives in its own scope, so its memory is released before the teardown
        // begins.
        dynamic_array<int32_t> all(kMemTempAlloc);
        FindInstanceIDsOfType(&TypeRecords::GameObject, all, false);
        for (size_t i = 0; i < all.size(); ++i)
        {
            Object* object = InstanceIDToObject(all[i]);
            if (object != nullptr && !object->IsPersistent() && !object->HasHideFlagValue4())
                instanceIDs.push_back(all[i]);
        }
    }
    // Roots first, so that whole subtrees go in one teardown; then whatever is left.
    for (size_t i = 0; i < instanceIDs.size(); ++i)
    {
        // Looked up again each time, since an earlier step may have deleted the object; the type
        // is checked once more before the cast.
        Object* object = InstanceIDToObject(instanceIDs[i]);
        if (object != nullptr && object->IsDerivedFrom(&TypeRecords::GameObject) &&
            GetHierarchyParent(static_cast<GameObject*>(object)->QueryComponentByType(&TypeRecords::Transform)) ==
                nullptr)
            DestroyObjectChecked(object, false);
    }
    // Catches objects whose root was not in the list or was refused, and tries refused roots
    // again. IDs of objects already gone resolve to null, which passes through without effect.
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        DestroyObjectChecked(InstanceIDToObject(instanceIDs[i]), false);

    if (s_Hooks.finishUnloadingScenes != nullptr)
        s_Hooks.finishUnloadingScenes();
    GetGlobalCallbacks().afterReplacedScenesUnloaded.Invoke();
    // Unused assets are unloaded last, when the destroyed objects and the listeners of the
    // callback no longer need them.
    if (s_Hooks.unloadUnusedAssets != nullptr)
        s_Hooks.unloadUnusedAssets();

    // The time covers marking, destroying, the callbacks and the unloading of assets, but not the
    // geometry hook, which ran before the clock was read.
    PrintfConsole("UnloadTime: %f ms\n", AbsoluteTimeToMilliseconds(GetMonotonicAbsoluteTime() - start));
}

// --- Texts --------------------------------------------------------------------------------------------

core::string GetHierarchyPath(Object* object)
{
    // Walks from the object up to its root and puts each name in front: "Gun", then "Arm/Gun",
    // then "Player/Arm/Gun". The path is empty for null, for a component without an owner, for
    // other kinds of object and for a game object without a transform.
    core::string path(kMemTempAlloc);
    if (object == nullptr)
        return path;
    GameObject* gameObject = nullptr;
    if (object->IsDerivedFrom(&TypeRecords::Component))
        gameObject = static_cast<Component*>(object)->GetGameObjectPtr();
    else if (object->IsDerivedFrom(&TypeRecords::GameObject))
        gameObject = static_cast<GameObject*>(object);
    if (gameObject == nullptr)
        return path;
    for (Component* transform = gameObject->QueryComponentByType(&TypeRecords::Transform); transform != nullptr;
         transform = GetHierarchyParent(transform))
    {
        core::string joined(transform->GetName(), kMemTempAlloc);
        if (!path.empty())
        {
            joined += "/";
            joined += path;
        }
        path = joined;
    }
    return path;
}

// An empty path stays empty and gets no prefix, so callers can append the result to a message
// without testing it.
core::string GetGameObjectScenePath(Object* object)
{
    const core::string path = GetHierarchyPath(object);
    if (path.empty())
        return core::string(kMemTempAlloc);
    return FormatString("Scene hierarchy path \"%s\"", path.c_str());
}

// Gives the object's name with its type in brackets, such as "Main (VuruzEngine.Camera)". A script
// component shows its full class name without that prefix, provided the hooks supply it; otherwise
// its native type is shown.
core::string ObjectToString(Object* object)
{
    if (object == nullptr)
        return core::string("null", kMemTempAlloc);
    core::string typeText(kMemTempAlloc);
    const ScriptingClassPtr scriptClass =
        object->IsDerivedFrom(&TypeRecords::Component) ? GetScriptClassOf(*static_cast<Component*>(object)) : nullptr;
    if (scriptClass != nullptr && s_Hooks.getScriptFullClassName != nullptr)
        typeText = s_Hooks.getScriptFullClassName(scriptClass);
    else
        typeText = FormatString("VuruzEngine.%s", object->GetType()->GetName());
    return FormatString("%s (%s)", object->GetName(), typeText.c_str());
}

#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// A managed script class as the object model sees it: opaque, owned by the scripting host.
struct ScriptingClass;
typedef ScriptingClass* ScriptingClassPtr;

// One component to add: its native type and, for a script component, its script class.
struct AddComponentRequest
{
    const Vuruz::Type* type;
    ScriptingClassPtr scriptClass;
};
typedef dynamic_array<AddComponentRequest> AddComponentRequests;

// --- Adding components ------------------------------------------------------------------------------
// Refusals return null or false and put the message into error when one is given; without one they
// stay silent.

Vuruz::Component* AddComponent(GameObject& gameObject, const Vuruz::Type* type, ScriptingClassPtr scriptClass,
                               core::string* error);
// A leading "VuruzEngine." is ignored; native classes first, then script classes.
Vuruz::Component* AddComponentByName(GameObject& gameObject, const char* className, core::string* error);
// Class names (const char*) up to a null; each failure is logged with the game object as context.
void AddComponentsByNames(GameObject& gameObject, const char* firstClassName, ...);
// Appends to toAdd what must be added, each required component before the one requiring it.
bool CanAddComponent(GameObject& gameObject, const Vuruz::Type* type, ScriptingClassPtr scriptClass,
                     AddComponentRequests& toAdd, AddComponentRequests& pending, core::string* error);
// An abstract required type cannot be added for the caller: refuses, naming its concrete descendants.
bool CheckRequiredComponents(GameObject& gameObject, const Vuruz::Type* required, core::string* error);
Vuruz::Component* CreateComponentOfType(const Vuruz::Type* type, core::string* error);
// Creates, appends and wakes a component without any rule check.
Vuruz::Component* AddNewComponentUnchecked(GameObject& gameObject, const Vuruz::Type* type);
void ResetObjectToDefaults(Object& object);

// The engine's factory of game objects: named, active, with the components named up to a null.
GameObject& CreateGameObject(const char* name, ...) __attribute__((sentinel));
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int32_t hideFlags, ...)
    __attribute__((sentinel));

// --- Removing and destroying ------------------------------------------------------------------------

// ignoreType: a required class that does not count as a dependency (Transform when a Transform is
// replaced); null for none.
bool CanRemoveComponent(Vuruz::Component& component, const Vuruz::Type* ignoreType, core::string* error);
bool IsDestroyAllowedNow(Object* object);
// Logs why a destruction is refused.
bool CheckDestroyAllowed(Object* object, bool skipDependencyCheck);
void DestroyObjectInternal(Object* object);
void DestroyObjectChecked(Object* object, bool skipDependencyCheck);
// Destroys what the scenes that finished unloading left behind.
void DestroyObjectsOfUnloadedScenes();

// --- Texts for messages ------------------------------------------------------------------------------

// Root name first, "/" between; empty for objects that are neither game objects nor components.
core::string GetHierarchyPath(Object* object);
core::string GetGameObjectScenePath(Object* object);
core::string ObjectToString(Object* object);

// --- Seams filled at start-up by the layers above ---------------------------------------------------
// Every entry may be null: the step it stands for is then skipped (no scripts, no scene manager,
// deletion at once).
struct GameObjectUtilityHooks
{
    // Transform library: the Transform-slot reset a replacing transform gets instead of
    // ResetFields and Reset, and the detaching of a transform subtree before it is destroyed.
    void (*resetLayoutDefaults)(Vuruz::Component* transform);
    void (*detachForDestroy)(Vuruz::Component* transform);

    // Batch deletion: deletes and frees the objects in the given order.
    void (*deleteBatch)(Object* const* objects, size_t count);

    // Scripting host. canAddScriptComponent runs the script checks of a script request (file
    // match, single-instance scripts, required classes, adding what they need to toAdd).
    bool (*canAddScriptComponent)(GameObject& gameObject, const Vuruz::Type* type, ScriptingClassPtr scriptClass,
                                  AddComponentRequests& toAdd, AddComponentRequests& pending, core::string* error);
    ScriptingClassPtr (*findScriptClassByName)(const char* name);
    Object* (*getScriptAsset)(ScriptingClassPtr scriptClass);
    // Gives a new script component its script (the asset when given, else the class).
    void (*setScript)(Vuruz::Component& component, ScriptingClassPtr scriptClass, Object* script);
    // The script class of a script component, null when it has none.
    ScriptingClassPtr (*getScriptClass)(const Vuruz::Component& component);
    const char* (*getScriptClassName)(ScriptingClassPtr scriptClass);
    core::string (*getScriptFullClassName)(ScriptingClassPtr scriptClass);
    bool (*isScriptBeingDestroyed)(const Vuruz::Component& component);

    // Graphics device and scene manager, for the clean-up after scenes were unloaded.
    void (*endGeometryJobFrame)();
    // Load state 2 (unloading) becomes 3 for every scene.
    void (*markUnloadingScenes)();
    void (*finishUnloadingScenes)();
    void (*unloadUnusedAssets)();
};

void SetGameObjectUtilityHooks(const GameObjectUtilityHooks& hooks);
const GameObjectUtilityHooks& GetGameObjectUtilityHooks();

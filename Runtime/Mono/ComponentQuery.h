#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

class GameObject;
namespace Vuruz
{
class Type;
}

// One search of a game object's components by managed type, as the binding calls fill it in.
struct ComponentQuery
{
    enum Direction : int32_t
    {
        kChildren = 0,
        kParents = 1,
    };

    // Searched first.
    GameObject* gameObject;
    // The managed System.Type asked for.
    ScriptingObjectPtr type;
    // A core-library List`1 to fill, or null.
    ScriptingObjectPtr resultList;
    // Also the children or the parents; false searches the game object alone.
    bool recursive;
    // Stop at the first match and return it.
    bool single;
    // Recursive searches only: also search inactive game objects.
    bool includeInactive;
    // kChildren or kParents; any other value searches nothing.
    int32_t direction;
    // A result array of the asked class; false makes it VuruzEngine.Component[].
    bool typedResult;
    // Set by some callers; the search does not read them.
    uint8_t unreadFlags[2];
};

// How components are matched against the asked class.
enum ComponentQueryKind
{
    // The class is paired with a native type: the component's type is it or derived from it.
    kComponentQueryNative,
    // A script class: the behaviour's script class is it or derived from it.
    kComponentQueryScript,
    // An interface: the script class, or the managed class registered for the component's native
    // type, implements it.
    kComponentQueryInterface,
};

struct ComponentQueryType
{
    ComponentQueryKind kind;
    ScriptingClassPtr klass;
    // The paired native type of the native kind, else null.
    const Vuruz::Type* nativeType;
};

// From the type's class; null class and no scripting manager classify as the script kind (which
// then matches nothing, or only script classes).
ComponentQueryType ClassifyComponentQueryType(ScriptingClassPtr klass);

// Single mode: the wrapper of the component found, or null. With a result list: null once the list
// holds the results. Otherwise: a new managed array of the results. A null type or an unfinished
// hierarchy stores its managed exception in the slot (and returns null); nothing is raised.
ScriptingObjectPtr GetComponentsImplementation(const ComponentQuery& query, ScriptingExceptionPtr* exception);
// The same, then raises the stored exception into the managed caller.
ScriptingObjectPtr GetComponentsImplementationRaising(const ComponentQuery& query);
// The first matching component's wrapper, or null; engine component types take one scan of the
// component list. A null type raises.
ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr type);

#pragma once
#include <cstddef>
#include <cstdint>

class GameObject;
namespace Vuruz
{
class Component;
}

// The transform library sits above the object model; it installs these at its start-up so that
// game objects can walk their hierarchy. Every argument named transform is a Transform-derived
// component. Every entry may be null: then each game object is a root without children, and
// transform replacement or merging only rearranges the component list.
struct TransformHierarchyHooks
{
    // The parent transform, or null for a root.
    Vuruz::Component* (*getParent)(Vuruz::Component* transform);
    size_t (*getChildCount)(Vuruz::Component* transform);
    Vuruz::Component* (*getChild)(Vuruz::Component* transform, size_t index);

    // The hierarchy side of GameObject::ReplaceTransform: newTransform takes oldTransform's parent
    // slot (or scene root entry), its children and its hierarchy slot, and copies the node's
    // position, rotation and scale into its own fields (a RectTransform also sets its anchored
    // position from the local x and y). The component list is the game object's business.
    void (*replaceTransform)(Vuruz::Component* oldTransform, Vuruz::Component* newTransform);
    // Called once the replaced transform was deleted: announces the change to the dispatch.
    void (*didReplaceTransform)(Vuruz::Component* newTransform);
    // Moves source's children to target; with copyValues also the local position, rotation and
    // scale (and the anchored values when target is a RectTransform).
    void (*mergeTransform)(Vuruz::Component* source, Vuruz::Component* target, bool copyValues);

    // The handle of the scene holding the root of the transform's hierarchy, -1 when none.
    int32_t (*getRootSceneHandle)(Vuruz::Component* transform);
    // The scene manager's active scene, -1 when there is none.
    int32_t (*getActiveSceneHandle)();
    // The culling mask of the scene holding the root of the transform's hierarchy; all bits when none.
    uint64_t (*getRootSceneMask)(Vuruz::Component* transform);
};

void SetTransformHierarchyHooks(const TransformHierarchyHooks& hooks);
const TransformHierarchyHooks& GetTransformHierarchyHooks();

// Walks through the hooks; a null transform or missing hooks give a root without children.
Vuruz::Component* GetHierarchyParent(Vuruz::Component* transform);
size_t GetHierarchyChildCount(Vuruz::Component* transform);
GameObject* GetHierarchyChildGameObject(Vuruz::Component* transform, size_t index);

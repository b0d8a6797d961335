#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/DynamicArray.h"

// Test tear-down: destroys every game object still alive through its root, children with their
// parents, as a scene unload does; by instance ID, since a destroy takes its children with it.
inline void DestroyRootGameObjects()
{
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::GameObject, leftovers, false);
    std::vector<int32_t> roots;
    for (Object* object : leftovers)
    {
        Transform* transform = static_cast<GameObject*>(object)->QueryComponent<Transform>();
        if (transform == nullptr || transform->GetParent() == nullptr)
            roots.push_back(object->GetInstanceID());
    }
    for (int32_t id : roots)
        if (Object* gameObject = InstanceIDToObject(id))
            DestroyObjectInternal(gameObject);
}

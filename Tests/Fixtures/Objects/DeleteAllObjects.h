#pragma once
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Utilities/DynamicArray.h"

// Test tear-down: deletes every object still alive, whatever created it.
inline void DeleteAllObjects()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
    for (Object* object : objects)
        DeleteObject(object);
}

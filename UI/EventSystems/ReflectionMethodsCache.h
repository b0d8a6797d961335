#pragma once
#include <cstring>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.UI.ReflectionMethodsCache: delegates to the engine's physics queries, found once by
// reflection so that the library runs without a physics module; a query that is not there is null.
struct VuruzEngine_UI_ReflectionMethodsCache
{
    ScriptingObject header;
    System_MulticastDelegate* raycast3D;
    System_MulticastDelegate* raycast3DAll;
    System_MulticastDelegate* raycast2D;
    System_MulticastDelegate* rayIntersectionAll2D;
    System_MulticastDelegate* rayIntersectionNonAlloc2D;
    System_MulticastDelegate* raycastNonAlloc3D;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ReflectionMethodsCache);

struct VuruzEngine_UI_ReflectionMethodsCache_StaticFields
{
    VuruzEngine_UI_ReflectionMethodsCache* s_Instance;
};

// Made on the first request, the same object afterwards.
VuruzEngine_UI_ReflectionMethodsCache* ReflectionMethodsCache_get_instance();

// The queries through their delegates; each needs its delegate set. A managed error of the query
// reaches the caller.
bool UIPhysicsRaycast3D(System_MulticastDelegate* query, VuruzEngine_Ray ray, void* hit, float distance, int32_t mask);
ScriptingArray* UIPhysicsRayAll(System_MulticastDelegate* query, VuruzEngine_Ray ray, float distance, int32_t mask);
int32_t UIPhysicsRayNonAlloc(System_MulticastDelegate* query, VuruzEngine_Ray ray, ScriptingArray* hits, float distance,
                             int32_t mask);
// The hit record comes back boxed; it is copied out into hit (of the record's size).
void UIPhysicsRaycast2D(System_MulticastDelegate* query, VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                        float distance, int32_t mask, void* hit, uint32_t hitSize);

// A class of an engine module found by name; null when the module is not there.
ScriptingClass* UIEngineClass(const char* image, const char* name);

// Where a physics hit record keeps what the raycasters read, found by reflection on the hit class,
// so the library needs no physics module to build; offsets are into the unboxed record.
struct UIPhysicsHitLayout
{
    ScriptingClass* klass = nullptr;
    uint32_t size = 0;
    uint32_t point = 0;
    uint32_t normal = 0;
    uint32_t distance = 0;
    uint32_t collider = 0;
};
// Null class when the module or one of the fields is missing.
UIPhysicsHitLayout UIPhysicsHitLayoutOf(const char* image, const char* className);

template <typename T>
T UIHitField(const ScriptingArray* hits, const UIPhysicsHitLayout& layout, int32_t index, uint32_t offset)
{
    const char* record = static_cast<const char*>(scripting_array_element_address(
                             const_cast<ScriptingArray*>(hits), layout.size, static_cast<uintptr_t>(index))) +
                         offset;
    T value;
    std::memcpy(&value, record, sizeof(T));
    return value;
}

/*
 * Finds the physics queries by name and signature at run time and calls them through managed
 * delegates, so nothing here links to a physics module. The first call to
 * ReflectionMethodsCache_get_instance fills one cached object whose delegates stay null where a
 * class or overload is not found. The UIPhysics functions take such a delegate, pack the arguments
 * for it and unbox or copy the result, with Call turning a null delegate or a managed exception
 * into a raised one. UIPhysicsHitLayoutOf does the same kind of lookup for hit records, giving
 * field offsets instead of delegates. The class definitions at the end register the cache and its
 * nested delegate types.
 */
#include "UI/EventSystems/ReflectionMethodsCache.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Platform/VO2ROD/ScriptingType.h"

// One list feeds both the struct declarations below and the class definitions near the end, so a
// delegate type added here gets both.
#define UI_REFLECTION_DELEGATES(X)    \
    X(Raycast3DCallback)              \
    X(RaycastAll3DCallback)           \
    X(Raycast2DCallback)              \
    X(RayIntersectionAll2DCallback)   \
    X(RayIntersectionNonAlloc2DCallback) \
    X(RaycastNonAlloc3DCallback)

// The delegate base is the sole member, so a pointer to any of these types can be handled as a
// System_MulticastDelegate pointer.
#define UI_DECLARE_DELEGATE(Name)                          \
    struct VuruzEngine_UI_ReflectionMethodsCache_##Name    \
    {                                                      \
        System_MulticastDelegate base;                     \
    };                                                     \
    VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ReflectionMethodsCache_##Name);
UI_REFLECTION_DELEGATES(UI_DECLARE_DELEGATE)
#undef UI_DECLARE_DELEGATE

namespace
{
typedef VuruzEngine_UI_ReflectionMethodsCache Self;

// The public method of that name whose parameters are exactly these types.
const ScriptingMethod* FindMethod(ScriptingClass* klass, const char* name, const std::vector<const char*>& parameters)
{
    // A class that was not found gives no method, which Bind in turn passes on as a null delegate.
    if (klass == nullptr)
        return nullptr;
    std::vector<ScriptingMethodPtr> methods;
    scripting_class_collect_methods(klass, methods);
    for (ScriptingMethodPtr method : methods)
    {
        // Overloads share a name, so the name, access and parameter count are checked before any
        // type name is built. Public access is more than one bit in .NET method attributes, so the
        // masked value is compared as a whole; a nonzero test would let other access levels
        // through.
        if (std::strcmp(scripting_method_get_name(method), name) != 0 ||
            (scripting_method_get_flags(method) & kMethodAttrPublic) != kMethodAttrPublic ||
            scripting_method_get_param_count(method) != parameters.size())
            continue;
        bool same = true;
        // Stops at the first parameter that differs. With no parameters the loop does not run and
        // the method matches.
        for (uint32_t i = 0; i < parameters.size() && same; ++i)
        {
            // The name is a heap string owned by this loop, so it is freed on each pass, match or
            // not. By-reference and array types carry their suffix: "VuruzEngine.RaycastHit&" does
            // not match "VuruzEngine.RaycastHit[]".
            char* typeName = scripting_type_get_name(scripting_method_get_param_type(method, i));
            same = std::strcmp(typeName, parameters[i]) == 0;
            std::free(typeName);
        }
        if (same)
            return method;
    }
    return nullptr;
}

// The null target suits the static query methods. A null method gives a null delegate, not an
// error, so the failure shows only when the query is used.
System_MulticastDelegate* Bind(ScriptingClass* delegateClass, const ScriptingMethod* method)
{
    return method != nullptr ? ManagedDelegate::Create(delegateClass, nullptr, method) : nullptr;
}

// Each delegate is looked up on its own: without the 2D class the three 2D fields are null while
// the 3D ones still work.
void ReflectionMethodsCache_ctor(Self* self)
{
    ScriptingClass* physics = UIEngineClass("VuruzEngine.PhysicsModule.dll", "Physics");
    ScriptingClass* physics2D = UIEngineClass("VuruzEngine.Physics2DModule.dll", "Physics2D");
    const char* ray = "VuruzEngine.Ray";
    const char* single = "System.Single";
    const char* int32 = "System.Int32";
    // The parameter order here must equal the order of the argument array in UIPhysicsRaycast3D,
    // since the invocation passes bare pointers. The other signatures are tied to their wrappers
    // in the same way.
    self->raycast3D = Bind(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache_Raycast3DCallback),
                           FindMethod(physics, "Raycast", {ray, "VuruzEngine.RaycastHit&", single, int32}));
    self->raycast2D = Bind(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache_Raycast2DCallback),
                           FindMethod(physics2D, "Raycast", {"VuruzEngine.Vector2", "VuruzEngine.Vector2", single, int32}));
    self->raycast3DAll = Bind(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache_RaycastAll3DCallback),
                              FindMethod(physics, "RaycastAll", {ray, single, int32}));
    self->rayIntersectionAll2D = Bind(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache_RayIntersectionAll2DCallback),
                                      FindMethod(physics2D, "GetRayIntersectionAll", {ray, single, int32}));
    // The array parameter sets this signature apart from the allocating query above and lets the
    // caller supply the storage for the hits.
    self->rayIntersectionNonAlloc2D =
        Bind(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache_RayIntersectionNonAlloc2DCallback),
             FindMethod(physics2D, "GetRayIntersectionNonAlloc", {ray, "VuruzEngine.RaycastHit2D[]", single, int32}));
    self->raycastNonAlloc3D = Bind(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache_RaycastNonAlloc3DCallback),
                                   FindMethod(physics, "RaycastNonAlloc", {ray, "VuruzEngine.RaycastHit[]", single, int32}));
}

void ReflectionMethodsCache_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_ReflectionMethodsCache)->s_Instance = nullptr;
}

// Shared path of all the wrappers. It raises for a null delegate before invoking, and raises a
// managed exception again before the result is returned, so the wrappers do not unbox the result
// of a failed call.
ScriptingObject* Call(System_MulticastDelegate* query, void** arguments)
{
    if (query == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = ManagedDelegate::Invoke(query, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}
} // namespace

Self* ReflectionMethodsCache_get_instance()
{
    // The class constructor sets s_Instance to null, so it has to run before the field is read or
    // filled; run later, it would drop the cached object.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache));
    VuruzEngine_UI_ReflectionMethodsCache_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_UI_ReflectionMethodsCache);
    if (statics->s_Instance == nullptr)
    {
        Self* cache = vo2rod_collections::NewObject<Self>(VO2ROD_CLASS(VuruzEngine_UI_ReflectionMethodsCache));
        ReflectionMethodsCache_ctor(cache);
        // Stored only once the constructor has finished, so an exception in the lookup leaves the
        // field null and the next request starts again.
        statics->s_Instance = cache;
    }
    return statics->s_Instance;
}

ScriptingClass* UIEngineClass(const char* image, const char* name)
{
    // The image name is that of the module's assembly file, and the class is sought only in the
    // VuruzEngine namespace.
    ScriptingAssembly* assembly = scripting_domain_assembly_open(scripting_domain_get(), image);
    return assembly != nullptr ? scripting_class_from_name(scripting_assembly_get_image(assembly), "VuruzEngine", name)
                               : nullptr;
}

UIPhysicsHitLayout UIPhysicsHitLayoutOf(const char* image, const char* className)
{
    UIPhysicsHitLayout layout;
    ScriptingClass* klass = UIEngineClass(image, className);
    if (klass == nullptr)
        return layout;
    // The two arrays run in parallel: the offset of names[i] is written through offsets[i], so an
    // entry must be added to both and to the loop bound.
    const char* names[] = {"m_Point", "m_Normal", "m_Distance", "m_Collider"};
    uint32_t* offsets[] = {&layout.point, &layout.normal, &layout.distance, &layout.collider};
    for (size_t i = 0; i < 4; ++i)
    {
        // For example, a field 12 bytes past the object header in the boxed record gets offset 12.
        ScriptingFieldPtr field = scripting_class_get_field_from_name(klass, names[i]);
        if (field == nullptr)
            return layout;
        // Field records give boxed offsets.
        *offsets[i] = scripting_field_get_offset(field) - static_cast<uint32_t>(kScriptingObjectHeaderSize);
    }
    // Set last, so a non-null class means that all four offsets were found. After an early return
    // some offsets may already be filled and must not be used.
    layout.klass = klass;
    // The unboxed size, which UIHitField uses as the distance between elements of a hit array.
    layout.size = scripting_class_value_size(klass);
    return layout;
}

bool UIPhysicsRaycast3D(System_MulticastDelegate* query, VuruzEngine_Ray ray, void* hit, float distance, int32_t mask)
{
    // Value types go in by address. The hit pointer is already the address of the caller's record,
    // so it is passed as it is for the query to write to.
    void* arguments[] = {&ray, hit, &distance, &mask};
    return *static_cast<bool*>(scripting_object_unbox(Call(query, arguments)));
}

ScriptingArray* UIPhysicsRayAll(System_MulticastDelegate* query, VuruzEngine_Ray ray, float distance, int32_t mask)
{
    void* arguments[] = {&ray, &distance, &mask};
    // An array is a reference type, so the result is the object itself and needs no unboxing.
    return reinterpret_cast<ScriptingArray*>(Call(query, arguments));
}

int32_t UIPhysicsRayNonAlloc(System_MulticastDelegate* query, VuruzEngine_Ray ray, ScriptingArray* hits, float distance,
                             int32_t mask)
{
    // The array reference is passed directly, unlike the values around it; the returned integer is
    // boxed and is read out below.
    void* arguments[] = {&ray, hits, &distance, &mask};
    return *static_cast<int32_t*>(scripting_object_unbox(Call(query, arguments)));
}

void UIPhysicsRaycast2D(System_MulticastDelegate* query, VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                        float distance, int32_t mask, void* hit, uint32_t hitSize)
{
    void* arguments[] = {&origin, &direction, &distance, &mask};
    // Copies exactly hitSize bytes, so hitSize must not exceed either the boxed record or the
    // buffer behind hit.
    std::memcpy(hit, scripting_object_unbox(Call(query, arguments)), hitSize);
}

// The namespace is empty because a nested type takes its place from the declaring type.
#define UI_DEFINE_DELEGATE(Name)                                                                              \
    VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ReflectionMethodsCache_##Name, VUZ_UI_LIBRARY_IMAGE, "", #Name,           \
                       VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)           \
        builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_ReflectionMethodsCache));                              \
    VO2ROD_CLASS_END()
UI_REFLECTION_DELEGATES(UI_DEFINE_DELEGATE)
#undef UI_DEFINE_DELEGATE

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ReflectionMethodsCache, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI",
                   "ReflectionMethodsCache", VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    const uint32_t field = kFieldAttrPublic;
    // A slash separates the declaring type from the nested one; each name must match a delegate
    // class defined above.
    VO2ROD_FIELD(raycast3D, "VuruzEngine.UI.ReflectionMethodsCache/Raycast3DCallback", field);
    VO2ROD_FIELD(raycast3DAll, "VuruzEngine.UI.ReflectionMethodsCache/RaycastAll3DCallback", field);
    VO2ROD_FIELD(raycast2D, "VuruzEngine.UI.ReflectionMethodsCache/Raycast2DCallback", field);
    VO2ROD_FIELD(rayIntersectionAll2D, "VuruzEngine.UI.ReflectionMethodsCache/RayIntersectionAll2DCallback", field);
    VO2ROD_FIELD(rayIntersectionNonAlloc2D, "VuruzEngine.UI.ReflectionMethodsCache/RayIntersectionNonAlloc2DCallback",
                 field);
    VO2ROD_FIELD(raycastNonAlloc3D, "VuruzEngine.UI.ReflectionMethodsCache/RaycastNonAlloc3DCallback", field);
    VO2ROD_STATIC_FIELD(VuruzEngine_UI_ReflectionMethodsCache_StaticFields, s_Instance,
                        "VuruzEngine.UI.ReflectionMethodsCache", kFieldAttrPrivate | kFieldAttrStatic);
    // Makes the reset of s_Instance part of class initialization, which
    // ReflectionMethodsCache_get_instance triggers.
    builder.ClassConstructor(&ReflectionMethodsCache_cctor);
    VO2ROD_METHOD("get_instance", ReflectionMethodsCache_get_instance, "VuruzEngine.UI.ReflectionMethodsCache", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

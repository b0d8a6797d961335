/*
 * Implements identity, instance ids, cloning and lookup for engine objects, which are managed
 * wrappers whose m_CachedPtr is zero once the native object is gone.
 * EngineObject_CompareBaseObjects is the shared null test behind the operators, clone results and
 * parent arguments, so a destroyed wrapper counts as null in those places. Cloning checks the
 * original, calls a Binding wrapper and then checks what came back. Instance ids are read straight
 * from native memory, at an offset kept in a static field that the class constructor must have set
 * first.
 */
#include "VuruzEngine/CoreModule/Object.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/VuruzException.h"

namespace
{
const char kCloneOfNullMessage[] = "The Object you want to instantiate is null.";
const char kScriptableObjectAtPoseMessage[] = "Cannot instantiate a ScriptableObject with a position and rotation.";
const char kCloneIsNullMessage[] = "Instantiate failed because the clone was destroyed during creation. This can "
                                   "happen if DestroyImmediate is called in MonoBehaviour.Awake.";

ScriptingObject* AsManaged(VuruzEngine_Object* object)
{
    return reinterpret_cast<ScriptingObject*>(object);
}

// No class check is made, so the caller must know what it holds; EngineObject_Equals asks
// IsEngineObject first.
VuruzEngine_Object* AsEngineObject(ScriptingObject* object)
{
    return reinterpret_cast<VuruzEngine_Object*>(object);
}

// What compiled code does for a member access through a null reference.
[[noreturn]] void ThrowNullReference()
{
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NullReferenceException",
                                          "Object reference not set to an instance of an object."));
}

// Tests the reference alone. A destroyed wrapper passes, because its managed half can still be
// read, and callers look at m_CachedPtr themselves where it matters.
VuruzEngine_Object& Receiver(VuruzEngine_Object* self)
{
    if (self == nullptr)
        ThrowNullReference();
    return *self;
}

[[noreturn]] void ThrowArgumentException(const char* message)
{
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "ArgumentException", message));
}

// Null is ruled out before the class is read, so callers may pass any reference.
bool IsEngineObject(ScriptingObject* object)
{
    return object != nullptr &&
           scripting_class_has_parent(scripting_object_get_class(object), VO2ROD_CLASS(VuruzEngine_Object));
}

// Reads the object's class with no null test, so the caller must have ruled out null beforehand.
bool IsScriptableObject(VuruzEngine_Object* object)
{
    return scripting_class_has_parent(scripting_object_get_class(AsManaged(object)),
                                      VO2ROD_CLASS(VuruzEngine_ScriptableObject));
}

// A clone that the engine gave back already destroyed (or not at all) is a failure, not a result.
VuruzEngine_Object* CheckedClone(ScriptingObject* clone)
{
    VuruzEngine_Object* result = AsEngineObject(clone);
    // Goes through the shared comparison because a plain pointer test would miss a wrapper that
    // exists but has an m_CachedPtr of 0.
    if (EngineObject_CompareBaseObjects(result, nullptr))
        ThrowVuruzException(kCloneIsNullMessage);
    return result;
}

// The binding takes the pose by address. The pointers lead to this function's own copies, so they
// are good only until the call returns.
ScriptingObject* Internal_InstantiateSingle(VuruzEngine_Object* data, VuruzEngine_Vector3 position,
                                            VuruzEngine_Quaternion rotation)
{
    return Binding::Object_Internal_InstantiateSingle_Injected::Call(AsManaged(data), &position, &rotation);
}

ScriptingObject* Internal_InstantiateSingleWithParent(VuruzEngine_Object* data, VuruzEngine_Transform* parent,
                                                      VuruzEngine_Vector3 position, VuruzEngine_Quaternion rotation)
{
    return Binding::Object_Internal_InstantiateSingleWithParent_Injected::Call(
        AsManaged(data), reinterpret_cast<ScriptingObject*>(parent), &position, &rotation);
}

// The class constructor also puts -1 in the field. Read before that, a zeroed field would pass for
// a fetched offset of 0. The result points at the static field itself, so a store through it
// serves every later caller.
int32_t* OffsetCache()
{
    // The statics exist only once the class constructor has run.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
    return &VO2ROD_STATICS(VuruzEngine_Object)->OffsetOfInstanceIDInCPlusPlusObject;
}

// Registered members that are overloads in C++.
VuruzEngine_Object* Instantiate_Object(VuruzEngine_Object* original)
{
    return EngineObject_Instantiate(original);
}
// The forwarders spell out their parameter types in their names, so the registration list can name
// one overload without a cast.
VuruzEngine_Object* Instantiate_Object_Transform_Boolean(VuruzEngine_Object* original, VuruzEngine_Transform* parent,
                                                         bool instantiateInWorldSpace)
{
    return EngineObject_Instantiate(original, parent, instantiateInWorldSpace);
}
VuruzEngine_Object* Instantiate_Object_Vector3_Quaternion(VuruzEngine_Object* original, VuruzEngine_Vector3 position,
                                                          VuruzEngine_Quaternion rotation)
{
    return EngineObject_Instantiate(original, position, rotation);
}
VuruzEngine_Object* Instantiate_Object_Vector3_Quaternion_Transform(VuruzEngine_Object* original,
                                                                    VuruzEngine_Vector3 position,
                                                                    VuruzEngine_Quaternion rotation,
                                                                    VuruzEngine_Transform* parent)
{
    return EngineObject_Instantiate(original, position, rotation, parent);
}
void Destroy_Object(VuruzEngine_Object* obj)
{
    EngineObject_Destroy(obj);
}
void Destroy_Object_Single(VuruzEngine_Object* obj, float t)
{
    EngineObject_Destroy(obj, t);
}
void DestroyImmediate_Object(VuruzEngine_Object* obj)
{
    EngineObject_DestroyImmediate(obj);
}
void DestroyImmediate_Object_Boolean(VuruzEngine_Object* obj, bool allowDestroyingAssets)
{
    EngineObject_DestroyImmediate(obj, allowDestroyingAssets);
}
} // namespace

void EngineObject_cctor()
{
    // The marker is -1 and not 0 because EngineObject_GetInstanceID takes every other value, 0
    // included, as a usable offset.
    VO2ROD_STATICS(VuruzEngine_Object)->OffsetOfInstanceIDInCPlusPlusObject = -1;
}

// A live wrapper against null gives false and a destroyed one against null gives true. Two
// different destroyed wrappers give false, although each of them equals null, so this equality is
// not transitive.
bool EngineObject_CompareBaseObjects(VuruzEngine_Object* lhs, VuruzEngine_Object* rhs)
{
    const bool lhsNull = lhs == nullptr;
    const bool rhsNull = rhs == nullptr;
    // With this case settled, at most one side is null below, which is what lets each branch read
    // through the other pointer.
    if (lhsNull && rhsNull)
        return true;
    if (rhsNull)
        return lhs->m_CachedPtr == 0;
    if (lhsNull)
        return rhs->m_CachedPtr == 0;
    // Two wrappers are one object only when they are one wrapper, destroyed or not.
    return lhs == rhs;
}

bool EngineObject_op_Equality(VuruzEngine_Object* x, VuruzEngine_Object* y)
{
    return EngineObject_CompareBaseObjects(x, y);
}

bool EngineObject_op_Inequality(VuruzEngine_Object* x, VuruzEngine_Object* y)
{
    return !EngineObject_CompareBaseObjects(x, y);
}

bool EngineObject_op_Implicit(VuruzEngine_Object* exists)
{
    return !EngineObject_CompareBaseObjects(exists, nullptr);
}

// Unlike the operators, this needs a receiver and raises NullReferenceException without one. A
// null argument is still compared, so a destroyed receiver answers true to it.
bool EngineObject_Equals(VuruzEngine_Object* self, ScriptingObject* other)
{
    VuruzEngine_Object& receiver = Receiver(self);
    // Both a null reference and an object of another kind end up as null here, so the next test
    // looks at the original argument to tell them apart.
    VuruzEngine_Object* otherObject = IsEngineObject(other) ? AsEngineObject(other) : nullptr;
    // Any other kind of object is never equal, even to a destroyed wrapper.
    if (otherObject == nullptr && other != nullptr)
        return false;
    return EngineObject_CompareBaseObjects(&receiver, otherObject);
}

// Hashing by wrapper fits EngineObject_Equals, where two distinct wrappers are never equal. The
// hash also does not depend on m_CachedPtr, so destroying the native object leaves it unchanged.
int32_t EngineObject_GetHashCode(VuruzEngine_Object* self)
{
    return Object_GetHashCode(reinterpret_cast<System_Object*>(&Receiver(self)));
}

// A null reference raises here, whereas EngineObject_op_Implicit answers false for it.
bool EngineObject_IsNativeObjectAlive(VuruzEngine_Object* o)
{
    return Receiver(o).m_CachedPtr != 0;
}

// Returns a bare address as it is now; a copy kept by the caller is not cleared when the object is
// destroyed.
intptr_t EngineObject_GetCachedPtr(VuruzEngine_Object* self)
{
    return Receiver(self).m_CachedPtr;
}

// Adds the cached offset to the native address and reads the id there. With an m_CachedPtr of
// 0x1000 and an offset of 8, for example, the four bytes at 0x1008 are the id.
int32_t EngineObject_GetInstanceID(VuruzEngine_Object* self)
{
    const intptr_t cachedPtr = Receiver(self).m_CachedPtr;
    // Has to come before the read below, since with a zero pointer the sum would be the bare
    // offset and no valid address. It also spares a destroyed object the offset fetch.
    if (cachedPtr == 0)
        return 0;
    int32_t* cache = OffsetCache();
    // Threads that race here fetch and store the same value; atomic so the unlocked read is no data race.
    int32_t offset = __atomic_load_n(cache, __ATOMIC_RELAXED);
    if (offset == -1)
    {
        offset = Binding::Object_GetOffsetOfInstanceIDInCPlusPlusObject::Call();
        // Relaxed order is enough because the offset is a single value and no other data is
        // published along with it.
        __atomic_store_n(cache, offset, __ATOMIC_RELAXED);
    }
    // The native object must stay alive up to this read, because the memory is accessed directly
    // and not through the engine.
    return *reinterpret_cast<const int32_t*>(cachedPtr + offset);
}

// The wrapper goes to the binding without the Receiver test, so null and destroyed objects are
// left for the engine to handle. The setter and EngineObject_ToString do the same.
ScriptingString* EngineObject_get_name(VuruzEngine_Object* self)
{
    return Binding::Object_GetName::Call(AsManaged(self));
}

void EngineObject_set_name(VuruzEngine_Object* self, ScriptingString* value)
{
    Binding::Object_SetName::Call(AsManaged(self), value);
}

void EngineObject_set_hideFlags(VuruzEngine_Object* self, int32_t value)
{
    Binding::Object_set_hideFlags::Call(AsManaged(self), value);
}

ScriptingString* EngineObject_ToString(VuruzEngine_Object* self)
{
    return Binding::Object_ToString::Call(AsManaged(self));
}

// Only a null reference is refused. A destroyed original passes and goes on to the engine.
void EngineObject_CheckNullArgument(ScriptingObject* arg, const char* message)
{
    if (arg == nullptr)
        ThrowArgumentException(message);
}

// The first check covers a null original and CheckedClone covers a dead result, so the caller gets
// either an exception or a wrapper whose native pointer was set when tested.
VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original)
{
    EngineObject_CheckNullArgument(AsManaged(original), kCloneOfNullMessage);
    return CheckedClone(Binding::Object_Internal_CloneSingle::Call(AsManaged(original)));
}

VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original, VuruzEngine_Transform* parent,
                                             bool instantiateInWorldSpace)
{
    // A destroyed parent counts as no parent, so the clone is made without one and
    // instantiateInWorldSpace is ignored. The plain overload does its own check of the original.
    if (EngineObject_CompareBaseObjects(reinterpret_cast<VuruzEngine_Object*>(parent), nullptr))
        return EngineObject_Instantiate(original);
    EngineObject_CheckNullArgument(AsManaged(original), kCloneOfNullMessage);
    return CheckedClone(Binding::Object_Internal_CloneSingleWithParent::Call(
        AsManaged(original), reinterpret_cast<ScriptingObject*>(parent), instantiateInWorldSpace ? 1 : 0));
}

VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original, VuruzEngine_Vector3 position,
                                             VuruzEngine_Quaternion rotation)
{
    // Must run before the next test, which reads the class of the original.
    EngineObject_CheckNullArgument(AsManaged(original), kCloneOfNullMessage);
    if (IsScriptableObject(original))
        ThrowArgumentException(kScriptableObjectAtPoseMessage);
    return CheckedClone(Internal_InstantiateSingle(original, position, rotation));
}

VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original, VuruzEngine_Vector3 position,
                                             VuruzEngine_Quaternion rotation, VuruzEngine_Transform* parent)
{
    // Without a live parent the pose overload takes over, and its rule applies: a scriptable
    // object raises ArgumentException there.
    if (EngineObject_CompareBaseObjects(reinterpret_cast<VuruzEngine_Object*>(parent), nullptr))
        return EngineObject_Instantiate(original, position, rotation);
    // Under a live parent a scriptable object is the engine's to refuse.
    EngineObject_CheckNullArgument(AsManaged(original), kCloneOfNullMessage);
    return CheckedClone(Internal_InstantiateSingleWithParent(original, parent, position, rotation));
}

void EngineObject_Destroy(VuruzEngine_Object* obj, float t)
{
    Binding::Object_Destroy::Call(AsManaged(obj), t);
}

// Makes the same engine call as the two-argument form with t at 0.
void EngineObject_Destroy(VuruzEngine_Object* obj)
{
    EngineObject_Destroy(obj, 0.0f);
}

void EngineObject_DestroyImmediate(VuruzEngine_Object* obj, bool allowDestroyingAssets)
{
    Binding::Object_DestroyImmediate::Call(AsManaged(obj), allowDestroyingAssets ? 1 : 0);
}

// Passes false, so a caller that means to destroy an asset has to say so through the two-argument
// form.
void EngineObject_DestroyImmediate(VuruzEngine_Object* obj)
{
    EngineObject_DestroyImmediate(obj, false);
}

void EngineObject_DontDestroyOnLoad(VuruzEngine_Object* target)
{
    Binding::Object_DontDestroyOnLoad::Call(AsManaged(target));
}

ScriptingArray* EngineObject_FindObjectsOfType(ScriptingObject* type)
{
    return Binding::Object_FindObjectsOfType::Call(type);
}

// Runs the full search and keeps the first element, so it costs at least as much as asking for the
// array.
VuruzEngine_Object* EngineObject_FindObjectOfType(ScriptingObject* type)
{
    ScriptingArray* objects = EngineObject_FindObjectsOfType(type);
    // A null array raises, as reading its length would in managed code, while an empty array is a
    // normal "nothing found" and gives null.
    if (objects == nullptr)
        ThrowNullReference();
    if (scripting_array_length(objects) <= 0)
        return nullptr;
    // The address is that of a slot holding a reference, hence the pointer-sized element and the
    // one dereference to reach the object.
    return AsEngineObject(
        *static_cast<ScriptingObject**>(scripting_array_element_address(objects, sizeof(ScriptingObject*), 0)));
}

VuruzEngine_Object* EngineObject_FindObjectFromInstanceID(int32_t instanceID)
{
    return AsEngineObject(Binding::Object_FindObjectFromInstanceID::Call(instanceID));
}

// Listed in VuruzEngine.Object's class record (EngineObjects.cpp).
void DescribeEngineObjectMembers(ClassBuilder& builder)
{
    // OffsetCache depends on this registration: it is how the runtime finds the constructor that
    // sets the field to -1.
    builder.ClassConstructor(&EngineObject_cctor);
    // The void sizeof after it uses the typedef's name, which keeps compilers from warning about
    // an unused local type.
    typedef VuruzEngine_Object ThisStruct;
    (void)sizeof(ThisStruct);
    VO2ROD_STATIC_FIELD(VuruzEngine_Object_StaticFields, OffsetOfInstanceIDInCPlusPlusObject, "System.Int32",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
    // The special-name flag is how .NET metadata marks operator methods.
    const uint32_t kOperator = kStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("CompareBaseObjects", EngineObject_CompareBaseObjects, "System.Boolean",
                  "VuruzEngine.Object,VuruzEngine.Object", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("op_Equality", EngineObject_op_Equality, "System.Boolean", "VuruzEngine.Object,VuruzEngine.Object",
                  kOperator);
    VO2ROD_METHOD("op_Inequality", EngineObject_op_Inequality, "System.Boolean",
                  "VuruzEngine.Object,VuruzEngine.Object", kOperator);
    VO2ROD_METHOD("op_Implicit", EngineObject_op_Implicit, "System.Boolean", "VuruzEngine.Object", kOperator);
    // Equals, GetHashCode and ToString carry the virtual flag along with the names and signatures
    // of System.Object's virtual methods, which is how .NET matches overrides.
    VO2ROD_METHOD("Equals", EngineObject_Equals, "System.Boolean", "System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", EngineObject_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", EngineObject_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("IsNativeObjectAlive", EngineObject_IsNativeObjectAlive, "System.Boolean", "VuruzEngine.Object",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("GetCachedPtr", EngineObject_GetCachedPtr, "System.IntPtr", "", kMethodAttrPrivate);
    VO2ROD_METHOD("GetInstanceID", EngineObject_GetInstanceID, "System.Int32", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_name", EngineObject_get_name, "System.String", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_name", EngineObject_set_name, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    // The Instantiate, Destroy and DestroyImmediate entries point at the forwarders, and entries
    // with the same managed name differ only in their parameter strings.
    VO2ROD_METHOD("Instantiate", Instantiate_Object, "VuruzEngine.Object", "VuruzEngine.Object", kStatic);
    VO2ROD_METHOD("Instantiate", Instantiate_Object_Transform_Boolean, "VuruzEngine.Object",
                  "VuruzEngine.Object,VuruzEngine.Transform,System.Boolean", kStatic);
    VO2ROD_METHOD("Instantiate", Instantiate_Object_Vector3_Quaternion, "VuruzEngine.Object",
                  "VuruzEngine.Object,VuruzEngine.Vector3,VuruzEngine.Quaternion", kStatic);
    VO2ROD_METHOD("Instantiate", Instantiate_Object_Vector3_Quaternion_Transform, "VuruzEngine.Object",
                  "VuruzEngine.Object,VuruzEngine.Vector3,VuruzEngine.Quaternion,VuruzEngine.Transform", kStatic);
    VO2ROD_METHOD("Destroy", Destroy_Object, "System.Void", "VuruzEngine.Object", kStatic);
    VO2ROD_METHOD("Destroy", Destroy_Object_Single, "System.Void", "VuruzEngine.Object,System.Single", kStatic);
    VO2ROD_METHOD("DestroyImmediate", DestroyImmediate_Object, "System.Void", "VuruzEngine.Object", kStatic);
    VO2ROD_METHOD("DestroyImmediate", DestroyImmediate_Object_Boolean, "System.Void",
                  "VuruzEngine.Object,System.Boolean", kStatic);
    VO2ROD_METHOD("DontDestroyOnLoad", EngineObject_DontDestroyOnLoad, "System.Void", "VuruzEngine.Object", kStatic);
    VO2ROD_METHOD("FindObjectsOfType", EngineObject_FindObjectsOfType, "VuruzEngine.Object[]", "System.Type", kStatic);
    VO2ROD_METHOD("FindObjectOfType", EngineObject_FindObjectOfType, "VuruzEngine.Object", "System.Type", kStatic);
    VO2ROD_METHOD("FindObjectFromInstanceID", EngineObject_FindObjectFromInstanceID, "VuruzEngine.Object",
                  "System.Int32", kMethodAttrPrivate | kMethodAttrStatic);
}

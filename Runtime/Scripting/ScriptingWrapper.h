#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

class Object;
namespace Vuruz
{
class Type;
}

// Every engine object has at most one managed wrapper: an instance of the managed class of its
// native type (or nearest native base) whose "m_CachedPtr" holds the native address. The object
// keeps the wrapper alive through a strong handle and clears "m_CachedPtr" when it is destroyed.

// Loads only: the reference bit of managed reads from serialized data.
constexpr uint32_t kTransferFlagNoLoadingOutsideLock = 0x800000;

// Null for a null, unbound or destroyed wrapper. One null check and one load.
inline Object* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? *reinterpret_cast<Object* const*>(reinterpret_cast<const char*>(wrapper) + 2 * sizeof(void*))
                              : nullptr;
}
inline void SetCachedPtrOfScriptingWrapper(ScriptingObjectPtr wrapper, Object* object)
{
    *reinterpret_cast<Object**>(reinterpret_cast<char*>(wrapper) + 2 * sizeof(void*)) = object;
}
// 0 for a null, unbound or destroyed wrapper.
int32_t GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper);

// The object's wrapper, made and bound when needed. Null for a null object, an object that makes
// its own managed instance, or a type chain without a registered class below Object.
ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object);
// The wrapper bound to the object afterwards: the given one when the object had no live wrapper.
ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* object);
// A new instance of the class without constructor, bound to the object; the bound wrapper is
// returned (the other one when another thread bound first).
ScriptingObjectPtr scripting_object_new_bound(ScriptingClassPtr klass, Object* object);
// The same, then the parameterless constructor of the class (when it has one); an exception it
// throws is stored in the slot and the object kept. Null when no object could be made.
ScriptingObjectPtr scripting_object_new_bound_and_construct(ScriptingClassPtr klass, Object* object,
                                                            ScriptingExceptionPtr* exception);

// Loads a persistent object that is not in memory. Null for id 0 or no object.
ScriptingObjectPtr GetScriptingWrapperForInstanceIDFast(int32_t instanceID);
// With kTransferFlagNoLoadingOutsideLock the loaded map is searched under the object lock and a
// missing object is only preallocated by the persistent manager, not read.
ScriptingObjectPtr GetScriptingWrapperForInstanceID(int32_t instanceID, uint32_t transferFlags);
// The same for a field of the class: null for an object whose wrapper is not of it (any class when null).
ScriptingObjectPtr GetScriptingWrapperForInstanceIDShim(int32_t instanceID, ScriptingClassPtr klass, void* unused,
                                                        uint32_t transferFlags);

// The native type a managed class stands for (by simple name, behaviour-ness agreeing); null for
// none or for a class not derived from VuruzEngine.Object.
const Vuruz::Type* FindNativeTypeForScriptingClass(ScriptingClassPtr klass);

/*
 * Implements equality, hashing, validity checks and the null value for the playable and output
 * handle types, and registers them and the graph type with the scripting runtime. Both handle
 * types run the same templates, so a change to SameHandle or HashOf reaches the two together.
 * Comparison and hashing work on the stored pointer and version alone, while the validity and type
 * queries go through engine bindings. The registration blocks at the end tie each scripting name
 * and signature to its native function and must stay in step with the structs and functions.
 */
#include "VuruzEngine/CoreModule/PlayableHandle.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Works for a type that has m_Handle and m_Version. The version separates two handles that share a
// pointer: {0x1000, 1} and {0x1000, 2} are different.
template <typename Handle>
bool SameHandle(const Handle& lhs, const Handle& rhs)
{
    return lhs.m_Handle == rhs.m_Handle && lhs.m_Version == rhs.m_Version;
}

// A boxed handle of exactly that class with the same handle and version.
template <typename Handle>
bool SameBoxedHandle(const Handle& self, ScriptingObject* p, ScriptingClass* handleClass)
{
    // The null test has to come first, because the class is read from the object. The exact class
    // test also makes the unboxing cast below valid: a boxed output handle holding the same bits
    // as a playable handle gives false.
    if (p == nullptr || scripting_object_get_class(p) != handleClass)
        return false;
    return SameHandle(self, *static_cast<Handle*>(scripting_object_unbox(p)));
}

// Uses the same two fields as SameHandle, so equal handles have equal hashes. For pointer
// 0x0000000100000010 and version 3, the low half 0x10 and the high half 0x1 combine to 0x11, and
// the version turns that into 0x12, which is 18.
template <typename Handle>
int32_t HashOf(const Handle& handle)
{
    // Widened to 64 bits first, since shifting a 32-bit pointer value right by 32 would be
    // undefined.
    const uint64_t pointer = static_cast<uint64_t>(handle.m_Handle);
    return static_cast<int32_t>(static_cast<uint32_t>(pointer) ^ static_cast<uint32_t>(pointer >> 32)) ^
           static_cast<int32_t>(handle.m_Version);
}

// Runs as the class constructor registered below. A handle whose fields are both zero compares
// equal to this null value.
void PlayableHandle_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Playables_PlayableHandle)->m_Null = ManagedPlayableHandle{0, 0};
}

void PlayableOutputHandle_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Playables_PlayableOutputHandle)->m_Null = ManagedPlayableOutputHandle{0, 0};
}

// Equals is overloaded in C++, and the bare name of an overloaded function does not say which one
// is meant. This wrapper and the three after it give each overload a name of its own for the
// method tables.
bool PlayableHandle_EqualsObject(ManagedPlayableHandle* self, ScriptingObject* p)
{
    return PlayableHandle_Equals(self, p);
}

bool PlayableHandle_EqualsHandle(ManagedPlayableHandle* self, ManagedPlayableHandle other)
{
    return PlayableHandle_Equals(self, other);
}

bool PlayableOutputHandle_EqualsObject(ManagedPlayableOutputHandle* self, ScriptingObject* p)
{
    return PlayableOutputHandle_Equals(self, p);
}

bool PlayableOutputHandle_EqualsHandle(ManagedPlayableOutputHandle* self, ManagedPlayableOutputHandle other)
{
    return PlayableOutputHandle_Equals(self, other);
}
} // namespace

bool PlayableHandle_op_Equality(ManagedPlayableHandle x, ManagedPlayableHandle y)
{
    return PlayableHandle_CompareVersion(x, y);
}

bool PlayableHandle_op_Inequality(ManagedPlayableHandle x, ManagedPlayableHandle y)
{
    return !PlayableHandle_CompareVersion(x, y);
}

// Both operators go through here, so equality and inequality cannot disagree.
bool PlayableHandle_CompareVersion(ManagedPlayableHandle lhs, ManagedPlayableHandle rhs)
{
    return SameHandle(lhs, rhs);
}

bool PlayableHandle_Equals(ManagedPlayableHandle* self, ScriptingObject* p)
{
    return SameBoxedHandle(*self, p, VO2ROD_CLASS(VuruzEngine_Playables_PlayableHandle));
}

bool PlayableHandle_Equals(ManagedPlayableHandle* self, ManagedPlayableHandle other)
{
    return SameHandle(*self, other);
}

int32_t PlayableHandle_GetHashCode(ManagedPlayableHandle* self)
{
    return HashOf(*self);
}

// Asks the engine instead of looking at the fields, so a handle that differs from the null value
// can still be reported as not valid.
bool PlayableHandle_IsValid(ManagedPlayableHandle* self)
{
    return Binding::Playables_PlayableHandle_IsValid_Injected::Call(self) != 0;
}

ScriptingObject* PlayableHandle_GetPlayableType(ManagedPlayableHandle* self)
{
    return Binding::Playables_PlayableHandle_GetPlayableType_Injected::Call(self);
}

ManagedPlayableHandle PlayableHandle_get_Null()
{
    // Makes sure the class constructor has filled m_Null before it is read.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Playables_PlayableHandle));
    return VO2ROD_STATICS(VuruzEngine_Playables_PlayableHandle)->m_Null;
}

bool PlayableOutputHandle_op_Equality(ManagedPlayableOutputHandle lhs, ManagedPlayableOutputHandle rhs)
{
    return PlayableOutputHandle_CompareVersion(lhs, rhs);
}

bool PlayableOutputHandle_op_Inequality(ManagedPlayableOutputHandle lhs, ManagedPlayableOutputHandle rhs)
{
    return !PlayableOutputHandle_CompareVersion(lhs, rhs);
}

// Gives the same answer as the typed Equals, since both end in SameHandle.
bool PlayableOutputHandle_CompareVersion(ManagedPlayableOutputHandle lhs, ManagedPlayableOutputHandle rhs)
{
    return SameHandle(lhs, rhs);
}

bool PlayableOutputHandle_Equals(ManagedPlayableOutputHandle* self, ScriptingObject* p)
{
    return SameBoxedHandle(*self, p, VO2ROD_CLASS(VuruzEngine_Playables_PlayableOutputHandle));
}

bool PlayableOutputHandle_Equals(ManagedPlayableOutputHandle* self, ManagedPlayableOutputHandle other)
{
    return SameHandle(*self, other);
}

int32_t PlayableOutputHandle_GetHashCode(ManagedPlayableOutputHandle* self)
{
    return HashOf(*self);
}

ManagedPlayableOutputHandle PlayableOutputHandle_get_Null()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Playables_PlayableOutputHandle));
    return VO2ROD_STATICS(VuruzEngine_Playables_PlayableOutputHandle)->m_Null;
}

// Full type names for the signature strings. Adjacent literals are joined, so PLAYABLE_HANDLE ","
// PLAYABLE_HANDLE becomes one string that lists two parameters.
#define PLAYABLE_HANDLE "VuruzEngine.Playables.PlayableHandle"
#define OUTPUT_HANDLE "VuruzEngine.Playables.PlayableOutputHandle"

// The layout is sequential, so the fields are listed in the order and with the widths of the C++
// struct. Change both together.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Playables_PlayableHandle, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                       "PlayableHandle", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Version, "System.Int32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Playables_PlayableHandle_StaticFields, m_Null, PLAYABLE_HANDLE,
                        kFieldAttrPrivate | kFieldAttrStatic);
    // The special-name flag marks op_Equality and op_Inequality as operators and get_Null as a
    // property getter.
    const uint32_t op = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("op_Equality", PlayableHandle_op_Equality, "System.Boolean", PLAYABLE_HANDLE "," PLAYABLE_HANDLE, op);
    VO2ROD_METHOD("op_Inequality", PlayableHandle_op_Inequality, "System.Boolean", PLAYABLE_HANDLE "," PLAYABLE_HANDLE,
                  op);
    VO2ROD_METHOD("CompareVersion", PlayableHandle_CompareVersion, "System.Boolean",
                  PLAYABLE_HANDLE "," PLAYABLE_HANDLE, kMethodAttrPublic | kMethodAttrStatic);
    // The virtual entry takes System.Object and overrides the base Equals; the entry after it
    // takes the handle itself and needs no boxing.
    VO2ROD_METHOD("Equals", PlayableHandle_EqualsObject, "System.Boolean", "System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Equals", PlayableHandle_EqualsHandle, "System.Boolean", PLAYABLE_HANDLE, kMethodAttrPublic);
    VO2ROD_METHOD("GetHashCode", PlayableHandle_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("IsValid", PlayableHandle_IsValid, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("GetPlayableType", PlayableHandle_GetPlayableType, "System.Type", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_Null", PlayableHandle_get_Null, PLAYABLE_HANDLE, "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    builder.ClassConstructor(&PlayableHandle_cctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Playables_PlayableOutputHandle, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                       "PlayableOutputHandle", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Version, "System.Int32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Playables_PlayableOutputHandle_StaticFields, m_Null, OUTPUT_HANDLE,
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t op = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("op_Equality", PlayableOutputHandle_op_Equality, "System.Boolean", OUTPUT_HANDLE "," OUTPUT_HANDLE,
                  op);
    VO2ROD_METHOD("op_Inequality", PlayableOutputHandle_op_Inequality, "System.Boolean",
                  OUTPUT_HANDLE "," OUTPUT_HANDLE, op);
    VO2ROD_METHOD("CompareVersion", PlayableOutputHandle_CompareVersion, "System.Boolean",
                  OUTPUT_HANDLE "," OUTPUT_HANDLE, kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Equals", PlayableOutputHandle_EqualsObject, "System.Boolean", "System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Equals", PlayableOutputHandle_EqualsHandle, "System.Boolean", OUTPUT_HANDLE, kMethodAttrPublic);
    VO2ROD_METHOD("GetHashCode", PlayableOutputHandle_GetHashCode, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_Null", PlayableOutputHandle_get_Null, OUTPUT_HANDLE, "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    builder.ClassConstructor(&PlayableOutputHandle_cctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Playables_PlayableGraph, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                       "PlayableGraph", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "System.IntPtr", kFieldAttrPrivate);
    // Unsigned here, to match uint32_t in the struct, while the two handle types register a signed
    // version.
    VO2ROD_FIELD(m_Version, "System.UInt32", kFieldAttrPrivate);
VO2ROD_CLASS_END()

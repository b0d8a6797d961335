/*
 * Declares the handle structs shared with the scripting side, the statics that hold their null
 * values, and the functions that compare, hash and query them. The graph type is plain data with
 * no functions of its own here.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The value types that name the engine's playables, outputs and graphs: a native pointer and a
// version; two handles are equal only when both match.

struct VuruzEngine_Playables_PlayableHandle
{
    // Kept as an integer, so copying or dropping a handle does not touch the engine object it
    // names.
    intptr_t m_Handle;
    // Part of both equality and the hash.
    int32_t m_Version;
};
struct VuruzEngine_Playables_PlayableHandle_StaticFields
{
    // Filled by the class constructor; read it through PlayableHandle_get_Null, which runs that
    // constructor first.
    VuruzEngine_Playables_PlayableHandle m_Null;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_PlayableHandle);

struct VuruzEngine_Playables_PlayableOutputHandle
{
    intptr_t m_Handle;
    int32_t m_Version;
};
struct VuruzEngine_Playables_PlayableOutputHandle_StaticFields
{
    VuruzEngine_Playables_PlayableOutputHandle m_Null;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_PlayableOutputHandle);

struct VuruzEngine_Playables_PlayableGraph
{
    intptr_t m_Handle;
    // Unsigned, unlike the version in the two handle types.
    uint32_t m_Version;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_PlayableGraph);

typedef VuruzEngine_Playables_PlayableHandle ManagedPlayableHandle;
typedef VuruzEngine_Playables_PlayableOutputHandle ManagedPlayableOutputHandle;

bool PlayableHandle_op_Equality(ManagedPlayableHandle x, ManagedPlayableHandle y);
bool PlayableHandle_op_Inequality(ManagedPlayableHandle x, ManagedPlayableHandle y);
bool PlayableHandle_CompareVersion(ManagedPlayableHandle lhs, ManagedPlayableHandle rhs);
// Only a boxed PlayableHandle (exact type) can be equal.
bool PlayableHandle_Equals(ManagedPlayableHandle* self, ScriptingObject* p);
// Compares without boxing.
bool PlayableHandle_Equals(ManagedPlayableHandle* self, ManagedPlayableHandle other);
int32_t PlayableHandle_GetHashCode(ManagedPlayableHandle* self);
// Answered by the engine, not by a comparison with the null handle.
bool PlayableHandle_IsValid(ManagedPlayableHandle* self);
ScriptingObject* PlayableHandle_GetPlayableType(ManagedPlayableHandle* self);
ManagedPlayableHandle PlayableHandle_get_Null();

bool PlayableOutputHandle_op_Equality(ManagedPlayableOutputHandle lhs, ManagedPlayableOutputHandle rhs);
bool PlayableOutputHandle_op_Inequality(ManagedPlayableOutputHandle lhs, ManagedPlayableOutputHandle rhs);
bool PlayableOutputHandle_CompareVersion(ManagedPlayableOutputHandle lhs, ManagedPlayableOutputHandle rhs);
// False for null and for a boxed object of another class, a boxed PlayableHandle included.
bool PlayableOutputHandle_Equals(ManagedPlayableOutputHandle* self, ScriptingObject* p);
bool PlayableOutputHandle_Equals(ManagedPlayableOutputHandle* self, ManagedPlayableOutputHandle other);
// Equal handles give equal hashes, but different handles may share one.
int32_t PlayableOutputHandle_GetHashCode(ManagedPlayableOutputHandle* self);
ManagedPlayableOutputHandle PlayableOutputHandle_get_Null();

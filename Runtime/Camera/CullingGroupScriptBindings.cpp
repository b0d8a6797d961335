/*
 * Connects native culling groups to the scripting layer in both directions. At static
 * initialisation it installs two hooks, one that forwards state-change events to the managed
 * method and one that releases managed references. In the other direction, the managed dispose and
 * finaliser calls resolve the native pointer and hand the group on for destruction.
 */
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
constexpr int32_t kPlainObjectReference = 2;

ScriptingObjectPtr ManagedObject(const CullingGroupManagedReference& reference)
{
    if (reference.value == 0)
        return nullptr;
    // The kind decides how value is read: kind 2 is the object's own address, while other kinds
    // are 32-bit handles that must be looked up.
    if (reference.kind == kPlainObjectReference)
        return reinterpret_cast<ScriptingObjectPtr>(reference.value);
    return scripting_gchandle_get_target(static_cast<uint32_t>(reference.value));
}

void SendEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count)
{
    ScriptingMethodPtr method = GetCoreScriptingClasses().cullingGroup_SendEvents;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddObject(ManagedObject(group.GetManagedObject()));
    // The managed method receives the raw address of the records, not a managed array, so count is
    // its only bound.
    invocation.AddIntPtr(const_cast<CullingGroupEvent*>(events));
    invocation.AddInt(count);
    invocation.Invoke();
}

void ReleaseReference(CullingGroupManagedReference& reference)
{
    if (reference.kind != kPlainObjectReference)
        scripting_gchandle_free(static_cast<uint32_t>(reference.value));
}

const StaticInitRegistration s_Hooks(
    [](void*) {
        SetCullingGroupScriptingHooks(CullingGroupScriptingHooks{&SendEvents, &ReleaseReference});
    },
    [](void*) { SetCullingGroupScriptingHooks(CullingGroupScriptingHooks{}); });
} // namespace

void InternalCalls::CullingGroup_DisposeInternal(ScriptingObjectPtr self)
{
    DisposeCullingGroup(&GetRequiredNativePointer<CullingGroup>(self));
}

void InternalCalls::CullingGroup_FinalizerFailure(ScriptingObjectPtr self)
{
    DestroyCullingGroupFromFinalizer(&GetRequiredNativePointer<CullingGroup>(self));
}

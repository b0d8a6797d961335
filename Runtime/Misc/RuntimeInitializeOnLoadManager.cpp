/*
 * Runs static managed methods around the load of the first scene. The data is a chain of index
 * tables: an order list points into the method table, a method entry points to its class entry,
 * and that one points to an assembly name and a namespace name. The class hooks register a scene
 * callback that lets only the first-scene loading mode through and starts the before-load phase;
 * the after-load phase runs when ExecuteMethods is called with the other phase value.
 * ExecuteMethods picks the engine's and the game's list, and ExecuteMethodList resolves and
 * invokes their entries one by one.
 */
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// The callback is tied to the class, not to an instance, so it can fire while no manager exists;
// the handler therefore checks for null.
const bool s_RuntimeInitializeOnLoadManagerHooksSet =
    SetNativeClassHooks(TypeRecords::RuntimeInitializeOnLoadManager,
                        NativeClassHooks{&NativeObjectFactory<RuntimeInitializeOnLoadManager>,
                                         static_cast<int32_t>(sizeof(RuntimeInitializeOnLoadManager)),
                                         &RuntimeInitializeOnLoadManager::RegisterCallbacks, nullptr,
                                         &RuntimeInitializeOnLoadManager::UnregisterCallbacks});

// The scene-load operation's mode of the start-up load of the first scene.
const int32_t kFirstSceneLoadingMode = 2;

// Indexes come from stored data, so both ends are tested. With three elements 0 to 2 pass, while
// -1 and 3 fail; an empty array accepts none.
template <class T> bool IsValidIndex(const dynamic_array<T>& array, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < array.size();
}

bool IsStaticWithoutParameters(ScriptingMethodPtr method)
{
    return (scripting_method_get_flags(method) & kMethodAttrStatic) != 0 &&
           scripting_method_get_param_count(method) == 0;
}

// Transforms loaded with the scene get their hierarchy before any of them is awoken, so methods that
// run now can already walk them.
void BuildQueuedTransformHierarchies(AwakeQueue& queue)
{
    // The queue gives IDs, not pointers, so each object is looked up again and one that is not
    // loaded is skipped.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    queue.GetInstanceIDs(AwakeQueue::kTransformQueue, instanceIDs);
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = InstanceIDToObjectMap::find(instanceID);
        if (object == nullptr || !object->Is<Transform>())
            continue;
        Transform& transform = static_cast<Transform&>(*object);
        // A transform that already has a hierarchy is left alone, including one that gained it
        // earlier in this loop.
        if (transform.GetTransformHierarchyNoSync() == nullptr)
            transform.RebuildTransformHierarchy();
    }
}
} // namespace

template <class TransferFunction> void ClassInfo::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so moving a field changes the format. The
    // closing Align pads after the one-byte flag.
    transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
    transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
    transfer.Transfer(m_MethodIndex, "m_MethodIndex");
    transfer.Transfer(m_IsVuruzClass, "m_IsVuruzClass");
    transfer.Align();
}

template <class TransferFunction> void ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ClassIndex, "m_ClassIndex");
    transfer.Transfer(m_MethodName, "m_MethodName");
    // Stored with the method but not read when the lists run; the calling order comes from the
    // position in the order list alone.
    transfer.Transfer(m_OrderNumber, "m_OrderNumber");
}

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_AssemblyNames(kMemManager), m_NamespaceNames(kMemManager),
      m_ClassInfos(kMemManager), m_ClassMethodInfos(kMemManager), m_BeforeVuruzMethodExecutionOrders(kMemManager),
      m_AfterVuruzMethodExecutionOrders(kMemManager), m_BeforeMethodExecutionOrders(kMemManager),
      m_AfterMethodExecutionOrders(kMemManager)
{
    (void)s_RuntimeInitializeOnLoadManagerHooksSet;
}

RuntimeInitializeOnLoadManager::~RuntimeInitializeOnLoadManager() = default;

const Vuruz::Type* RuntimeInitializeOnLoadManager::GetType() const
{
    return &TypeRecords::RuntimeInitializeOnLoadManager;
}

const Vuruz::Type* RuntimeInitializeOnLoadManager::GetStaticType()
{
    return &TypeRecords::RuntimeInitializeOnLoadManager;
}

template <class TransferFunction> void RuntimeInitializeOnLoadManager::TransferFields(TransferFunction& transfer)
{
    // The base class fields come first in the stream, and each array is followed by its own
    // alignment, so both belong to the layout.
    GlobalGameManager::TransferFields(transfer);
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    transfer.Align();
    transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
    transfer.Align();
    transfer.Transfer(m_ClassInfos, "m_ClassInfos");
    transfer.Align();
    transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
    transfer.Align();
    transfer.Transfer(m_BeforeVuruzMethodExecutionOrders, "m_BeforeVuruzMethodExecutionOrders");
    transfer.Align();
    transfer.Transfer(m_AfterVuruzMethodExecutionOrders, "m_AfterVuruzMethodExecutionOrders");
    transfer.Align();
    transfer.Transfer(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
    transfer.Align();
    transfer.Transfer(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(RuntimeInitializeOnLoadManager)

void RuntimeInitializeOnLoadManager::RegisterCallbacks()
{
    GetGlobalCallbacks().beforeSceneAwake.Register(&RuntimeInitializeOnLoadManager::OnSceneObjectsAboutToAwake);
}

void RuntimeInitializeOnLoadManager::UnregisterCallbacks()
{
    // Must name the same function as the registration, since that is how the entry to remove is
    // identified.
    GetGlobalCallbacks().beforeSceneAwake.Unregister(&RuntimeInitializeOnLoadManager::OnSceneObjectsAboutToAwake);
}

void RuntimeInitializeOnLoadManager::OnSceneObjectsAboutToAwake(int32_t, AwakeFromLoadQueue* awakeQueue,
                                                                int32_t loadingMode)
{
    // Loads in another mode end here, so scenes loaded later do not run the before-load methods
    // again.
    if (loadingMode != kFirstSceneLoadingMode)
        return;
    RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManager();
    if (manager == nullptr)
        return;
    // The callbacks carry the scene's AwakeQueue under the callback array's argument type.
    if (!manager->m_BeforeMethodExecutionOrders.empty() && awakeQueue != nullptr)
        BuildQueuedTransformHierarchies(*reinterpret_cast<AwakeQueue*>(awakeQueue));
    // Comes after the hierarchy step, which is taken only when the game's list has entries; the
    // engine's list alone does not trigger it.
    ExecuteMethods(*manager, kBeforeSceneLoad);
}

// Any phase value other than kBeforeSceneLoad selects the after-load lists.
void RuntimeInitializeOnLoadManager::ExecuteMethods(RuntimeInitializeOnLoadManager& manager, int32_t phase)
{
    // Copies: a method may change the manager while its list runs.
    const bool before = phase == kBeforeSceneLoad;
    const dynamic_array<int32_t> engineList(before ? manager.m_BeforeVuruzMethodExecutionOrders
                                                   : manager.m_AfterVuruzMethodExecutionOrders);
    ExecuteMethodList(manager, engineList);
    // Copied only after the engine's methods have run, so a change they make to the game's list
    // still takes effect, while changes made during the game's own run do not.
    const dynamic_array<int32_t> gameList(before ? manager.m_BeforeMethodExecutionOrders
                                                 : manager.m_AfterMethodExecutionOrders);
    ExecuteMethodList(manager, gameList);
}

void RuntimeInitializeOnLoadManager::ExecuteMethodList(RuntimeInitializeOnLoadManager& manager,
                                                       const dynamic_array<int32_t>& list)
{
    // For example, an entry of 2 selects method record 2; if its class index is 1, class record 1
    // supplies the class name and the indexes of its assembly and namespace names. A bad index at
    // any step skips just that entry.
    for (size_t k = 0; k < list.size(); ++k)
    {
        const int32_t methodIndex = list[k];
        if (!IsValidIndex(manager.m_ClassMethodInfos, methodIndex))
            continue;
        // Copied: the call may change the manager's arrays.
        const ClassMethodInfo method = manager.m_ClassMethodInfos[methodIndex];
        if (!IsValidIndex(manager.m_ClassInfos, method.m_ClassIndex))
            continue;
        // Copied for the same reason as the method record, and so are the two names below: the
        // c_str() pointers then refer to strings this iteration owns.
        const ClassInfo classInfo = manager.m_ClassInfos[method.m_ClassIndex];
        if (!IsValidIndex(manager.m_AssemblyNames, classInfo.m_AssemblyNameIndex) ||
            !IsValidIndex(manager.m_NamespaceNames, classInfo.m_NamespaceIndex))
            continue;
        const core::string assembly = manager.m_AssemblyNames[classInfo.m_AssemblyNameIndex];
        const core::string namespaze = manager.m_NamespaceNames[classInfo.m_NamespaceIndex];

        ScriptingClassPtr klass =
            FindScriptingClassInAssembly(assembly.c_str(), namespaze.c_str(), classInfo.m_ClassName.c_str());
        // A class that cannot be found ends this entry before an invocation is built on it.
        if (klass == nullptr)
            continue;
        // The method is looked up by name here, so whether it exists and has a callable signature
        // can be checked before anything runs.
        ScriptingInvocation invocation(klass, method.m_MethodName.c_str());
        if (invocation.method() == nullptr)
            continue;
        // Called without receiver and arguments: an instance method or one with parameters would
        // read arguments that are not there.
        if (!IsStaticWithoutParameters(invocation.method()))
            continue;
        // Has to precede Invoke to apply to this call. No result is examined afterwards, so the
        // loop simply goes on to the next entry.
        invocation.SetLogException(true);
        invocation.Invoke();
    }
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager()
{
    // The cast is unchecked and relies on this slot holding only this class; a null slot stays
    // null.
    return static_cast<RuntimeInitializeOnLoadManager*>(
        GetManagerFromContext(ManagerContext::kRuntimeInitializeOnLoadManager));
}

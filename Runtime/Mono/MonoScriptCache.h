#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;
class ScriptSerializationCache;

// Script types: usable ones are 0 and above, negative ones say why a script cannot be used.
enum ScriptType : int32_t
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeEditorScriptableObjectDerived = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeClassNotDerivedFromMonoBehaviour = -2,
    kScriptTypeClassDoesNotExist = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7,
};

// The standard message slots; engine messages follow at kStandardMessageSlotCount + message id.
enum ScriptMessageSlot : int32_t
{
    kSlotUpdate = 0,
    kSlotLateUpdate = 1,
    kSlotFixedUpdate = 2,
    kSlotAwake = 3,
    kSlotInternalAwake = 4,
    kSlotStart = 5,
    kSlotMain = 6,
    kSlotOnRenderObject = 7,
    kSlotOnEnable = 8,
    kSlotOnEnableInternal = 9,
    kSlotOnDisable = 10,
    kSlotOnDisableInternal = 11,
    kSlotCoroutineStart = 12,
    kSlotCoroutineMain = 13,
    kSlotOnRenderImage = 14,
    kSlotOnDrawGizmos = 15,
    kSlotOnGUI = 16,
    kSlotOnValidate = 17,
    kSlotOnDestroy = 18,
    kSlotOnAudioFilterRead = 19,
    kSlotOnDidApplyAnimationProperties = 20,
    kStandardMessageSlotCount = 28,
};

// Returns the method to store in a slot, or null (logging its own reason).
typedef ScriptingMethodPtr (*ScriptMessageChecker)(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);

// One script class as the engine drives it: its kind, execution order and the message methods
// looked up once by name. Shared by reference count between script assets, behaviour references and
// the scripting manager's map; its fields are written only while it is built.
class MonoScriptCache
{
public:
    // Atomic +1, then the scripting manager keeps the record in its map if it has none for the class.
    void Retain();
    // Atomic +1 only: for the map's finder, which already holds the record under its lock.
    void RetainWithoutRegistering() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // Atomic -1; when only the map's reference is left the map lets go as well, and at 0 it is freed.
    void Release();

    ScriptingClassPtr GetClass() const { return m_Class; }
    int32_t GetScriptType() const { return m_ScriptType; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    uintptr_t GetKey() const { return m_Key; }
    int32_t GetReferenceCount() const { return m_RefCount.load(std::memory_order_acquire); }
    // Null when the table is shorter.
    ScriptingMethodPtr GetMethod(size_t slot) const { return slot < m_Methods.size() ? m_Methods[slot] : nullptr; }
    size_t GetMethodCount() const { return m_Methods.size(); }
    // The slots' storage, for references that read slots without the bounds check of GetMethod.
    const ScriptingMethodPtr* GetMethodTable() const { return m_Methods.data(); }

    bool IsStateMachineBehaviour() const { return m_IsStateMachineBehaviour != 0; }
    bool IsSharedBetweenAnimators() const { return m_IsSharedBetweenAnimators != 0; }
    void SetStateMachineBehaviour(bool value) { m_IsStateMachineBehaviour = value ? 1 : 0; }
    void SetSharedBetweenAnimators(bool value) { m_IsSharedBetweenAnimators = value ? 1 : 0; }

    // True when the parameters fit; otherwise logs and returns false.
    static bool CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass,
                                      const ScriptingClassPtr* expected, int32_t count, Object* context);

    static uintptr_t KeyOfClass(ScriptingClassPtr klass) { return ~reinterpret_cast<uintptr_t>(klass); }

    // The class's field-transfer command lists: none until the first transfer builds them.
    ScriptSerializationCache* GetSerializationCache() const
    {
        return m_SerializationCache.load(std::memory_order_acquire);
    }
    // Publishes the cache unless another thread did first; false then, and the caller keeps its own.
    bool InstallSerializationCache(ScriptSerializationCache* cache);

private:
    friend MonoScriptCache* CreateMonoScriptCache(ScriptingClassPtr klass, Object* context, int32_t executionOrder);
    MonoScriptCache(ScriptingClassPtr klass, int32_t executionOrder);
    ~MonoScriptCache();
    void Build(Object* context);

    std::atomic<int32_t> m_RefCount;
    ScriptingClassPtr m_Class;
    dynamic_array<ScriptingMethodPtr> m_Methods;
    int32_t m_ScriptType;
    uintptr_t m_Key;
    uint8_t m_IsStateMachineBehaviour;
    uint8_t m_IsSharedBetweenAnimators;
    int32_t m_ExecutionOrder;
    std::atomic<ScriptSerializationCache*> m_SerializationCache;
};

// A new record (count 1) that is not yet in the scripting manager's map.
MonoScriptCache* CreateMonoScriptCache(ScriptingClassPtr klass, Object* context, int32_t executionOrder);
// The map's record for the class (its order overwritten when the given one is not 0), else a new one;
// either way with one reference taken for the caller, who gives it back with Release. Finding and
// retaining happen under the map's lock, so a record that is being let go is never handed out.
MonoScriptCache* GetScriptCacheForClass(ScriptingClassPtr klass, Object* context, int32_t executionOrder);

// Sets one of the standard slots' name and optional checker; by modules at start, before records
// are built.
void RegisterScriptMessageSlot(int32_t slot, ScriptMessageChecker checker, const char* name);
const char* GetScriptMessageSlotName(int32_t slot);

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Mono/ManagedMonoBehaviourRef.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class ControlIDList;
class Coroutine;
struct MessageData;

// The component through which a game object runs a managed script; also the native side of
// scriptable objects (no game object). It owns the script reference, awakens the script, lists it
// with the update managers and sends its lifecycle messages. Every script call logs its exception
// with this behaviour's instance id and carries on; each step after a call checks that the managed
// instance is still bound, since the script may have destroyed its own behaviour. Main thread only.
class MonoBehaviour : public Behaviour, public IManagedObjectHost
{
public:
    MonoBehaviour(MemLabelId label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // The script makes the managed instance; a generic wrapper would be a second one.
    bool RefusesScriptingWrapper() const override { return true; }
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // The game object's name, else m_Name.
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool GetFlagSlotB() const override { return true; }
    // The Behaviour fields, "m_Script" and "m_Name", then the script instance's fields, all through the
    // script reference but the name.
    DECLARE_OBJECT_TRANSFER()
    void PrepareForDestroy() override;
    void Deactivate(DeactivateOperation operation) override;
    bool SupportsEnabledFlag() const override { return true; }
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    virtual bool DoGUI(int32_t layoutType, int32_t skin, int32_t displayIndex);
    virtual ManagedMonoBehaviourRef& GetManagedBehaviourRef() { return m_Ref; }
    virtual const ManagedMonoBehaviourRef& GetManagedBehaviourRef() const { return m_Ref; }
    // IManagedObjectHost
    SerializableManagedRef& GetManagedReference() override { return m_Ref; }
    void ReleaseManagedInstance() override;

    static void InitializeClass();
    static void CleanupClass();

    // The managed instance (this object's wrapper), or null.
    ScriptingObjectPtr GetInstance() const { return m_Ref.GetInstance(*this); }
    ScriptingClassPtr GetClass() const { return m_Ref.GetClass(); }
    ScriptingMethodPtr GetMethod(int32_t slot) const { return m_Ref.GetMethod(slot); }
    bool IsStateMachineBehaviour() const { return m_Ref.IsStateMachineBehaviour(); }

    // Slot 0 update, 1 late update, 2 fixed update.
    void CallUpdateMethod(int32_t slot);
    void CallAwake();
    // The delayed-call form of the start step.
    static int CallStart(Object* object, void* userData);
    // Arguments trimmed to the method; true when no exception was raised.
    bool InvokeScriptMethod(ScriptingMethodPtr method);
    // False when the script class and its ancestors have no method of that name.
    bool CallScriptMethodByName(const char* name);
    void CallOnRenderObject();
    static void RenderImageFilter(MonoBehaviour& behaviour, Object* source, Object* destination);

    // Calls the method (with the argument when given); a method that returns an enumerator runs as
    // a coroutine, whose record is returned while it is still running.
    Coroutine* CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument = nullptr);
    // The call with its one argument matched to the parameter (else made by name on the managed side);
    // argument-count mismatches are logged and nothing is called. The exception goes to the slot.
    ScriptingObjectPtr InvokeMethodChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                           ScriptingExceptionPtr* exception);
    // A coroutine named after the method when it returns an enumerator; its record while it runs.
    Coroutine* StartCoroutineFromReturnValue(ScriptingMethodPtr method, ScriptingObjectPtr value);

    // Runs the first step at once. True when it started (the record, when still running, goes to
    // result) or ended in that step without an exception.
    bool CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method, Coroutine** result);
    Coroutine* StartCoroutineByName(const char* name, ScriptingObjectPtr argument);
    Coroutine* StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator);
    // Stops the oldest coroutine of that method with its wake-ups; the others of that name run on.
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    void StopCoroutine(Coroutine* coroutine);
    void StopAllCoroutines();
    ListNode<Coroutine>& GetActiveCoroutines() { return m_ActiveCoroutines; }

    // Engine messages through the script's message slots.
    static void ReceiveEngineMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData& data);
    static bool CheckEngineMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData& data);
    bool CanHandleEngineMessage(int32_t messageID) const;
    // Bit (message id mod 32) for each mask-tracked script message the script has a method for.
    uint32_t GetSupportedMessages() const;
    uint32_t GetMessageMask() const override;

    void* GetAudioCustomFilter();
    void* GetExistingAudioCustomFilter() const { return m_AudioCustomFilter; }
    void SetAudioFilterBypass(bool bypass);
    // Made by the GUI module on first request; null without the module.
    ControlIDList* GetControlIDList();
    int32_t GetGUITargetDisplays() const { return m_GUITargetDisplays; }
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    bool DidAwake() const { return m_DidAwake != 0; }
    bool DidStart() const { return m_DidStart != 0; }
    bool IsDestroying() const { return m_IsDestroying != 0; }

    // The list nodes, for tests and for the modules that walk them.
    ListNode<Behaviour>& GetUpdateNode() { return m_UpdateNode; }
    ListNode<Behaviour>& GetFixedUpdateNode() { return m_FixedUpdateNode; }
    ListNode<Behaviour>& GetLateUpdateNode() { return m_LateUpdateNode; }

private:
    // The start step: Main, then Start, once.
    void StartOnce(ScriptingObjectPtr instance);
    bool InvokeOn(ScriptingObjectPtr instance, ScriptingMethodPtr method);
    void UnlinkAllNodes();
    bool IsGameObjectActive() const;
    static void RegisterEngineMessageHandler();

    core::string m_Name;
    ListNode<Coroutine> m_ActiveCoroutines;
    ListNode<Behaviour> m_UpdateNode;
    ListNode<Behaviour> m_FixedUpdateNode;
    ListNode<Behaviour> m_LateUpdateNode;
    ListNode<MonoBehaviour> m_OnGUINode;
    ManagedMonoBehaviourRef m_Ref;
    ListNode<MonoBehaviour> m_OnRenderObjectNode;
    ControlIDList* m_ControlIDList;
    int32_t m_GUITargetDisplays;
    uint8_t m_DidAwake;
    uint8_t m_DidStart;
    uint8_t m_UseGUILayout;
    uint8_t m_IsDestroying;
    void* m_AudioCustomFilter;
};

// A managed instance is alive while its wrapper still points at a native object.
inline bool IsManagedInstanceAlive(ScriptingObjectPtr instance)
{
    return instance != nullptr && *reinterpret_cast<void* const*>(reinterpret_cast<const char*>(instance) +
                                                                  kManagedCachedPtrOffset) != nullptr;
}

// For newly created behaviours and scriptable objects: reset-fields, reset, then awake (mode 4) when asked.
void FinishCreatedObject(Object& object, bool awake);
void GetRequiredComponentsForScript(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result);
bool IsObjectMonoBehaviour(const Object* object);
// Script types 1 and 2.
bool IsScriptableObjectBehaviour(const MonoBehaviour& behaviour);

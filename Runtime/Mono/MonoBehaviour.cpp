/*
 * Runs the script messages of a behaviour from creation to destruction. Method slots come from the
 * managed reference; AddToManager links the behaviour into the lists of the managers whose
 * messages its script handles, and their calls come back through methods such as Update, DoGUI and
 * CallOnRenderObject. The flags for awake, start and destruction keep the messages in order and
 * stop Awake and Start from repeating. Script code can destroy its own object, so the instance is
 * tested between steps that depend on it. InitializeClass installs the hooks through which other
 * engine parts reach scripts, and CleanupClass takes them out.
 */
#include "Runtime/Mono/MonoBehaviour.h"
#include <type_traits>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/BehaviourModuleInterfaces.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptMethodCache.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// Set during static initialisation, so the class record has its factory, size and set-up functions
// before InitializeClass can be called.
const bool s_MonoBehaviourHooksSet = SetNativeClassHooks(
    TypeRecords::MonoBehaviour,
    NativeClassHooks{&NativeObjectFactory<MonoBehaviour>, static_cast<int32_t>(sizeof(MonoBehaviour)),
                     &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass});

// The name's node flags as files store them.
constexpr TransferMetaFlags kNameMetaFlags = 0x80001;
// Due at once: the first fixed, per-frame or start-up delayed pass runs the start step.
constexpr uint32_t kStartCallModes = FixedPass | DynamicPass | StartupPass;
constexpr float kStartCallDelay = -10.0f;
// The awake mode bit of re-applied animation properties.
constexpr int32_t kAwakeAnimationPropertiesBit = 16;

const char* const kOnGUIStrippedLine =
    "OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped.\n";

bool IsScriptableObjectType(int32_t type)
{
    return type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived;
}

// Null for components that aren't script behaviours; the hooks below then do nothing or give a
// null or false answer.
MonoBehaviour* AsBehaviour(const Vuruz::Component& component)
{
    return component.Is<MonoBehaviour>() ? static_cast<MonoBehaviour*>(const_cast<Vuruz::Component*>(&component))
                                         : nullptr;
}

// Scripting seams of the add-component and destroy rules.
void SetScriptOfComponent(Vuruz::Component& component, ScriptingClassPtr klass, Object* script)
{
    MonoBehaviour* behaviour = AsBehaviour(component);
    if (behaviour == nullptr)
        return;
    // A given script asset decides and klass is then ignored. Without one the class path is taken,
    // which may create a script for the class.
    MonoScript* monoScript = script != nullptr && script->Is<MonoScript>() ? static_cast<MonoScript*>(script) : nullptr;
    if (monoScript != nullptr)
        SetScript(behaviour->GetManagedReference(), *behaviour, monoScript);
    else
        SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, klass, nullptr);
}

ScriptingClassPtr ScriptClassOfComponent(const Vuruz::Component& component)
{
    MonoBehaviour* behaviour = AsBehaviour(component);
    return behaviour != nullptr ? behaviour->GetClass() : nullptr;
}

const char* NameOfScriptClass(ScriptingClassPtr klass)
{
    return scripting_class_get_name(klass);
}

bool IsScriptBeingDestroyed(const Vuruz::Component& component)
{
    MonoBehaviour* behaviour = AsBehaviour(component);
    return behaviour != nullptr && behaviour->IsDestroying();
}

// Objects without a managed host or cache sort as order 0, the same as scripts that state no
// order.
int ExecutionOrderOf(Object& object)
{
    IManagedObjectHost* host = QueryObjectInterface(object);
    if (host == nullptr)
        return 0;
    MonoScriptCache* cache = host->GetManagedReference().GetScriptCache();
    return cache != nullptr ? cache->GetExecutionOrder() : 0;
}

bool HasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute)
{
    return attribute != nullptr && scripting_method_has_attribute(method, attribute);
}

// The hooks as they were before InitializeClass, kept so that CleanupClass can put back the four
// it replaced.
GameObjectUtilityHooks s_PreviousUtilityHooks = {};
} // namespace

MonoBehaviour::MonoBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Name(kMemString), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this),
      m_OnGUINode(this), m_OnRenderObjectNode(this), m_ControlIDList(nullptr), m_GUITargetDisplays(1), m_DidAwake(0),
      m_DidStart(0), m_UseGUILayout(1), m_IsDestroying(0), m_AudioCustomFilter(nullptr)
{
    (void)s_MonoBehaviourHooksSet;
    // The list has to be a valid empty one from the start, since StopAllCoroutines also runs for a
    // behaviour that never started a coroutine.
    m_ActiveCoroutines.InitializeAsHead();
}

MonoBehaviour::~MonoBehaviour()
{
    // The list was created by the GUI module, so it is handed back to that module for destruction.
    if (m_ControlIDList != nullptr)
    {
        if (IIMGUI* gui = GetIIMGUI())
            gui->DestroyControlIDList(m_ControlIDList);
        m_ControlIDList = nullptr;
    }
}

// AddToManager links a node only when the script has the matching method, so some of these nodes
// are usually in no list.
void MonoBehaviour::UnlinkAllNodes()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_OnGUINode.RemoveFromList();
    m_OnRenderObjectNode.RemoveFromList();
}

void MonoBehaviour::MainThreadCleanup()
{
    // A behaviour that goes without being deactivated must not leave records pointing at it.
    StopAllCoroutines();
    UnlinkAllNodes();
    // Destroyed by the audio module that made it and while the managed instance still exists,
    // since the release comes after this step.
    if (m_AudioCustomFilter != nullptr)
    {
        if (AudioModuleInterface* audio = GetAudioModule())
            audio->DestroyCustomFilter(*this, m_AudioCustomFilter);
        m_AudioCustomFilter = nullptr;
    }
    ReleaseManagedInstance();
    Behaviour::MainThreadCleanup();
}

void MonoBehaviour::ReleaseManagedInstance()
{
    m_Ref.ReleaseFromHost(*this);
}

const Vuruz::Type* MonoBehaviour::GetType() const
{
    return &TypeRecords::MonoBehaviour;
}

const Vuruz::Type* MonoBehaviour::GetStaticType()
{
    return &TypeRecords::MonoBehaviour;
}

// On a game object the name is the game object's own. m_Name serves behaviours without one, such
// as scriptable objects, and SetName follows the same split.
const char* MonoBehaviour::GetName() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

bool MonoBehaviour::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

// False means that the method threw. CallAwake relies on this to switch off a behaviour whose
// Awake failed.
bool MonoBehaviour::InvokeOn(ScriptingObjectPtr instance, ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(instance, method);
    invocation.SetLogContext(GetInstanceID());
    invocation.AdjustArgumentsToMatchMethod();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

// Also false when there is no instance or no method, so false alone doesn't prove that an
// exception occurred.
bool MonoBehaviour::InvokeScriptMethod(ScriptingMethodPtr method)
{
    ScriptingObjectPtr instance = GetInstance();
    return instance != nullptr && method != nullptr ? InvokeOn(instance, method) : false;
}

// Looks the method up by name on the class and its bases at each call, for messages that aren't
// read from a slot here. True means that the method was found and called, even when it threw.
bool MonoBehaviour::CallScriptMethodByName(const char* name)
{
    ScriptingClassPtr klass = GetClass();
    if (klass == nullptr || GetInstance() == nullptr)
        return false;
    ScriptingMethodPtr method = scripting_class_get_method_from_name_inherited(klass, name, kMethodFilterInstanceOnly);
    if (method == nullptr)
        return false;
    InvokeScriptMethod(method);
    return true;
}

// Reached from the delayed start call as well as from the update, GUI and render calls, so
// whichever comes first runs the start step and the others find it done.
void MonoBehaviour::StartOnce(ScriptingObjectPtr instance)
{
    if (m_DidStart != 0)
        return;
    // Set before the calls, so a message that arrives while Start is still running doesn't start
    // the behaviour a second time.
    m_DidStart = 1;
    if (ScriptingMethodPtr main = GetMethod(kSlotCoroutineMain))
    {
        CallMethodOrStartCoroutine(main);
        // The main method may destroy the behaviour, in which case Start must not follow.
        if (!IsManagedInstanceAlive(instance))
            return;
    }
    if (ScriptingMethodPtr start = GetMethod(kSlotCoroutineStart))
        CallMethodOrStartCoroutine(start);
}

// The delayed call was queued with an instance ID, so the object may be gone by now; null gives 0.
// State machine behaviours have no start step, yet still answer 1.
int MonoBehaviour::CallStart(Object* object, void*)
{
    if (object == nullptr || !object->Is<MonoBehaviour>())
        return 0;
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance != nullptr && !behaviour.IsStateMachineBehaviour())
        behaviour.StartOnce(instance);
    return 1;
}

void MonoBehaviour::CallAwake()
{
    // Marked even when there is no instance, and before script code runs, so Awake can't be
    // entered twice.
    m_DidAwake = 1;
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    if (ScriptingMethodPtr internalAwake = GetMethod(kSlotInternalAwake))
    {
        InvokeOn(instance, internalAwake);
        if (!IsManagedInstanceAlive(instance))
            return;
    }
    ScriptingMethodPtr awake = GetMethod(kSlotAwake);
    // Only an exception in the script's own Awake disables the behaviour; one in the internal
    // awake doesn't. The instance is tested first because Awake may have destroyed the object
    // before it threw.
    if (awake != nullptr && !InvokeOn(instance, awake) && IsManagedInstanceAlive(instance))
        SetEnabled(false);
}

// Start comes before the first update message of any kind. If a behaviour's Start deactivates its
// game object during the first Update, Start has run but Update is skipped, because activity is
// tested afterwards.
void MonoBehaviour::CallUpdateMethod(int32_t slot)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsStateMachineBehaviour())
        return;
    StartOnce(instance);
    if (!IsManagedInstanceAlive(instance))
        return;
    ScriptingMethodPtr method = GetMethod(slot);
    if (method == nullptr || !IsGameObjectActive())
        return;
    InvokeOn(instance, method);
}

void MonoBehaviour::Update()
{
    CallUpdateMethod(kSlotUpdate);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateMethod(kSlotFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateMethod(kSlotLateUpdate);
}

// State machine behaviours join no manager; AwakeFromLoad sends them their awake and enable
// messages. For the others the order is lists first, then Awake, OnEnable, the image filter and
// audio.
void MonoBehaviour::AddToManager()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsStateMachineBehaviour())
        return;
    // Queued only when there is something to start. If an update gets there first, StartOnce has
    // set its flag and this call does nothing more.
    if (GetMethod(kSlotCoroutineStart) != nullptr || GetMethod(kSlotCoroutineMain) != nullptr)
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CallDelayed(&MonoBehaviour::CallStart, GetInstanceID(), nullptr, nullptr, kStartCallModes,
                               kStartCallDelay, 0.0f);

    // Only the three update lists are sorted by execution order; the OnRenderObject and OnGUI
    // nodes are linked without it.
    const int32_t order = m_Ref.GetExecutionOrder();
    if (GetMethod(kSlotUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kSlotFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kSlotLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kSlotOnRenderObject) != nullptr)
        if (CameraModuleInterface* cameras = GetCameraModule())
            ListNode<MonoBehaviour>::InsertBefore(cameras->GetOnRenderObjectList(), m_OnRenderObjectNode);
    if (GetMethod(kSlotOnGUI) != nullptr)
    {
        if (IIMGUI* gui = GetIIMGUI())
        {
            // Read again each time the behaviour joins, since a rebuild may have given it an
            // instance of another class.
            m_GUITargetDisplays = gui->HasOnGUI(scripting_object_get_class(instance));
            gui->AddGUIBehaviour(m_OnGUINode);
        }
        else
            PrintfConsole("%s", kOnGUIStrippedLine);
    }

    // Awake belongs to the first time only: enabling, disabling and enabling again gives Awake and
    // OnEnable, then OnDisable, then OnEnable alone. A behaviour that Awake destroyed or switched
    // off gets no OnEnable.
    if (m_DidAwake == 0)
    {
        CallAwake();
        if (!IsManagedInstanceAlive(instance) || !GetEnabled())
            return;
    }
    if (ScriptingMethodPtr enableInternal = GetMethod(kSlotOnEnableInternal))
        if (IsGameObjectActive())
            InvokeOn(instance, enableInternal);
    if (ScriptingMethodPtr enable = GetMethod(kSlotOnEnable))
    {
        if (IsGameObjectActive())
            InvokeOn(instance, enable);
        // OnEnable may switch the behaviour off or destroy it; an image filter added after that
        // would stay on the camera with no matching removal.
        if (!IsManagedInstanceAlive(instance) || !GetEnabled())
            return;
    }

    // Needs a camera on the same game object; without one the method is never called through this
    // path.
    ScriptingMethodPtr renderImage = GetMethod(kSlotOnRenderImage);
    CameraModuleInterface* cameras = GetCameraModule();
    if (renderImage != nullptr && cameras != nullptr && GetGameObjectPtr() != nullptr)
        if (Vuruz::Component* camera = GetGameObjectPtr()->QueryComponentByType(&TypeRecords::Camera))
        {
            const CoreScriptingClasses& core = GetCoreScriptingClasses();
            // With both attributes on the method, opaque wins, because it is tested first. The low
            // dynamic range flag is read separately and combines with any kind.
            int32_t kind = kImageFilterDefault;
            if (HasAttribute(renderImage, core.imageEffectOpaque))
                kind = kImageFilterOpaque;
            else if (HasAttribute(renderImage, core.imageEffectAfterScale))
                kind = kImageFilterAfterScale;
            const bool toLDR = HasAttribute(renderImage, core.imageEffectTransformsToLDR);
            cameras->AddImageFilter(*camera, *this, &MonoBehaviour::RenderImageFilter, kind, toLDR);
        }
    // Creates the filter on first use when the script reads audio, and otherwise lifts the bypass
    // that RemoveFromManager set.
    SetAudioFilterBypass(false);
}

void MonoBehaviour::RemoveFromManager()
{
    // The nodes go first, so no manager list still holds the behaviour while its OnDisable runs.
    UnlinkAllNodes();
    ScriptingObjectPtr instance = GetInstance();
    // Passes the same behaviour and callback that AddToManager registered, which together identify
    // the filter to remove.
    if (instance != nullptr && GetMethod(kSlotOnRenderImage) != nullptr && GetGameObjectPtr() != nullptr)
        if (CameraModuleInterface* cameras = GetCameraModule())
            if (Vuruz::Component* camera = GetGameObjectPtr()->QueryComponentByType(&TypeRecords::Camera))
                cameras->RemoveImageFilter(*camera, *this, &MonoBehaviour::RenderImageFilter);
    if (IsStateMachineBehaviour())
        return;
    // A behaviour that never got Awake gets no OnDisable either, so the two stay paired.
    if (IsManagedInstanceAlive(instance) && m_DidAwake != 0)
    {
        if (ScriptingMethodPtr disable = GetMethod(kSlotOnDisable))
            InvokeOn(instance, disable);
        if (ScriptingMethodPtr disableInternal = GetMethod(kSlotOnDisableInternal))
            if (IsManagedInstanceAlive(instance) && m_DidAwake != 0)
                InvokeOn(instance, disableInternal);
    }
    if (!IsManagedInstanceAlive(instance))
        return;
    // A start that hasn't happened yet is withdrawn. m_DidStart is still 0 then, so the next
    // AddToManager queues it again.
    if (GetMethod(kSlotCoroutineStart) != nullptr || GetMethod(kSlotCoroutineMain) != nullptr)
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(GetInstanceID(), &MonoBehaviour::CallStart, nullptr, nullptr);
    // The filter is only bypassed, not destroyed, so it can be switched back on when the behaviour
    // rejoins.
    SetAudioFilterBypass(true);
}

void MonoBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Done before the instance test, because the set of messages the game object handles also has
    // to be right for a behaviour without an instance.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateMessageMask();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    const bool stateMachine = IsStateMachineBehaviour();
    const bool active = IsGameObjectActive();
    // Tests a single bit of the mode: 16 set alone or with other bits sends the message, while a
    // mode such as 3 doesn't.
    if ((mode & kAwakeAnimationPropertiesBit) != 0 && active && !stateMachine)
        if (ScriptingMethodPtr applied = GetMethod(kSlotOnDidApplyAnimationProperties))
            InvokeOn(instance, applied);
    // No Awake is sent here for an enabled behaviour on an active game object; AddToManager sends
    // it together with OnEnable.
    if (!stateMachine && GetEnabled() && active)
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    const bool notAwake = m_DidAwake == 0;
    // The enabled case has returned above, so this is a disabled component on an active game
    // object: it gets Awake now but no OnEnable. On an inactive game object none of the three
    // flags is set for a component script, and Awake waits.
    const bool disabledOnActive = !stateMachine && notAwake && active;
    const bool scriptable = !stateMachine && notAwake && IsScriptableObjectType(m_Ref.GetScriptType());
    // A persistent state machine behaviour that isn't shared between animators is only a stored
    // asset and gets no messages.
    const bool machine =
        stateMachine && notAwake && (m_Ref.IsSharedBetweenAnimators() || !IsPersistent()) && GetEnabled();
    if (disabledOnActive || scriptable || machine)
    {
        CallAwake();
        if (!IsManagedInstanceAlive(instance))
            return;
    }
    // AddToManager turns state machine behaviours away, so their OnEnable has to come from here.
    // Scriptable objects are treated the same way.
    if (scriptable || machine)
    {
        if (ScriptingMethodPtr enableInternal = GetMethod(kSlotOnEnableInternal))
            InvokeOn(instance, enableInternal);
        if (!IsManagedInstanceAlive(instance))
            return;
        if (ScriptingMethodPtr enable = GetMethod(kSlotOnEnable))
            InvokeOn(instance, enable);
        if (!IsManagedInstanceAlive(instance))
            return;
    }
    Behaviour::AwakeFromLoad(mode);
}

void MonoBehaviour::Reset()
{
    Behaviour::Reset();
    // The script's Reset is called outside play mode only; in play mode just the native fields are
    // reset.
    if (GetInstance() != nullptr && !IsPlaying())
        CallScriptMethodByName("Reset");
}

// A second call during the first, for example from the script's own OnDestroy, is refused with an
// error. The flag is never cleared here, and the utility hook IsScriptBeingDestroyed reads it.
void MonoBehaviour::PrepareForDestroy()
{
    if (m_IsDestroying != 0)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a "
                          "MonoBehaviour",
                          GetInstanceID());
        return;
    }
    // Set before the base call and the messages, so anything they trigger already sees the
    // destruction under way.
    m_IsDestroying = 1;
    Behaviour::PrepareForDestroy();
    ScriptingObjectPtr instance = GetInstance();
    // A behaviour that never got Awake gets neither OnDisable nor OnDestroy.
    if (instance == nullptr || m_DidAwake == 0)
        return;
    // Component scripts get OnDisable when they leave their managers; scriptable objects sit in
    // none, so they get it here, just before OnDestroy.
    if (IsScriptableObjectType(m_Ref.GetScriptType()))
    {
        if (ScriptingMethodPtr disable = GetMethod(kSlotOnDisable))
            InvokeOn(instance, disable);
        if (ScriptingMethodPtr disableInternal = GetMethod(kSlotOnDisableInternal))
            if (IsManagedInstanceAlive(instance))
                InvokeOn(instance, disableInternal);
    }
    if (ScriptingMethodPtr destroy = GetMethod(kSlotOnDestroy))
        if (IsManagedInstanceAlive(instance))
            InvokeOn(instance, destroy);
}

void MonoBehaviour::Deactivate(DeactivateOperation operation)
{
    // Stopped before the base deactivates, so no coroutine is resumed on a behaviour that is going
    // inactive.
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

// False when there is nothing to draw: no instance, no OnGUI method, no GUI module, or a behaviour
// destroyed by its own Start.
bool MonoBehaviour::DoGUI(int32_t layoutType, int32_t skin, int32_t displayIndex)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingMethodPtr onGUI = GetMethod(kSlotOnGUI);
    IIMGUI* gui = GetIIMGUI();
    if (instance == nullptr || onGUI == nullptr || gui == nullptr)
        return false;
    StartOnce(instance);
    if (!IsManagedInstanceAlive(instance))
        return false;
    ControlIDList* controlIDs = GetControlIDList();
    if (controlIDs == nullptr)
        return false;
    return gui->DoGUI(displayIndex, *controlIDs, layoutType, skin, onGUI, GetInstanceID());
}

void MonoBehaviour::CallOnRenderObject()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    StartOnce(instance);
    if (!IsManagedInstanceAlive(instance))
        return;
    if (ScriptingMethodPtr method = GetMethod(kSlotOnRenderObject))
        if (IsGameObjectActive())
            InvokeOn(instance, method);
}

// The callback given to the camera module in AddToManager. Source and destination are added in the
// order of the script method's parameters, each wrapped as a managed object.
void MonoBehaviour::RenderImageFilter(MonoBehaviour& behaviour, Object* source, Object* destination)
{
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance == nullptr || behaviour.IsStateMachineBehaviour())
        return;
    behaviour.StartOnce(instance);
    // Fetched after the start step, which runs script code and could have changed the behaviour's
    // script.
    ScriptingMethodPtr method = behaviour.GetMethod(kSlotOnRenderImage);
    if (!IsManagedInstanceAlive(instance) || method == nullptr)
        return;
    ScriptingInvocation invocation(instance, method);
    invocation.SetLogContext(behaviour.GetInstanceID());
    invocation.AddObject(GetOrCreateScriptingWrapper(source));
    invocation.AddObject(GetOrCreateScriptingWrapper(destination));
    invocation.Invoke();
}

// An existing filter is returned even while the game object is inactive, which RemoveFromManager
// needs in order to bypass it. Creation does need an active game object; a null result isn't
// remembered, so a later call tries again.
void* MonoBehaviour::GetAudioCustomFilter()
{
    if (m_AudioCustomFilter != nullptr)
        return m_AudioCustomFilter;
    AudioModuleInterface* audio = GetAudioModule();
    if (audio == nullptr || GetInstance() == nullptr || GetMethod(kSlotOnAudioFilterRead) == nullptr ||
        !IsGameObjectActive())
        return nullptr;
    m_AudioCustomFilter = audio->CreateCustomFilter(*this);
    return m_AudioCustomFilter;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    AudioModuleInterface* audio = GetAudioModule();
    if (audio == nullptr)
        return;
    if (void* filter = GetAudioCustomFilter())
        audio->SetBypass(audio->GetFilterDSP(filter), bypass);
}

// Created on the first GUI call and kept until the destructor, so the IDs last across calls. Null
// only when the module gives no list or is absent.
ControlIDList* MonoBehaviour::GetControlIDList()
{
    if (m_ControlIDList == nullptr)
        if (IIMGUI* gui = GetIIMGUI())
            m_ControlIDList = gui->CreateControlIDList();
    return m_ControlIDList;
}

void MonoBehaviour::InitializeClass()
{
    InstallManagedReferenceHooks();
    CreateScriptMethodCache();
    RegisterEngineMessageHandler();
    // Lets the awake queue sort loaded objects by their scripts' execution order.
    AwakeQueue::SetExecutionOrderFunction(&ExecutionOrderOf);
    RegisterFieldRenameForDerived("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldRenameForDerived("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");

    // Starts from the hooks now installed and replaces four members, so the other hooks keep
    // working.
    GameObjectUtilityHooks hooks = GetGameObjectUtilityHooks();
    s_PreviousUtilityHooks = hooks;
    hooks.setScript = &SetScriptOfComponent;
    hooks.getScriptClass = &ScriptClassOfComponent;
    hooks.getScriptClassName = &NameOfScriptClass;
    // A behaviour destroyed from its own OnDisable or OnDestroy is refused before it is freed under
    // the running call.
    hooks.isScriptBeingDestroyed = &IsScriptBeingDestroyed;
    SetGameObjectUtilityHooks(hooks);
}

void MonoBehaviour::CleanupClass()
{
    // Reads the current hooks again instead of putting the whole saved set back, so members that
    // others changed since InitializeClass survive.
    GameObjectUtilityHooks hooks = GetGameObjectUtilityHooks();
    hooks.setScript = s_PreviousUtilityHooks.setScript;
    hooks.getScriptClass = s_PreviousUtilityHooks.getScriptClass;
    hooks.getScriptClassName = s_PreviousUtilityHooks.getScriptClassName;
    hooks.isScriptBeingDestroyed = s_PreviousUtilityHooks.isScriptBeingDestroyed;
    SetGameObjectUtilityHooks(hooks);
    AwakeQueue::SetExecutionOrderFunction(nullptr);
    DestroyScriptMethodCache();
    RemoveManagedReferenceHooks();
}

template <class TransferFunction> void MonoBehaviour::TransferFields(TransferFunction& transfer)
{
    Behaviour::TransferFields(transfer);
    // The script part is transferred in two steps, with true before the name and false after it.
    // The order of these calls is the order of the data in the stream, so moving one would misread
    // existing files.
    m_Ref.TransferScript(*this, transfer, true);
    // A name holds no references.
    if constexpr (!std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // Works on a temporary copy; only the two reading transfers store it back, so writing or
        // generating a type tree leaves m_Name alone.
        core::string name(m_Name.c_str(), kMemTempAlloc);
        transfer.Transfer(name, "m_Name", kNameMetaFlags);
        if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value)
            m_Name = name.c_str();
        else if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // When the stored data has no such field, the name the object already had is kept.
            if (transfer.DidReadLastField())
                m_Name = name.c_str();
        }
    }
    m_Ref.TransferScript(*this, transfer, false);
}
IMPLEMENT_OBJECT_TRANSFER(MonoBehaviour)

void FinishCreatedObject(Object& object, bool awake)
{
    // Fields first, then Reset, then Awake, so the script's Awake sees the default values. With
    // awake false the caller has to wake the object itself.
    object.ResetFields();
    object.Reset();
    if (awake)
        object.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
}

void GetRequiredComponentsForScript(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result)
{
    ManagedAttributeManager::GetRequiredComponents(klass, result);
}

bool IsObjectMonoBehaviour(const Object* object)
{
    return object != nullptr && object->Is<MonoBehaviour>();
}

// False for a behaviour without a script cache, since its type then counts as not initialized.
bool IsScriptableObjectBehaviour(const MonoBehaviour& behaviour)
{
    return IsScriptableObjectType(behaviour.GetManagedBehaviourRef().GetScriptType());
}

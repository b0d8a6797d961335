/*
 * Turns a managed script class into a reference-counted record that says whether the class can be
 * used as a script and which of its methods answer which message. GetScriptCacheForClass hands out
 * the scripting manager's record for a class, or makes one through CreateMonoScriptCache, whose
 * Build classifies the class, gathers its instance methods by name and fills the method table. The
 * first part of that table follows s_Slots and the rest follows the engine message registry, so
 * both have to be filled before records are built. A method whose signature is rejected leaves its
 * slot null.
 */
#include "Runtime/Mono/MonoScriptCache.h"
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"

namespace
{
const char* const kLogFile = "./Runtime/Mono/MonoScriptCache";

// Declared ahead of their bodies because the slot table below takes their addresses.
ScriptingMethodPtr CheckOnRenderImage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
ScriptingMethodPtr CheckOnAudioFilterRead(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);

struct SlotEntry
{
    // Null marks a slot without a message; Build skips it and its table entry stays null.
    const char* name;
    // When set, it replaces Build's default test (no parameters, no coroutine) and alone decides
    // what is stored.
    ScriptMessageChecker checker;
};

// Indexed by ScriptMessageSlot, so the order here must match that enum. "Start" and "Main" are
// listed twice on purpose: slots 5 and 6 take the plain form, slots 12 and 13 also accept a
// coroutine. Slots 21 to 27 begin without a name and can be given one by
// RegisterScriptMessageSlot.
SlotEntry s_Slots[kStandardMessageSlotCount] = {
    {"Update", nullptr},
    {"LateUpdate", nullptr},
    {"FixedUpdate", nullptr},
    {"Awake", nullptr},
    {"__internalAwake", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderObject", nullptr},
    {"OnEnable", nullptr},
    {"OnEnableINTERNAL", nullptr},
    {"OnDisable", nullptr},
    {"OnDisableINTERNAL", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderImage", &CheckOnRenderImage},
    {"OnDrawGizmos", nullptr},
    {"OnGUI", nullptr},
    {"OnValidate", nullptr},
    {"OnDestroy", nullptr},
    {"OnAudioFilterRead", &CheckOnAudioFilterRead},
    {"OnDidApplyAnimationProperties", nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
};

int32_t ContextID(Object* context)
{
    return context != nullptr ? context->GetInstanceID() : 0;
}

void LogScriptError(const core::string& text, Object* context)
{
    DebugStringToFile(text.c_str(), kLogFile, 0, kLogModeError, ContextID(context));
}

ScriptingMethodPtr CheckOnRenderImage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    // Both parameters have to accept a render texture. Returning null instead of the method is
    // what makes Build leave the slot empty.
    const ScriptingClassPtr renderTexture = GetCoreScriptingClasses().renderTexture;
    const ScriptingClassPtr expected[] = {renderTexture, renderTexture};
    return MonoScriptCache::CheckMethodParameters(method, klass, expected, 2, context) ? method : nullptr;
}

ScriptingMethodPtr CheckOnAudioFilterRead(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    // Before the common classes exist both entries are null, and CheckMethodParameters then tests
    // only that there are two parameters.
    const ScriptingClassPtr expected[] = {common != nullptr ? common->floatSingleArray : nullptr,
                                          common != nullptr ? common->int32 : nullptr};
    return MonoScriptCache::CheckMethodParameters(method, klass, expected, 2, context) ? method : nullptr;
}

ScriptingClassPtr ParameterClass(ScriptingMethodPtr method, uint32_t index)
{
    ScriptingTypePtr type = scripting_method_get_param_type(method, index);
    return type != nullptr ? scripting_class_from_type(type) : nullptr;
}

// Null when the method is accepted, else the rejection line.
const char* CheckEngineMessageMethod(const EngineMessage& message, ScriptingMethodPtr method, core::string& line)
{
    // Tests run from cheap to costly and the first that fits decides. A method without parameters
    // is accepted for every message, even one that carries a parameter: the script just does not
    // receive it.
    const uint32_t count = scripting_method_get_param_count(method);
    if (count == 0)
        return nullptr;
    if (count > 1)
        return "The message must have 0 or 1 parameters.\n";
    const Vuruz::Type* parameterType = message.GetParameterType();
    if (parameterType == nullptr)
        return "The message may not have any parameters.\n";

    ScriptingTypePtr type = scripting_method_get_param_type(method, 0);
    ScriptingClassPtr klass = type != nullptr ? scripting_class_from_type(type) : nullptr;
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    // A message can name a managed class of its own for its parameter; an exact match with that
    // class is enough, whatever the native type says.
    if (message.GetScriptParameterName() != nullptr && klass != nullptr &&
        klass == GetScriptingClassByName("VuruzEngine.dll", "VuruzEngine", message.GetScriptParameterName()))
        return nullptr;
    if (common != nullptr && klass != nullptr && klass == common->systemObject)
        return nullptr;
    // Has to come before the type tests: the MonoObject case further down accepts any class and
    // would otherwise let a ref or out parameter through.
    if (type != nullptr && scripting_type_is_byref(type))
    {
        line = scripting_type_is_out_param(type) ? "out" : "ref";
        line += " keyword is not allowed in ";
        line += parameterType->GetName();
        line += " parameter.\n";
        // The returned pointer is into the caller's string, so that string must stay alive and
        // unchanged while the text is used.
        return line.c_str();
    }
    // A parameter type with a size is looked up by class and may be declared as a base: the
    // message's type has to derive from the declared one. A type of size 0 goes through the
    // manager's mapping instead and must match exactly.
    if (parameterType->GetSize() != 0)
    {
        const Vuruz::Type* found = FindNativeTypeForScriptingClass(klass);
        if (found != nullptr && parameterType->IsDerivedFrom(found))
            return nullptr;
    }
    else
    {
        MonoManager* manager = GetMonoManagerPtr();
        if (manager != nullptr && manager->GetNativeTypeForClass(klass) == parameterType)
            return nullptr;
    }
    if (parameterType == &TypeRecords::PseudoType_MonoObject)
        return nullptr;
    line = "This message parameter has to be of type: ";
    line += parameterType->GetName();
    line += "\n";
    return line.c_str();
}
} // namespace

// The count starts at 1 for the creator. The key is the bitwise complement of the class pointer,
// so a null class gets a key with all bits set. Until Build has run, the type reads as not
// initialized and the method table is empty.
MonoScriptCache::MonoScriptCache(ScriptingClassPtr klass, int32_t executionOrder)
    : m_RefCount(1), m_Class(klass), m_Methods(kMemDynamicArray), m_ScriptType(kScriptTypeNotInitialized),
      m_Key(KeyOfClass(klass)), m_IsStateMachineBehaviour(0), m_IsSharedBetweenAnimators(0),
      m_ExecutionOrder(executionOrder), m_SerializationCache(nullptr)
{
}

MonoScriptCache::~MonoScriptCache()
{
    // The record owns whichever serialization cache was installed, so a successful
    // InstallSerializationCache hands over ownership.
    DestroyScriptSerializationCache(m_SerializationCache.load(std::memory_order_acquire));
}

bool MonoScriptCache::InstallSerializationCache(ScriptSerializationCache* cache)
{
    // The exchange succeeds only while the pointer is still null. With two threads racing, one
    // installs its cache and the other gets false, and the release half of the ordering makes the
    // winner's finished contents visible to readers that load with acquire.
    ScriptSerializationCache* expected = nullptr;
    return m_SerializationCache.compare_exchange_strong(expected, cache, std::memory_order_acq_rel,
                                                        std::memory_order_acquire);
}

void MonoScriptCache::Retain()
{
    // The count is raised before the manager is told, so the caller's reference already exists
    // when the record enters the map.
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
    if (MonoManager* manager = GetMonoManagerPtr())
        manager->RegisterScriptCache(this);
}

void MonoScriptCache::Release()
{
    // fetch_sub returns the old count, so left is the count after this call: from 3 it is 2 and
    // the manager is asked, by key, whether the map should let go too; from 1 it is 0 and the
    // record is destroyed here.
    const int32_t left = m_RefCount.fetch_sub(1, std::memory_order_seq_cst) - 1;
    if (left > 0)
    {
        if (MonoManager* manager = GetMonoManagerPtr())
            manager->ReleaseScriptCache(m_Key);
        return;
    }
    // The counterpart of the placement new in CreateMonoScriptCache: the destructor is called by
    // hand and the memory goes back under the label it was allocated with. A plain delete would
    // not match that allocation.
    this->~MonoScriptCache();
    FreeWithLabel(this, kMemScriptManager);
}

bool MonoScriptCache::CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass,
                                            const ScriptingClassPtr* expected, int32_t count, Object* context)
{
    const char* className = klass != nullptr ? scripting_class_get_name(klass) : "";
    const char* methodName = scripting_method_get_name(method);
    // The count is settled first, so the loop below can ask for each parameter index without going
    // past the method's end.
    if (static_cast<int32_t>(scripting_method_get_param_count(method)) != count)
    {
        const core::string head = Format("Script error (%s): %s.\n", className, methodName);
        LogScriptError(Format("%sThe function must have exactly %i parameters.\n%s", head.c_str(), count,
                              "The function will be ignored."),
                       context);
        return false;
    }
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    for (int32_t i = 0; i < count; ++i)
    {
        // A class the managed modules do not register yet (RenderTexture before the rendering
        // bindings) cannot be asked for: the parameter is not held against it.
        if (expected[i] == nullptr)
            continue;
        ScriptingClassPtr parameter = ParameterClass(method, static_cast<uint32_t>(i));
        // A parameter declared as System.Object can hold anything the engine passes.
        if (parameter != nullptr && common != nullptr && parameter == common->systemObject)
            continue;
        // The expected class comes first: it must be, or derive from, the declared one. A method
        // that asks for a base class of RenderTexture fits, while one that asks for a class
        // derived from it does not.
        if (parameter != nullptr && ScriptingClassIsOrDerivesFrom(expected[i], parameter))
            continue;
        core::string text = Format("Script error(%s): %s.\n", className, methodName);
        text += "The function parameters have to be of type: ";
        for (int32_t j = 0; j < count; ++j)
        {
            if (j > 0)
                text += " and ";
            text += expected[j] != nullptr ? scripting_class_get_name(expected[j]) : "";
        }
        text += ".\nThe function will be ignored.";
        LogScriptError(text, context);
        // Stops at the first misfit, so a method is reported once even when several parameters are
        // wrong.
        return false;
    }
    return true;
}

void MonoScriptCache::Build(Object* context)
{
    // These early returns leave the method table empty, so GetMethod gives null for every slot,
    // and they skip the execution order lookup and the creation callback at the end.
    if (m_Class == nullptr)
    {
        m_ScriptType = kScriptTypeScriptMissing;
        return;
    }
    if ((scripting_class_get_flags(m_Class) & kTypeAttrAbstract) != 0)
    {
        m_ScriptType = kScriptTypeClassIsAbstract;
        return;
    }
    // Covers both an open generic class and one with its type arguments filled in.
    if (scripting_class_is_generic(m_Class) || scripting_class_is_inflated(m_Class))
    {
        m_ScriptType = kScriptTypeClassIsGeneric;
        return;
    }
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (ScriptingClassIsOrDerivesFrom(m_Class, core.monoBehaviour))
        m_ScriptType = kScriptTypeMonoBehaviourDerived;
    else if (ScriptingClassIsOrDerivesFrom(m_Class, core.scriptableObject))
        m_ScriptType = kScriptTypeScriptableObjectDerived;
    else
    {
        m_ScriptType = kScriptTypeClassNotDerivedFromMonoBehaviour;
        return;
    }

    const EngineMessageRegistry& messages = GetEngineMessageRegistry();
    // Engine message i lives at kStandardMessageSlotCount + i: message 3 is found in slot 31. The
    // table is sized once, so a message registered later lies past its end and reads as null.
    m_Methods.resize_initialized(kStandardMessageSlotCount + messages.size(), true);
    for (ScriptingMethodPtr& method : m_Methods)
        method = nullptr;

    // Own methods first, then each ancestor's, up to and including VuruzEngine.Object.
    std::vector<ScriptingMethodPtr> all;
    for (ScriptingClassPtr klass = m_Class; klass != nullptr; klass = scripting_class_get_parent(klass))
    {
        // The walk ends at the engine's Object, which keeps the methods of System.Object out of
        // the candidates.
        scripting_class_collect_methods(klass, all);
        if (klass == core.object)
            break;
    }
    // Stored from last to first: the most derived declaration wins, and within a class the first.
    std::map<std::string, ScriptingMethodPtr> byName;
    // With B derived from A and both declaring Update, the list holds B's before A's; walking
    // backwards stores A's and then overwrites it with B's. Static methods are passed over, so a
    // static Update in B does not hide an instance Update in A.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (scripting_method_is_instance(*it))
            byName[scripting_method_get_name(*it)] = *it;
    auto find = [&byName](const char* name) -> ScriptingMethodPtr
    {
        auto found = byName.find(name);
        return found != byName.end() ? found->second : nullptr;
    };

    const char* className = scripting_class_get_name(m_Class);
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    // Stays null before the common classes exist; no method then counts as a coroutine.
    const ScriptingClassPtr enumerator = common != nullptr ? common->iEnumerator : nullptr;
    for (int32_t slot = 0; slot < kStandardMessageSlotCount; ++slot)
    {
        const SlotEntry& entry = s_Slots[slot];
        if (entry.name == nullptr)
            continue;
        ScriptingMethodPtr method = find(entry.name);
        if (method == nullptr)
            continue;
        if (entry.checker != nullptr)
            method = entry.checker(method, m_Class, context);
        else if (scripting_method_get_param_count(method) > 0)
        {
            // The lookup goes by name alone, so the method found may be an overload with
            // parameters, which the engine could not call for this message.
            LogScriptError(Format("Script error (%s): %s() can not take parameters.", className, entry.name), context);
            method = nullptr;
        }
        else
        {
            ScriptingTypePtr returnType = scripting_method_get_return_type(method);
            const bool coroutine = enumerator != nullptr && returnType != nullptr &&
                                   scripting_class_from_type(returnType) == enumerator;
            // An IEnumerator Start is dropped from slot 5 without an error, because the same
            // method is accepted on the later pass for slot 12. A void Start ends up in both
            // slots. Main works the same way with slots 6 and 13.
            if (coroutine && (slot == kSlotStart || slot == kSlotMain))
                method = nullptr;
            else if (coroutine && slot != kSlotCoroutineStart && slot != kSlotCoroutineMain)
            {
                LogScriptError(Format("Script error (%s): %s() can not be a coroutine.", className, entry.name), context);
                method = nullptr;
            }
        }
        m_Methods[slot] = method;
    }

    for (size_t i = 0; i < messages.size(); ++i)
    {
        const EngineMessage* message = GetEngineMessageByID(static_cast<int32_t>(i));
        // Table entries for messages that scripts do not receive stay null, which keeps message
        // ids and slots aligned.
        if (message == nullptr || !message->IsDeliveredToScripts())
            continue;
        ScriptingMethodPtr method = find(message->GetName());
        if (method == nullptr)
            continue;
        // Only a warning: the method is still checked below and stored if it fits.
        if (std::strcmp(message->GetName(), "OnLevelWasLoaded") == 0)
            DebugStringToFile(Format("%s was found on %s\n%s", message->GetName(), className,
                                     "This message has been deprecated and will be removed in a later version of "
                                     "Vuruz.\nAdd a delegate to SceneManager.sceneLoaded instead to get "
                                     "notifications after scene loading has completed")
                                  .c_str(),
                              kLogFile, 0, kLogModeScriptingWarning, ContextID(context));
        // Must outlive rejection, which may point into it.
        core::string line;
        const char* rejection = CheckEngineMessageMethod(*message, method, line);
        if (rejection != nullptr)
        {
            core::string text("Script error: ");
            text += message->GetName();
            text += "\n";
            text += rejection;
            text += "The message will be ignored.";
            LogScriptError(text, context);
            method = nullptr;
        }
        m_Methods[kStandardMessageSlotCount + i] = method;
    }

    // 0 stands for no order given, and only then does the class's attribute count. A nonzero order
    // passed in by the caller wins.
    if (m_ExecutionOrder == 0)
        m_ExecutionOrder = ManagedAttributeManager::GetDefaultExecutionOrderFor(m_Class);
    // Listeners get a completely filled record, but one that the manager's map does not hold yet:
    // registration follows only after Build returns.
    GetGlobalCallbacks().scriptCacheCreated.Invoke(this);
}

MonoScriptCache* CreateMonoScriptCache(ScriptingClassPtr klass, Object* context, int32_t executionOrder)
{
    void* memory = MallocWithLabel(sizeof(MonoScriptCache), kMemScriptManager, alignof(MonoScriptCache), __FILE__, __LINE__);
    // Callers have to expect null: GetScriptCacheForClass passes it on as its own result.
    if (memory == nullptr)
        return nullptr;
    MonoScriptCache* record = new (memory) MonoScriptCache(klass, executionOrder);
    record->Build(context);
    return record;
}

MonoScriptCache* GetScriptCacheForClass(ScriptingClassPtr klass, Object* context, int32_t executionOrder)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager != nullptr)
    {
        if (MonoScriptCache* record = manager->FindAndRetainScriptCache(MonoScriptCache::KeyOfClass(klass)))
        {
            // The record is shared, so a new order here changes it for every holder; 0 leaves the
            // existing order alone.
            if (executionOrder != 0)
                record->SetExecutionOrder(executionOrder);
            return record;
        }
    }
    // The new record's first reference goes to the map, the retained one to the caller.
    MonoScriptCache* record = CreateMonoScriptCache(klass, context, executionOrder);
    if (record == nullptr)
        return nullptr;
    // Without a manager there is no map to share through, and the creation reference becomes the
    // caller's.
    if (manager == nullptr)
        return record;
    manager->RegisterScriptCache(record);
    MonoScriptCache* shared = manager->FindAndRetainScriptCache(record->GetKey());
    if (shared != record)
    {
        // Another thread registered its record for the class first: use that one.
        record->Release();
        // With no registered record to share, the caller gets a fresh one outside the map and owns
        // its only reference.
        if (shared == nullptr)
            return CreateMonoScriptCache(klass, context, executionOrder);
    }
    return shared;
}

void RegisterScriptMessageSlot(int32_t slot, ScriptMessageChecker checker, const char* name)
{
    if (slot < 0 || slot >= kStandardMessageSlotCount)
        return;
    // The name pointer is stored, not the text, so the string has to live as long as the table.
    // Records already built keep the methods they found under the old name. An index outside the
    // table is ignored.
    s_Slots[slot].name = name;
    s_Slots[slot].checker = checker;
}

const char* GetScriptMessageSlotName(int32_t slot)
{
    // Null both for an index outside the table and for a slot without a name.
    return slot >= 0 && slot < kStandardMessageSlotCount ? s_Slots[slot].name : nullptr;
}

/*
 * Opens the listed script assemblies, keeps their images in a list that runs parallel to the names
 * and types, and answers class look-ups by assembly, namespace and name. AfterLoad drives the
 * set-up in a fixed order: images and name map, class tables and common classes, the native type
 * map, then the log's stack trace callback and the loaded event. Other scripting code reaches the
 * manager through a table of hooks that fetch the current one on each call. Only script ids,
 * assembly names and types are transferred; images and the name map are rebuilt from the names at
 * load.
 */
#include "Runtime/Mono/MonoManager.h"
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Scripting/ScriptingTypeProxies.h"
#include "Runtime/Scripting/ScriptingTypeProxyRegistry.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Registration is a side effect of initialising this constant; the constructor mentions it so that
// it counts as used.
const bool s_MonoManagerHooksSet = SetNativeClassHooks(
    TypeRecords::MonoManager, NativeClassHooks{&NativeObjectFactory<MonoManager>,
                                               static_cast<int32_t>(sizeof(MonoManager)), nullptr, nullptr, nullptr});

constexpr int32_t kMonoManagerVersion = 3;
// Assemblies with either bit take part in the search for classes missing from the first assembly.
constexpr int32_t kFallbackAssemblyTypeMask = 6;

// One entry of "m_Scripts": stored as PPtr<MonoScript>, held as its instance id.
struct MonoScriptReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};

// "m_Scripts" is stored as a "set".
struct MonoScriptReferenceSet
{
    dynamic_array<MonoScriptReference> references{kMemTempAlloc};
};

ScriptingClassPtr HookGetScriptingClass(const char* assembly, const char* namespaze, const char* name)
{
    // Before a manager exists the look-up finds nothing instead of failing.
    const MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetScriptingClass(assembly, namespaze, name) : nullptr;
}

// Compares against the names as listed and does not use the name map, so "Foo" does not find a
// listed "Foo.dll". The first equal name decides, even when its image is null.
ScriptingImage* HookFindAssemblyImageByName(const char* assembly)
{
    const MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || assembly == nullptr)
        return nullptr;
    const dynamic_array<core::string>& names = manager->GetAssemblyNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (std::strcmp(names[i].c_str(), assembly) == 0)
            return manager->GetAssemblyImage(i);
    return nullptr;
}

const CommonScriptingClasses* HookGetCommonScriptingClasses()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

ScriptingClassPtr HookGetScriptingClassForNativeType(const Vuruz::Type* type)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForNativeType(type) : nullptr;
}

const ScriptingManagerHooks kManagerHooks = {&HookGetScriptingClass, &HookFindAssemblyImageByName,
                                             &HookGetCommonScriptingClasses, &HookGetScriptingClassForNativeType};

// "A/b/Foo.dll" gives "Foo": the text after the last '/', up to its last '.'.
core::string BareAssemblyName(const core::string& name)
{
    const char* text = name.c_str();
    const char* slash = std::strrchr(text, '/');
    const char* start = slash != nullptr ? slash + 1 : text;
    // Searching from the start of the file name keeps dots in folder names out of it: "a.b/Foo"
    // has no dot after the slash and gives "Foo".
    const char* dot = std::strrchr(start, '.');
    return dot != nullptr ? core::string(start, static_cast<size_t>(dot - start), kMemScriptManager)
                          : core::string(start, kMemScriptManager);
}
} // namespace

template <> struct SerializeTraits<MonoScriptReferenceSet>
{
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction> static void Transfer(MonoScriptReferenceSet& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.references);
    }
};

MonoManager::MonoManager(MemLabelId label, ObjectCreationMode mode)
    : ScriptingManager(label, mode), m_AssemblyNameToIndex(kMemScriptManager)
{
    (void)s_MonoManagerHooksSet;
    // The hooks ask for the manager in the slot each time, so they stay installed once set: a
    // manager made and dropped beside the current one cannot cut the current one off.
    SetScriptingManagerHooks(&kManagerHooks);
}

MonoManager::~MonoManager()
{
    // The callback is removed first, so that logging during the clean-up below does not ask for a
    // managed stack trace while the class data goes away.
    SetStackTraceCallback(nullptr);
    CleanupCommonScriptingClasses();
    m_AssemblyNameToIndex.clear();
}

const Vuruz::Type* MonoManager::GetType() const
{
    return &TypeRecords::MonoManager;
}

const Vuruz::Type* MonoManager::GetStaticType()
{
    return &TypeRecords::MonoManager;
}

void MonoManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // The mode is passed to the base but not examined here: each awake repeats the full load.
    ScriptingManager::AwakeFromLoad(mode);
    AfterLoad();
}

// The names must not be the manager's own list, which is emptied before the copy. The two lists
// may differ in length, since a missing type counts as 0 in the class look-up. Images and name map
// stay as they are until LoadAssemblies runs.
void MonoManager::SetAssemblyList(const dynamic_array<core::string>& names, const dynamic_array<int32_t>& types)
{
    m_AssemblyNames.clear();
    for (const core::string& name : names)
        m_AssemblyNames.push_back(core::string(name, kMemScriptManager));
    m_AssemblyTypes.assign(types.begin(), types.end());
}

void MonoManager::AfterLoad()
{
    // Class look-ups by name need the images and the name map, so the assemblies come first.
    // Listeners are invoked last, when the classes, the type map and the stack trace callback are
    // in place.
    LoadAssemblies();
    SetupCommonClassesAndProjectFolder();
    RebuildNativeTypeToScriptingClass();
    SetStackTraceCallback(&ExtractManagedStackTraceForLog);
    GetGlobalCallbacks().afterScriptingManagerLoaded.Invoke();
}

void MonoManager::LoadAssemblies()
{
    // Keys of an earlier load would point into a list that may have changed since.
    m_AssemblyNameToIndex.clear();
    // One image slot per name, so that one index serves names, images and types; an assembly that
    // cannot be used leaves a null slot and does not shift the rest.
    m_AssemblyImages.resize_initialized(m_AssemblyNames.size());
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // Set before the empty-name test, or a skipped entry could keep the image of an earlier
        // load.
        m_AssemblyImages[i] = nullptr;
        const core::string& name = m_AssemblyNames[i];
        if (name.empty())
            continue;
        ScriptingAssembly* assembly = scripting_domain_assembly_open(scripting_domain_get(), name.c_str());
        ScriptingImage* image = scripting_assembly_get_image(assembly);
        m_AssemblyImages[i] = image;
        // Without an image no key is added, so a look-up by this name reports -1.
        if (image == nullptr)
            continue;
        // An existing key keeps the index it has.
        m_AssemblyNameToIndex.insert(core::string(name, kMemScriptManager), static_cast<int32_t>(i));
        // "Foo.dll" at index 2 is found as "Foo.dll" and as "Foo". A later "x/Foo.dll" at index 5
        // adds its full name, while "Foo" stays at 2.
        m_AssemblyNameToIndex.insert(BareAssemblyName(name), static_cast<int32_t>(i));
    }

    // Stays below the loop, as does the method look-up that follows: finding a class by assembly
    // name needs the finished map.
    InvokeInitializeSynchronizationContext();

    // Without the handler the managed side cannot forward unhandled exceptions; nothing to call.
    ScriptingMethodPtr registerCatcher =
        GetScriptingMethodByName("VuruzEngine.dll", "VuruzEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
    if (registerCatcher != nullptr)
    {
        ScriptingInvocation invocation(registerCatcher);
        invocation.Invoke();
    }
}

void MonoManager::SetupCommonClassesAndProjectFolder()
{
    // Has to come before the reads of GetCoreScriptingClasses here and below, which take their
    // classes from the rebuilt tables.
    RebuildScriptingClassTables();
    ScriptingClassPtr engineObject = GetCoreScriptingClasses().object;
    // The engine image is taken from the core object class and not from an assembly name, so it is
    // null when that class was not found. It is set before the common classes are initialised,
    // because they receive this same structure.
    m_CommonScriptingClasses.engineImage = engineObject != nullptr ? scripting_class_get_image(engineObject) : nullptr;
    InitializeCommonScriptingClasses(m_CommonScriptingClasses);
    InitializeScriptingTypeProxies(GetScriptingTypeProxyRegistry());

    ScriptingMethodPtr setProjectFolder = GetCoreScriptingClasses().stackTraceUtility_SetProjectFolder;
    if (setProjectFolder != nullptr)
    {
        core::string folder = GetCurrentDirectory();
        // "/data/game" becomes "/data/game/", while an empty folder stays empty, since a lone "/"
        // would name the root.
        if (!folder.empty())
            folder += '/';
        ScriptingInvocation invocation(setProjectFolder);
        invocation.AddString(folder.c_str());
        invocation.Invoke();
    }
}

void MonoManager::CleanupCommonScriptingClasses()
{
    // The proxies are forgotten before the class tables they were resolved after.
    CleanupScriptingTypeProxies(GetScriptingTypeProxyRegistry());
    CleanupScriptingClassTables();
    // Back to the default value, so that no class pointer from before the clean-up is left.
    m_CommonScriptingClasses = CommonScriptingClasses();
}

ScriptingClassPtr MonoManager::GetScriptingClass(const char* assembly, const char* namespaze, const char* name) const
{
    if (assembly == nullptr || namespaze == nullptr || name == nullptr)
        return nullptr;
    // The core library is asked directly, so its classes are found even when the name map is
    // empty. Only this exact spelling takes the shortcut.
    if (std::strcmp(assembly, "mscorlib.dll") == 0)
        return scripting_class_from_name(scripting_get_corlib(), namespaze, name);
    const int index = GetAssemblyIndexOfKey(assembly);
    if (index < 0)
        return nullptr;
    ScriptingImage* image = GetAssemblyImage(static_cast<size_t>(index));
    ScriptingClassPtr klass = image != nullptr ? scripting_class_from_name(image, namespaze, name) : nullptr;
    // A miss is final for an assembly other than the first; only index 0 goes on to the search
    // below.
    if (klass != nullptr || index != 0)
        return klass;
    // The first assembly forwards to the modules that carry its types.
    for (size_t j = 1; j < m_AssemblyImages.size(); ++j)
    {
        // A type of 2 or 4 shares a bit with the mask 6 and is searched; 1 & 6 is 0, so type 1 is
        // skipped, as is an entry that has no type.
        const int32_t type = j < m_AssemblyTypes.size() ? m_AssemblyTypes[j] : 0;
        if (m_AssemblyImages[j] == nullptr || (type & kFallbackAssemblyTypeMask) == 0)
            continue;
        // List order decides when several modules carry the same class name.
        klass = scripting_class_from_name(m_AssemblyImages[j], namespaze, name);
        if (klass != nullptr)
            return klass;
    }
    return nullptr;
}

core::string MonoManager::GetAssemblyName(size_t index) const
{
    // Both sizes are checked because SetAssemblyList can change the names while the images still
    // belong to the previous load.
    if (index < m_AssemblyNames.size() && index < m_AssemblyImages.size() && m_AssemblyImages[index] != nullptr)
        return m_AssemblyNames[index];
    return core::string();
}

ScriptingImage* MonoManager::GetAssemblyImage(size_t index) const
{
    return index < m_AssemblyImages.size() ? m_AssemblyImages[index] : nullptr;
}

int MonoManager::GetAssemblyIndexOfImage(const ScriptingImage* image) const
{
    // A null image matches the first slot without an image, so a result of 0 or more does not by
    // itself mean a loaded assembly.
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image)
            return static_cast<int>(i);
    return -1;
}

int MonoManager::GetAssemblyIndexOfKey(const char* key) const
{
    if (key == nullptr)
        return -1;
    // Every class look-up by name comes through here: the key is borrowed, not copied.
    core::string borrowed(kMemTempAlloc);
    // The string points at the caller's characters, so it serves this one look-up and must not be
    // kept as a key.
    borrowed.assign_external(key, std::strlen(key));
    auto found = m_AssemblyNameToIndex.find(borrowed);
    return found != m_AssemblyNameToIndex.end() ? found->value : -1;
}

// One body serves writing, reading and id remapping, which keeps field order and alignment the
// same in each direction. A change to the sequence changes the stored layout.
template <class TransferFunction> void MonoManager::TransferFields(TransferFunction& transfer)
{
    ScriptingManager::TransferFields(transfer);
    transfer.SetVersion(kMonoManagerVersion);
    // Filled from the current ids whatever the direction: a writer stores them, a remap rewrites
    // them, and a reader replaces them.
    MonoScriptReferenceSet scripts;
    for (int32_t instanceID : m_Scripts)
        scripts.references.push_back(MonoScriptReference{instanceID});
    transfer.Transfer(scripts, "m_Scripts");
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        bool present = true;
        // A converting read may meet a layout without this field; the current ids are then kept.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            present = transfer.DidReadLastField();
        if (present)
        {
            m_Scripts.clear();
            for (const MonoScriptReference& reference : scripts.references)
                m_Scripts.push_back(reference.instanceID);
        }
    }
    else if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // The set was built from this list entry by entry, so the remapped ids go back by the same
        // index.
        for (size_t i = 0; i < m_Scripts.size(); ++i)
            m_Scripts[i] = scripts.references[i].instanceID;
    }
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    transfer.Align();
    transfer.Transfer(m_AssemblyTypes, "m_AssemblyTypes");
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(MonoManager)

MonoManager* GetMonoManagerPtr()
{
    // The cast is unchecked: this slot must only ever hold a MonoManager.
    return static_cast<MonoManager*>(GetManagerPtrFromContext(ManagerContext::kMonoManager));
}

MonoManager& GetMonoManager()
{
    // Dereferenced without a test, so the manager must exist; code that may run earlier uses
    // GetMonoManagerPtr.
    return *GetMonoManagerPtr();
}

ScriptingManager& GetScriptingManager()
{
    return *GetMonoManagerPtr();
}

CommonScriptingClasses& GetCommonScriptingClasses()
{
    return GetMonoManagerPtr()->GetCommonClasses();
}

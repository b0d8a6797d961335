/*
 * Ties a stored script, known by class name, namespace and assembly name, to the managed class it
 * names, and holds a counted reference to the cache record for that class. Awaking a script leads
 * to ResolveScriptClass, which looks the class up by those three strings and swaps the record;
 * GetClass and GetScriptType read from that record. The free functions create a script from a
 * class, or search a list of instance ids for one by class or by name.
 */
#include "Runtime/Mono/MonoScript.h"
#include <cstring>
#include <type_traits>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Utilities/StoredIdentifiers.h"

namespace
{
const bool s_MonoScriptHooksSet = SetNativeClassHooks(
    TypeRecords::MonoScript, NativeClassHooks{&NativeObjectFactory<MonoScript>, static_cast<int32_t>(sizeof(MonoScript)),
                                              nullptr, nullptr, nullptr});

// The script fields' node flags as files store them.
constexpr TransferMetaFlags kScriptFieldMetaFlags = 0x10;

bool AnyAssemblyLoaded(const MonoManager& manager)
{
    // Goes by images and not by names: a list whose assemblies did not open counts as nothing
    // loaded.
    for (size_t i = 0; i < manager.GetAssemblyNames().size(); ++i)
        if (manager.GetAssemblyImage(i) != nullptr)
            return true;
    return false;
}

// The namespace of the outermost declaring class.
const char* OutermostNamespace(ScriptingClassPtr klass)
{
    ScriptingClassPtr outer = klass;
    // A nested class has no namespace of its own in the metadata. For C inside B inside A, the
    // walk goes from C to B to A and stops there, as A has no declaring class.
    while (ScriptingClassPtr declaring = scripting_class_get_declaring_type(outer))
        outer = declaring;
    const char* namespaze = scripting_class_get_namespace(outer);
    return namespaze != nullptr ? namespaze : "";
}
} // namespace

MonoScript::MonoScript(MemLabelId label, ObjectCreationMode mode)
    : TextAsset(label, mode), m_ExecutionOrder(0), m_PropertiesHash(), m_ScriptCache(nullptr), m_ClassName(kMemString),
      m_Namespace(kMemString), m_AssemblyName(kMemString)
{
    (void)s_MonoScriptHooksSet;
}

MonoScript::~MonoScript()
{
    ReleaseScriptCache();
}

void MonoScript::MainThreadCleanup()
{
    // The reference is given up before the base cleans up. The destructor calls the same method
    // again, which then finds null and does nothing.
    ReleaseScriptCache();
    TextAsset::MainThreadCleanup();
}

void MonoScript::AwakeFromLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeFromLoad(mode);
    // When the bit of value 2 is set, the class is not looked up here, and the script keeps the
    // record that AwakeFromLoadThreaded or an earlier resolve left.
    if ((mode & 2) == 0)
        ResolveScriptClass();
}

void MonoScript::AwakeFromLoadThreaded()
{
    TextAsset::AwakeFromLoadThreaded();
    ResolveScriptClass();
}

const Vuruz::Type* MonoScript::GetType() const
{
    return &TypeRecords::MonoScript;
}

const Vuruz::Type* MonoScript::GetStaticType()
{
    return &TypeRecords::MonoScript;
}

core::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    // "Game.UI" and "Menu" give "Game.UI.Menu". A nested class keeps its slash, as in
    // "Game.UI.Menu/Item".
    core::string name(m_Namespace);
    name += ".";
    name += m_ClassName;
    return name;
}

void MonoScript::ResolveScriptClass()
{
    MonoManager* manager = GetMonoManagerPtr();
    // With no assembly open the look-up could not succeed, and its empty result would replace the
    // current record. Once one is open, the record is replaced whatever the look-up gives.
    if (manager == nullptr || !AnyAssemblyLoaded(*manager))
        return;
    SetScriptCacheForClass(FindScriptingClassInAssembly(m_AssemblyName.c_str(), m_Namespace.c_str(),
                                                        GetScriptClassName().c_str()));
}

void MonoScript::SetScriptCacheForClass(ScriptingClassPtr klass)
{
    // The old reference is dropped first, since the assignment below would overwrite the only
    // pointer to it. The execution order is handed over there too, so it must be read or set
    // before the class is resolved.
    ReleaseScriptCache();
    // Already retained for us, and kept in the manager's map.
    m_ScriptCache = GetScriptCacheForClass(klass, this, m_ExecutionOrder);
}

void MonoScript::ReleaseScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    // The member is cleared before Release, so that anything reached from that call sees no record
    // instead of one that may be gone.
    MonoScriptCache* record = m_ScriptCache;
    m_ScriptCache = nullptr;
    record->Release();
}

ScriptingClassPtr MonoScript::GetClass() const
{
    // Null until a class has been resolved, which is also how FindMonoScriptForClass sees an
    // unresolved script.
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int32_t MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptTypeNotInitialized;
}

void MonoScript::Initialize(const core::string& scriptText, const core::string& className,
                            const core::string& nameSpace, const core::string& assemblyName)
{
    // Only fills in the data: the class is not looked up until the script awakes or
    // ResolveScriptClass is called. The characters are copied into the members, so the arguments
    // may live in temporary memory.
    SetText(scriptText);
    m_ClassName.assign(className.c_str(), className.size());
    m_Namespace.assign(nameSpace.c_str(), nameSpace.size());
    m_AssemblyName.assign(assemblyName.c_str(), assemblyName.size());
}

void MonoScript::InitializeFromClass(ScriptingClassPtr klass)
{
    // Produces the three strings that ResolveScriptClass later passes to the look-up. For Inner
    // inside Outer in namespace "N" they are "Outer/Inner", "N" and the name of the image.
    ScriptingImage* image = scripting_class_get_image(klass);
    const char* assembly = image != nullptr ? scripting_image_get_name(image) : "";
    Initialize(core::string(kMemTempAlloc), GetNestedClassPath(klass), core::string(OutermostNamespace(klass), kMemTempAlloc),
               core::string(assembly != nullptr ? assembly : "", kMemTempAlloc));
}

template <class TransferFunction> void MonoScript::TransferFields(TransferFunction& transfer)
{
    // The script text is not part of a script asset's data.
    NamedObject::TransferFields(transfer);
    // The fields below hold no object ids, so a remap has nothing to do after the base.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        // The hash travels in its stored form; the read branches convert it back, and a write
        // leaves the member alone.
        StoredHash128 hash(m_PropertiesHash);
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Fields the stored layout lacks keep their values.
            int32_t order = m_ExecutionOrder;
            transfer.Transfer(order, "m_ExecutionOrder", kScriptFieldMetaFlags);
            if (transfer.DidReadLastField())
                m_ExecutionOrder = order;
            transfer.Transfer(hash, "m_PropertiesHash", kScriptFieldMetaFlags);
            if (transfer.DidReadLastField())
                m_PropertiesHash = hash.ToHash();
            // One temporary string serves the three names in turn, and a member is assigned only
            // after its own field was found.
            core::string text(kMemTempAlloc);
            text = m_ClassName;
            transfer.Transfer(text, "m_ClassName", kScriptFieldMetaFlags);
            if (transfer.DidReadLastField())
                m_ClassName.assign(text.c_str(), text.size());
            text = m_Namespace;
            transfer.Transfer(text, "m_Namespace", kScriptFieldMetaFlags);
            if (transfer.DidReadLastField())
                m_Namespace.assign(text.c_str(), text.size());
            text = m_AssemblyName;
            transfer.Transfer(text, "m_AssemblyName");
            if (transfer.DidReadLastField())
                m_AssemblyName.assign(text.c_str(), text.size());
        }
        else
        {
            transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptFieldMetaFlags);
            transfer.Transfer(hash, "m_PropertiesHash", kScriptFieldMetaFlags);
            // The strings are read straight into their members, but the hash was read into a local
            // and has to be copied back.
            if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value)
                m_PropertiesHash = hash.ToHash();
            transfer.Transfer(m_ClassName, "m_ClassName", kScriptFieldMetaFlags);
            transfer.Transfer(m_Namespace, "m_Namespace", kScriptFieldMetaFlags);
            // Written and described too, so that a written script reads back (a clone keeps its assembly).
            transfer.Transfer(m_AssemblyName, "m_AssemblyName");
        }
    }
}
IMPLEMENT_OBJECT_TRANSFER(MonoScript)

core::string GetNestedClassPath(ScriptingClassPtr klass)
{
    // Collected from the inside out and then joined in reverse: C inside B inside A gives the list
    // C, B, A and the path "A/B/C". A null class gives an empty path.
    std::vector<const char*> names;
    for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_declaring_type(current))
        names.push_back(scripting_class_get_name(current));
    core::string path(kMemString);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
    {
        if (!path.empty())
            path += "/";
        path += *it;
    }
    return path;
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    // Makes a new script on each call without looking for an existing one; a caller that wants to
    // reuse one searches with FindMonoScriptForClass first.
    MonoScript* script = static_cast<MonoScript*>(
        Produce(&TypeRecords::MonoScript, &TypeRecords::MonoScript, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->ResetFields();
    // The names must be in place before AwakeFromLoad, which finds the class by them. Listing the
    // id with the manager is what lets the searches below reach this script.
    script->InitializeFromClass(klass);
    if (MonoManager* manager = GetMonoManagerPtr())
        manager->AddScriptInstanceID(script->GetInstanceID());
    script->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    return script;
}

MonoScript* FindMonoScriptForClass(const dynamic_array<int32_t>& scripts, ScriptingClassPtr klass)
{
    for (int32_t id : scripts)
    {
        Object* object = InstanceIDToObject(id);
        // An id may give no object or one of another type; such entries are passed over.
        if (object == nullptr || !object->Is<MonoScript>())
            continue;
        MonoScript* script = static_cast<MonoScript*>(object);
        // A script without a record has a null class, so searching this list for null returns the
        // first unresolved script. The overload below turns null away before it gets here.
        if (script->GetClass() == klass)
            return script;
    }
    return nullptr;
}

MonoScript* FindMonoScriptForClass(ScriptingClassPtr klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && klass != nullptr ? FindMonoScriptForClass(manager->GetScriptInstanceIDs(), klass)
                                                  : nullptr;
}

MonoScript* FindMonoScriptByName(const dynamic_array<int32_t>& scripts, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Splits at the last dot: "Game.UI.Menu" gives namespace "Game.UI" and class "Menu".
    const char* dot = std::strrchr(name, '.');
    const core::string nameSpace = dot != nullptr ? core::string(name, static_cast<size_t>(dot - name), kMemTempAlloc)
                                                  : core::string(kMemTempAlloc);
    const char* className = dot != nullptr ? dot + 1 : name;
    for (int32_t id : scripts)
    {
        Object* object = InstanceIDToObject(id);
        if (object == nullptr || !object->Is<MonoScript>())
            continue;
        MonoScript* script = static_cast<MonoScript*>(object);
        if (std::strcmp(script->GetScriptClassName().c_str(), className) != 0)
            continue;
        // Tests the dot and not an empty namespace, because the two differ: "Menu" accepts the
        // first script of that name in whatever namespace, while ".Menu" accepts only one without
        // a namespace.
        if (dot == nullptr || std::strcmp(script->GetNameSpace().c_str(), nameSpace.c_str()) == 0)
            return script;
    }
    return nullptr;
}

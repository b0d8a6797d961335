/*
 * Moves an object's script reference and its managed instance's fields through five kinds of
 * transfer, and rebuilds the instance when the script changes. The scriptOnly pass handles
 * "m_Script"; reads and write-back remaps hand the ID to SetScript, which looks the script up and
 * runs the installed rebuild. The second pass gives the instance to the matching installed field
 * function. The script pass has to come first, because its rebuild decides which instance receives
 * the fields. The hooks are shared by the whole process and null until installed, so their
 * pointers are tested before use.
 */
#include "Runtime/Serialize/SerializableManagedRef.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
SerializableManagedRef::RebuildMonoInstanceFunction s_RebuildMonoInstance = nullptr;
SerializableManagedRef::ScriptCacheCountFunction s_RetainScriptCache = nullptr;
SerializableManagedRef::ScriptCacheCountFunction s_ReleaseScriptCache = nullptr;
ScriptClassOfScriptFunction s_ScriptClassOfScript = nullptr;
SerializableManagedRef::ManagedFieldsTransferFunctions s_FieldsTransfer = {};

const char* const kScriptFieldName = "m_Script";

// The script reference in its stored form, a PPtr<MonoScript>; the script class itself lives above
// this layer.
struct StoredScriptReference
{
    int32_t instanceID;
    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};
} // namespace

void SerializableManagedRef::SetManagedFieldsTransferFunctions(const ManagedFieldsTransferFunctions* functions)
{
    // The table is copied, so the caller's struct may go away afterwards. Null puts a zeroed table
    // in place, and its empty slots make the field passes do what they do without an instance.
    s_FieldsTransfer = functions != nullptr ? *functions : ManagedFieldsTransferFunctions{};
}

void SerializableManagedRef::SetScript(Object& host, int32_t scriptInstanceID, ScriptingObjectPtr existing)
{
    if (scriptInstanceID == m_ScriptInstanceID)
    {
        ReportMissingScript(host);
        return;
    }
    // The ID is stored before the look-up and the rebuild, so a hook that asks this reference
    // already sees the new script. After a refusal the ID is 0, and the rebuild still runs, with a
    // null script and a null class.
    m_ScriptInstanceID = MaySetScript(host, scriptInstanceID) ? scriptInstanceID : 0;
    Object* script = m_ScriptInstanceID != 0 ? InstanceIDToObject(m_ScriptInstanceID) : nullptr;
    RebuildMonoInstanceForScript(host, GetScriptClassOfScript(script), existing, script);
}

void SerializableManagedRef::TransferScriptForRead(Object& host, BinaryStreamReadTransfer& transfer, bool scriptOnly)
{
    if (scriptOnly)
    {
        StoredScriptReference script = {m_ScriptInstanceID};
        transfer.Transfer(script, kScriptFieldName);
        SetScript(host, script.instanceID);
        return;
    }
    if (HasInstance(host) && s_FieldsTransfer.read != nullptr)
    {
        // The instance holds the data from here on. Bytes kept by an earlier read without an
        // instance would be stale, and a later write without one would put them back.
        m_StoredFieldBytes.clear_dealloc();
        s_FieldsTransfer.read(transfer, GetInstance(host), m_ScriptCache);
        return;
    }
    CachedReader& reader = transfer.GetCachedReader();
    // The fields are the last data of the host, so whatever is left in the reader's range belongs
    // to them. The resize matters even when nothing is left: it empties bytes kept from an earlier
    // read.
    const uint64_t remaining = reader.GetRemainingBytes(reader.GetPosition());
    m_StoredFieldBytes.resize_uninitialized(static_cast<size_t>(remaining));
    if (remaining != 0)
        reader.ReadRange(m_StoredFieldBytes.data(), remaining);
}

void SerializableManagedRef::TransferScriptForWrite(Object& host, BinaryStreamWriteTransfer& transfer, bool scriptOnly)
{
    if (scriptOnly)
    {
        StoredScriptReference script = {m_ScriptInstanceID};
        transfer.Transfer(script, kScriptFieldName);
        return;
    }
    if (HasInstance(host) && s_FieldsTransfer.write != nullptr)
    {
        s_FieldsTransfer.write(transfer, GetInstance(host), m_ScriptCache);
        return;
    }
    if (!m_StoredFieldBytes.empty())
        transfer.GetCachedWriter().WriteRange(m_StoredFieldBytes.data(), m_StoredFieldBytes.size());
}

void SerializableManagedRef::TransferScriptForTypeTreeRead(Object& host, ConvertingReadTransfer& transfer,
                                                           bool scriptOnly)
{
    if (scriptOnly)
    {
        // An absent or unconvertible "m_Script" keeps the current script; SetScript runs either way.
        StoredScriptReference script = {m_ScriptInstanceID};
        transfer.Transfer(script, kScriptFieldName);
        SetScript(host, script.instanceID);
        return;
    }
    // Bytes kept from an earlier binary read are no longer the host's data.
    m_StoredFieldBytes.clear_dealloc();
    if (HasInstance(host) && s_FieldsTransfer.typeTreeRead != nullptr)
        s_FieldsTransfer.typeTreeRead(transfer, GetInstance(host), m_ScriptCache);
}

void SerializableManagedRef::TransferScriptForTypeTreeGenerate(Object& host, TypeTreeGenerateTransfer& transfer,
                                                               bool scriptOnly)
{
    if (scriptOnly)
    {
        StoredScriptReference script = {m_ScriptInstanceID};
        transfer.Transfer(script, kScriptFieldName);
        return;
    }
    if (HasInstance(host) && s_FieldsTransfer.typeTreeGenerate != nullptr)
        s_FieldsTransfer.typeTreeGenerate(transfer, GetInstance(host), m_ScriptCache);
}

void SerializableManagedRef::TransferScriptForRemap(Object& host, PPtrRemapTransfer& transfer, bool scriptOnly)
{
    if (scriptOnly)
    {
        StoredScriptReference script = {m_ScriptInstanceID};
        transfer.Transfer(script, kScriptFieldName);
        // Without write-back the transfer visits the reference and the script stays as it is. With
        // it the ID goes through SetScript, so a changed ID rebuilds the instance before the field
        // pass remaps it.
        if (transfer.IsWriteBack())
            SetScript(host, script.instanceID);
        return;
    }
    if (HasInstance(host) && s_FieldsTransfer.remap != nullptr)
        s_FieldsTransfer.remap(transfer, GetInstance(host), m_ScriptCache);
}

void SerializableManagedRef::SetRebuildMonoInstanceFunction(RebuildMonoInstanceFunction function)
{
    s_RebuildMonoInstance = function;
}

void SerializableManagedRef::SetScriptCacheCounting(ScriptCacheCountFunction retain, ScriptCacheCountFunction release)
{
    s_RetainScriptCache = retain;
    s_ReleaseScriptCache = release;
}

SerializableManagedRef::~SerializableManagedRef()
{
    // The managed instance is not touched: the functions that reach it are pure virtual here and
    // the derived part is already destroyed. The host therefore calls ReleaseFromHost earlier, and
    // this covers a cache that is still held.
    if (m_ScriptCache != nullptr && s_ReleaseScriptCache != nullptr)
        s_ReleaseScriptCache(m_ScriptCache);
}

void SerializableManagedRef::RebuildMonoInstance(Object& owner, ScriptingClass* scriptClass,
                                                 ScriptingObjectPtr instance, Object* script)
{
    RebuildMonoInstanceForScript(owner, scriptClass, instance, script);
}

const char* SerializableManagedRef::GetOwnerDescription(const Object* owner) const
{
    const char* name = owner != nullptr ? owner->GetName() : nullptr;
    return name != nullptr && name[0] != '\0' ? name : "(null)";
}

bool SerializableManagedRef::CheckHost(Object&)
{
    return true;
}

void SerializableManagedRef::ReleaseMonoInstance(Object& owner)
{
    if (HasInstance(owner))
        SetInstance(owner, nullptr);
    SetScriptCache(nullptr);
}

void SerializableManagedRef::RebuildMonoInstanceForScript(Object& owner, ScriptingClass* scriptClass,
                                                          ScriptingObjectPtr instance, Object* script)
{
    if (s_RebuildMonoInstance != nullptr)
        s_RebuildMonoInstance(*this, owner, scriptClass, instance, script);
}

void SerializableManagedRef::ReportMissingScript(Object&) {}

const char* SerializableManagedRef::GetScriptErrorText(int32_t) const
{
    return "";
}

bool SerializableManagedRef::MaySetScript(Object&, int32_t)
{
    return true;
}

bool SerializableManagedRef::ValidateClassForInstance(Object*, ScriptingClass*)
{
    return true;
}

bool SerializableManagedRef::IsSupportedScriptType(int32_t scriptType) const
{
    return scriptType == -2 || scriptType >= 0;
}

void SerializableManagedRef::SetScriptCache(MonoScriptCache* cache)
{
    // Setting the cache already held returns here, so its count does not change.
    if (cache == m_ScriptCache)
        return;
    // Retained before the old one is released, so a release that frees the old cache cannot take
    // the new one with it. The member is switched in between, so a release hook that looks here
    // finds the new cache.
    if (cache != nullptr && s_RetainScriptCache != nullptr)
        s_RetainScriptCache(cache);
    MonoScriptCache* old = m_ScriptCache;
    m_ScriptCache = cache;
    if (old != nullptr && s_ReleaseScriptCache != nullptr)
        s_ReleaseScriptCache(old);
}

IManagedObjectHost* QueryObjectInterface(Object& object)
{
    // A cross-cast: hosting classes derive from both Object and the interface, so no per-class
    // table is needed.
    return dynamic_cast<IManagedObjectHost*>(&object);
}

void SetScriptClassOfScriptFunction(ScriptClassOfScriptFunction function)
{
    s_ScriptClassOfScript = function;
}

ScriptingClass* GetScriptClassOfScript(Object* script)
{
    // Null stands for no class, whether the script is missing or the hook is not installed;
    // SetScript passes it on to the rebuild as it is.
    return script != nullptr && s_ScriptClassOfScript != nullptr ? s_ScriptClassOfScript(*script) : nullptr;
}

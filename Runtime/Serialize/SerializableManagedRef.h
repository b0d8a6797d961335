#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;
class BinaryStreamReadTransfer;
class BinaryStreamWriteTransfer;
class ConvertingReadTransfer;
class PPtrRemapTransfer;
class TypeTreeGenerateTransfer;
class MonoScriptCache;
struct ScriptingClass;

// The managed reference embedded in an object that hosts a managed instance: the script's instance
// ID (set when the object is produced) and a counted reference to the script's cache. The scripting
// host installs the rebuild of the managed instance and the cache's counting; until then a rebuild
// only remembers the script. Hosting classes specialise the virtual operations below (in this
// order); ObjectStoredSerializableManagedRef keeps the instance in the host's own wrapper.
class SerializableManagedRef
{
public:
    // (reference, owner, script class or null, existing managed instance or null, script or null)
    typedef void (*RebuildMonoInstanceFunction)(SerializableManagedRef& reference, Object& owner,
                                                ScriptingClass* scriptClass, ScriptingObjectPtr instance,
                                                Object* script);
    static void SetRebuildMonoInstanceFunction(RebuildMonoInstanceFunction function);
    typedef void (*ScriptCacheCountFunction)(MonoScriptCache* cache);
    static void SetScriptCacheCounting(ScriptCacheCountFunction retain, ScriptCacheCountFunction release);
    // The transfer of a managed instance's serialized fields, installed by the managed-field transfer:
    // one slot per transfer kind (type-tree read is the converting read of older or byte-swapped data).
    struct ManagedFieldsTransferFunctions
    {
        void (*read)(BinaryStreamReadTransfer& transfer, ScriptingObjectPtr instance, MonoScriptCache* cache);
        void (*write)(BinaryStreamWriteTransfer& transfer, ScriptingObjectPtr instance, MonoScriptCache* cache);
        void (*remap)(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, MonoScriptCache* cache);
        void (*typeTreeRead)(ConvertingReadTransfer& transfer, ScriptingObjectPtr instance, MonoScriptCache* cache);
        void (*typeTreeGenerate)(TypeTreeGenerateTransfer& transfer, ScriptingObjectPtr instance,
                                 MonoScriptCache* cache);
    };
    // Null removes them.
    static void SetManagedFieldsTransferFunctions(const ManagedFieldsTransferFunctions* functions);

    SerializableManagedRef() : m_ScriptInstanceID(0), m_ScriptCache(nullptr), m_StoredFieldBytes(kMemSerialization) {}
    // Gives back the cache reference.
    virtual ~SerializableManagedRef();
    SerializableManagedRef(const SerializableManagedRef&) = delete;
    SerializableManagedRef& operator=(const SerializableManagedRef&) = delete;

    // The host's transfer calls each twice: with scriptOnly set for "m_Script" (PPtr<MonoScript>),
    // then clear for the managed instance's fields, the last data of the host. A read "m_Script" goes
    // through SetScript, so a different script rebuilds the instance before its fields are read.
    // Without an instance no fields are transferred, except that a binary read keeps the stored field
    // bytes as they are and a binary write puts them back, so a save or a clone does not lose them;
    // a remap leaves those bytes (and the references in them) untouched, since only the script's
    // class could say where the references lie.
    void TransferScriptForRead(Object& host, BinaryStreamReadTransfer& transfer, bool scriptOnly);
    void TransferScriptForWrite(Object& host, BinaryStreamWriteTransfer& transfer, bool scriptOnly);
    void TransferScriptForTypeTreeRead(Object& host, ConvertingReadTransfer& transfer, bool scriptOnly);
    void TransferScriptForTypeTreeGenerate(Object& host, TypeTreeGenerateTransfer& transfer, bool scriptOnly);
    void TransferScriptForRemap(Object& host, PPtrRemapTransfer& transfer, bool scriptOnly);
    // The same, by transfer type, for hosts whose transfer is a template.
    void TransferScript(Object& host, BinaryStreamReadTransfer& transfer, bool scriptOnly)
    {
        TransferScriptForRead(host, transfer, scriptOnly);
    }
    void TransferScript(Object& host, BinaryStreamWriteTransfer& transfer, bool scriptOnly)
    {
        TransferScriptForWrite(host, transfer, scriptOnly);
    }
    void TransferScript(Object& host, ConvertingReadTransfer& transfer, bool scriptOnly)
    {
        TransferScriptForTypeTreeRead(host, transfer, scriptOnly);
    }
    void TransferScript(Object& host, TypeTreeGenerateTransfer& transfer, bool scriptOnly)
    {
        TransferScriptForTypeTreeGenerate(host, transfer, scriptOnly);
    }
    void TransferScript(Object& host, PPtrRemapTransfer& transfer, bool scriptOnly)
    {
        TransferScriptForRemap(host, transfer, scriptOnly);
    }
    const dynamic_array<uint8_t>& GetStoredFieldBytes() const { return m_StoredFieldBytes; }

    // The same script again only gives ReportMissingScript its chance; another one (0 when
    // MaySetScript refuses it) is looked up, which may load it, and the instance rebuilt for it.
    // An existing managed instance is bound to the host instead of a new one being made.
    void SetScript(Object& host, int32_t scriptInstanceID, ScriptingObjectPtr existing = nullptr);

    int32_t GetScriptInstanceID() const { return m_ScriptInstanceID; }
    void SetScriptInstanceID(int32_t instanceID) { m_ScriptInstanceID = instanceID; }
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    // The entry of the persistent manager and of script changes: goes through the host's
    // RebuildMonoInstanceForScript.
    void RebuildMonoInstance(Object& owner, ScriptingClass* scriptClass, ScriptingObjectPtr instance, Object* script);

    // Where the managed instance lives is the derived class's business.
    virtual bool IsInstanceMissing(const Object& owner) const = 0;
    virtual bool HasInstance(const Object& owner) const = 0;
    virtual ScriptingObjectPtr GetInstance(const Object& owner) const = 0;
    virtual void SetInstance(Object& owner, ScriptingObjectPtr instance) = 0;
    // "(null)" without an owner or a name.
    virtual const char* GetOwnerDescription(const Object* owner) const;
    // Before an asset that hosts the instance is unloaded; whether the host may go on with its
    // instance. The base has nothing to check.
    virtual bool CheckHost(Object& owner);
    // Drops the instance and the cache reference.
    virtual void ReleaseMonoInstance(Object& owner);
    // The host's main-thread clean-up, before the reference is destroyed.
    void ReleaseFromHost(Object& owner) { ReleaseMonoInstance(owner); }
    // The base runs the installed rebuild.
    virtual void RebuildMonoInstanceForScript(Object& owner, ScriptingClass* scriptClass, ScriptingObjectPtr instance,
                                              Object* script);
    virtual void ReportMissingScript(Object& owner);
    // The text for a script type that cannot be used ("%s" stands for the display name); empty by default.
    virtual const char* GetScriptErrorText(int32_t scriptType) const;
    virtual bool MaySetScript(Object& owner, int32_t scriptInstanceID);
    // Nothing asks it yet; kept so the operations stay in their order.
    virtual bool GetQueryFlag() const { return false; }
    virtual bool ValidateClassForInstance(Object* script, ScriptingClass* scriptClass);
    // -2 and every type of 0 or more.
    virtual bool IsSupportedScriptType(int32_t scriptType) const;
    virtual const SerializableManagedRef* GetSelf() const { return this; }
    // Takes a reference on the new cache, then gives back the old one.
    virtual void SetScriptCache(MonoScriptCache* cache);

private:
    int32_t m_ScriptInstanceID;
    MonoScriptCache* m_ScriptCache;
    dynamic_array<uint8_t> m_StoredFieldBytes;
};

// Implemented by the classes that host a managed instance (MonoBehaviour): the embedded reference
// and the release of the managed instance.
class IManagedObjectHost
{
public:
    virtual SerializableManagedRef& GetManagedReference() = 0;
    virtual void ReleaseManagedInstance() = 0;

protected:
    ~IManagedObjectHost() = default;
};

// The object's host interface, or null when its class has none.
IManagedObjectHost* QueryObjectInterface(Object& object);
// The class of a script object (a MonoScript) for the rebuild, installed by the scripting host;
// without it every script gives no class.
typedef ScriptingClass* (*ScriptClassOfScriptFunction)(Object& script);
void SetScriptClassOfScriptFunction(ScriptClassOfScriptFunction function);
ScriptingClass* GetScriptClassOfScript(Object* script);

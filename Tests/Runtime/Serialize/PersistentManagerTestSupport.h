#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/ObjectStoredSerializableManagedRef.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Utilities/CoreString.h"

// What the stub objects saw, in order: "<class name>" per AwakeFromLoad, with the mode and the
// disallowed-callbacks word at that moment.
struct AwakeRecord
{
    std::string className;
    int32_t instanceID;
    int32_t mode;
    uint32_t disallowedCallbacks;
};
std::vector<AwakeRecord>& AwakeLog();
// Load-time repairs seen: the object, how many wakes had happened then, and the callbacks word.
struct ConsistencyRecord
{
    int32_t instanceID;
    size_t wakesBefore;
    uint32_t disallowedCallbacks;
};
std::vector<ConsistencyRecord>& ConsistencyLog();

// A stand-in for one engine class: the record of the class list, no fields.
template <Vuruz::Type& Record> class StubObject : public Object
{
public:
    StubObject(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return &Record; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        AwakeLog().push_back({Record.GetName(), GetInstanceID(), mode, GetDisallowedCallbacks()});
    }
};

// An object stored with one int32 field. When its value is kDereferenceMarker, its read
// dereferences the ID in s_DereferenceDuringRead and keeps the answer; for kReferenceMarker it
// resolves the stored reference {0, 2} as a reference field would.
class StoredValueObject : public Object
{
public:
    static constexpr int32_t kPersistentTypeID = 900301;
    static constexpr int32_t kDereferenceMarker = -77;
    static constexpr int32_t kReferenceMarker = -88;

    StoredValueObject(MemLabelId label, ObjectCreationMode) : Object(label), value(0) {}
    ~StoredValueObject() override { ++s_Destroyed; }
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    DECLARE_OBJECT_TRANSFER()

    int32_t value;
    Object* dereferenced = nullptr;
    int32_t referencedID = 0;
    static inline int32_t s_DereferenceDuringRead = 0;
    static inline int32_t s_Destroyed = 0;
};

// Holds three references, stored as the reference transfers store them.
class ReferenceHolderObject : public Object
{
public:
    static constexpr int32_t kPersistentTypeID = 900303;

    ReferenceHolderObject(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    PPtr<Object> references[3];
};

// Hosts a managed instance: what the persistent manager set on its reference at production.
class ScriptHostObject : public Object, public IManagedObjectHost
{
public:
    static constexpr int32_t kPersistentTypeID = 900302;

    ScriptHostObject(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    SerializableManagedRef& GetManagedReference() override { return reference; }
    void ReleaseManagedInstance() override {}

    ObjectStoredSerializableManagedRef reference;
};

// Restarts the object unit with the engine records of the awake order (Transform, MonoBehaviour,
// Texture2D, TagManager and their bases, plus the classes of the queue table), StoredValueObject,
// ReferenceHolderObject and ScriptHostObject.
void RestartObjectUnitWithStubClasses();

// A fresh folder under the system's temporary folder, removed with its files at destruction.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// Writes a format-17 little-endian file without type trees holding StoredValueObjects: one per
// (local id, value), and the given external paths. A value of kScriptHostMarker stores a
// ScriptHostObject using script local id 9 of the file instead, kMonoScriptMarker a MonoScript.
constexpr int32_t kScriptHostMarker = -1000;
constexpr int32_t kMonoScriptMarker = -1001;
void WriteStoredValueFile(const core::string& path, const std::vector<std::pair<int64_t, int32_t>>& objects,
                          const std::vector<core::string>& externals = {});

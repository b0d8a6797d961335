/*
 * Supplies the persistent manager tests with a class registry, objects that log what happens to
 * them while loading, a temporary folder and a writer for small serialized files. A test restarts
 * the object unit, writes a file and lets the manager load it; the type IDs in the file match the
 * registered ones, so the manager produces these classes. The objects then append to two
 * process-wide logs, which the test reads afterwards. Restarting the unit empties both logs, so
 * counts start from zero.
 */
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// The records are static and registered again at each restart, so GetStaticType returns the same
// address throughout the process.
Vuruz::Type s_StoredValueType;
Vuruz::Type s_ScriptHostType;
Vuruz::Type s_ReferenceHolderType;

} // namespace

// The log is a function-local static, so it exists from its first use, whatever the order in which
// other statics are initialised.
std::vector<AwakeRecord>& AwakeLog()
{
    static std::vector<AwakeRecord> log;
    return log;
}

std::vector<ConsistencyRecord>& ConsistencyLog()
{
    static std::vector<ConsistencyRecord> log;
    return log;
}

void StoredValueObject::CheckConsistency()
{
    // Storing the current length of the awake log is what makes the order testable: 0 means that
    // no object had woken when this repair ran.
    ConsistencyLog().push_back({GetInstanceID(), AwakeLog().size(), GetDisallowedCallbacks()});
}

const Vuruz::Type* StoredValueObject::GetStaticType()
{
    return &s_StoredValueType;
}

const Vuruz::Type* ReferenceHolderObject::GetStaticType()
{
    return &s_ReferenceHolderType;
}

template <class TransferFunction> void ReferenceHolderObject::TransferFields(TransferFunction& transfer)
{
    // The order fixes the stored layout; in a file without type trees the three references are
    // told apart by position alone.
    transfer.Transfer(references[0], "m_First");
    transfer.Transfer(references[1], "m_Second");
    transfer.Transfer(references[2], "m_Third");
}
IMPLEMENT_OBJECT_TRANSFER(ReferenceHolderObject)

const Vuruz::Type* ScriptHostObject::GetStaticType()
{
    return &s_ScriptHostType;
}

void StoredValueObject::AwakeFromLoad(AwakeFromLoadMode mode)
{
    AwakeLog().push_back({"StoredValueObject", GetInstanceID(), mode, GetDisallowedCallbacks()});
}

template <class TransferFunction> void StoredValueObject::TransferFields(TransferFunction& transfer)
{
    // The value has to be transferred before the marker checks below, since on a read it is this
    // line that brings the marker in from the file.
    transfer.Transfer(value, "m_Value");
    // Writing or describing an object that holds a marker must have no side effects, so transfers
    // other than the two reading ones stop here.
    if (!std::is_same<TransferFunction, BinaryStreamReadTransfer>::value &&
        !std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        return;
    if (value == kDereferenceMarker)
        dereferenced = InstanceIDToObject(s_DereferenceDuringRead);
    // File index 0 is the file being read, so this asks for the object with local ID 2 beside this
    // one. Under eager production that request is enough to have the object produced.
    if (value == kReferenceMarker)
        LocalIdentifierToInstanceID(LocalSerializedObjectIdentifier{0, 2}, referencedID);
}
IMPLEMENT_OBJECT_TRANSFER(StoredValueObject)

#define STUB_CLASS(name, base, id, concrete)                                                                           \
    RegisterTestClass(TypeRecords::name, #name, id, &TypeRecords::base,                                                \
                      concrete ? &NativeObjectFactory<StubObject<TypeRecords::name>> : nullptr, !(concrete))

void RestartObjectUnitWithStubClasses()
{
    // Tearing the unit down first gives each caller an empty registry, whatever was registered
    // before.
    CleanupObjectUnit();
    InitializeObjectUnit();
    // Bases are registered ahead of the classes that name them, so keep that order when adding
    // one. A class passed as not concrete gets a null factory and is registered as abstract.
    STUB_CLASS(EditorExtension, Object, 18, false);
    STUB_CLASS(Component, EditorExtension, 2, true);
    STUB_CLASS(Behaviour, Component, 8, false);
    STUB_CLASS(MonoBehaviour, Behaviour, 114, true);
    STUB_CLASS(GameObject, EditorExtension, 1, true);
    STUB_CLASS(Transform, Component, 4, true);
    STUB_CLASS(RectTransform, Transform, 224, true);
    STUB_CLASS(Renderer, Component, 25, false);
    STUB_CLASS(SpriteRenderer, Renderer, 212, true);
    STUB_CLASS(Collider2D, Behaviour, 53, false);
    STUB_CLASS(BoxCollider2D, Collider2D, 61, true);
    STUB_CLASS(NamedObject, EditorExtension, 130, false);
    STUB_CLASS(Texture, NamedObject, 27, false);
    STUB_CLASS(Texture2D, Texture, 28, true);
    STUB_CLASS(Material, NamedObject, 21, true);
    STUB_CLASS(SampleClip, NamedObject, 271, false);
    STUB_CLASS(AudioClip, SampleClip, 83, true);
    STUB_CLASS(TextAsset, NamedObject, 49, true);
    STUB_CLASS(MonoScript, TextAsset, 115, true);
    STUB_CLASS(GameManager, Object, 9, false);
    STUB_CLASS(GlobalGameManager, GameManager, 6, false);
    STUB_CLASS(TagManager, GlobalGameManager, 78, true);
    RegisterTestClass(s_StoredValueType, "StoredValueObject", StoredValueObject::kPersistentTypeID, &TypeRecords::Object,
                  &NativeObjectFactory<StoredValueObject>);
    RegisterTestClass(s_ScriptHostType, "ScriptHostObject", ScriptHostObject::kPersistentTypeID, &TypeRecords::Object,
                  &NativeObjectFactory<ScriptHostObject>);
    RegisterTestClass(s_ReferenceHolderType, "ReferenceHolderObject", ReferenceHolderObject::kPersistentTypeID,
                      &TypeRecords::Object, &NativeObjectFactory<ReferenceHolderObject>);
    // Runs after the last registration, so that the whole hierarchy is known when the types are
    // initialised.
    TypeManager::Get().InitializeAllTypes();
    AwakeLog().clear();
    ConsistencyLog().clear();
}

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X characters in place, which is why the pattern is a mutable
    // string. On failure the path stays empty, and the destructor then removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "pmtestXXXXXX").string();
    m_Path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

TemporaryFolder::~TemporaryFolder()
{
    // The overload taking an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::error_code ignored;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ignored);
}

void WriteStoredValueFile(const core::string& path, const std::vector<std::pair<int64_t, int32_t>>& objects,
                          const std::vector<core::string>& externals)
{
    SerializedFileWriter writer(17, false, false);
    SerializedTypeEntry type;
    type.classID = StoredValueObject::kPersistentTypeID;
    const uint32_t typeIndex = writer.AddType(type);
    SerializedTypeEntry host;
    host.classID = ScriptHostObject::kPersistentTypeID;
    // Index 0 selects the first entry of scriptReferences, filled in below with {0, 9}: this file,
    // local ID 9. A test that stores a script host therefore has to store its script under 9.
    host.scriptTypeIndex = 0;
    const uint32_t hostIndex = writer.AddType(host);
    SerializedTypeEntry script;
    script.classID = 115;
    const uint32_t scriptIndex = writer.AddType(script);
    writer.scriptReferences.push_back({0, 9});
    for (const std::pair<int64_t, int32_t>& object : objects)
    {
        if (object.second == kScriptHostMarker || object.second == kMonoScriptMarker)
        {
            // Script hosts and scripts are stored with no data bytes, as their classes here
            // transfer no fields.
            writer.AddObject(object.first, object.second == kScriptHostMarker ? hostIndex : scriptIndex, {});
            continue;
        }
        // Going through an unsigned type keeps the shifts well defined for negative values. The
        // marker -77 is 0xFFFFFFB3 and is stored as B3 FF FF FF, lowest byte first.
        const uint32_t bits = static_cast<uint32_t>(object.second);
        writer.AddObject(object.first, typeIndex,
                         {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                          static_cast<uint8_t>(bits >> 24)});
    }
    // The order of the externals matters: a stored file index of 1 means the first entry and 2 the
    // second, since 0 is the file itself.
    for (const core::string& external : externals)
    {
        ExternalEntry entry;
        entry.path = external.c_str();
        writer.externals.push_back(entry);
    }
    std::string error;
    // A fatal failure returns from this helper, not from the calling test, which carries on marked
    // as failed.
    ASSERT_TRUE(writer.WriteFile(path.c_str(), &error)) << error;
}

/*
 * Writes live objects with the tool's file writer and reads them back with the engine's own
 * reader, across format versions, byte orders and files with or without type trees. Two small test
 * classes supply the fields, and their transfer functions define the stored layout for both sides.
 * The fixture registers them anew for each test, since cleaning up the object unit drops the
 * registry. The last test covers a format that has to refuse such objects.
 */
#include <gtest/gtest.h>
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// Object entries of formats up to 15 repeat the class id as an i16.
constexpr PersistentTypeID kSmallClass = 30001;
// Both ids are below 32768, so they survive as signed 16-bit values.
constexpr PersistentTypeID kTextClass = 30002;
} // namespace

// Fixed-size fields only, ending in a bool so that the body needs padding at its end.
class DTSmall : public Object
{
public:
    // The virtual call inside the constructor resolves to this class's own version, so the fields
    // have values from the start.
    DTSmall(MemLabelId label, ObjectCreationMode) : Object(label) { ResetFields(); }
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    void ResetFields() override
    {
        m_Int = 0;
        m_Float = 0.0f;
        m_Flag = false;
    }
    DECLARE_OBJECT_TRANSFER()
    int32_t m_Int;
    float m_Float;
    bool m_Flag;
};

// Covers the fields of varying length, a string and an array, between a short that needs padding
// after it and a double.
class DTText : public Object
{
public:
    DTText(MemLabelId label, ObjectCreationMode) : Object(label), m_Short(0), m_Values(kMemDynamicArray), m_Double(0) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()
    int16_t m_Short;
    core::string m_Name;
    dynamic_array<int32_t> m_Values;
    double m_Double;
};

// This one template serves writing, reading and type tree generation, so the order and the names
// given here are the stored format. Changing either changes the files and the trees together.
template <class TransferFunction> void DTSmall::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_Flag, "m_Flag");
    // Pads after the lone bool, so the object does not end at an odd offset.
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(DTSmall)

template <class TransferFunction> void DTText::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Short, "m_Short");
    // The padding after the 16-bit field is what the format 3 test below depends on: without it
    // that test's body would have no aligned field here.
    transfer.Align();
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Double, "m_Double");
}
IMPLEMENT_OBJECT_TRANSFER(DTText)

namespace
{
// The records must outlive the registry's use of them, because registration keeps to their address
// and GetStaticType hands out the same one.
Vuruz::Type s_SmallType;
Vuruz::Type s_TextType;

void RegisterTestClass(Vuruz::Type& record, const char* name, PersistentTypeID id, int32_t size,
                       ObjectFactoryFunction factory)
{
    // Starts zeroed, so entries not set below stay null or zero.
    TypeRegistrationDesc desc = {};
    desc.init.base = &TypeRecords::Object;
    desc.init.factory = factory;
    desc.init.className = name;
    desc.init.classNamespace = "";
    desc.init.module = "Tests";
    desc.init.persistentTypeID = id;
    desc.init.size = size;
    // The index is left undefined at registration; SetUp initialises the types only after both
    // classes are registered.
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.type = &record;
    TypeManager::Get().RegisterType(desc);
}
} // namespace

const Vuruz::Type* DTSmall::GetStaticType()
{
    return &s_SmallType;
}
const Vuruz::Type* DTText::GetStaticType()
{
    return &s_TextType;
}

namespace
{
// Goes through the same factory that is registered for the class. The caller owns the result and
// frees it with DeleteObjectMemoryOnly.
template <class T> T* MakeObject()
{
    return static_cast<T*>(NativeObjectFactory<T>(kMemBaseObject, kCreateObjectFromNonMainThread));
}

class SerializedFileRoundTripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        // Clears an earlier registry first, so the two test classes are never registered on top of
        // themselves.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterTestClass(s_SmallType, "DTSmall", kSmallClass, sizeof(DTSmall), &NativeObjectFactory<DTSmall>);
        RegisterTestClass(s_TextType, "DTText", kTextClass, sizeof(DTText), &NativeObjectFactory<DTText>);
        TypeManager::Get().InitializeAllTypes();
        ASSERT_TRUE(m_Folder.IsValid());
    }
    // Drops the test classes but leaves the object unit initialised for whatever runs next in the
    // process.
    void TearDown() override
    {
        CleanupObjectUnit();
        InitializeObjectUnit();
    }

    TempFolder m_Folder;
};

struct RoundTripCase
{
    int32_t formatVersion;
    bool bigEndian;
    bool typeTrees;
};

// Three live objects written by the tool, opened and read back by the engine's reader.
TEST_F(SerializedFileRoundTripTest, EveryFormatReadsBackThroughTheEngine)
{
    // Five versions in three variants and nine in two make 15 + 18 = 33 cases. None combines
    // big-endian data with missing trees, since the swapped byte order needs the converting read,
    // which works from a stored tree.
    std::vector<RoundTripCase> cases;
    for (int32_t version : {17, 16, 15, 14, 13})
        for (RoundTripCase c : {RoundTripCase{version, false, true}, RoundTripCase{version, true, true},
                                RoundTripCase{version, false, false}})
            cases.push_back(c);
    // Format 3 is left out because it refuses the padded bodies used here, as the last test shows.
    for (int32_t version : {12, 11, 10, 9, 8, 7, 6, 5, 2})
        for (bool big : {false, true})
            cases.push_back(RoundTripCase{version, big, true});

    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE("format " + std::to_string(c.formatVersion) + (c.bigEndian ? " big-endian" : "") +
                     (c.typeTrees ? "" : " without trees"));
        DTSmall* first = MakeObject<DTSmall>();
        first->m_Int = 123456;
        first->m_Float = 1.5f;
        first->m_Flag = true;
        DTText* text = MakeObject<DTText>();
        text->m_Short = -300;
        text->m_Name = core::string("Hello");
        text->m_Values.push_back(7);
        text->m_Values.push_back(-8);
        text->m_Values.push_back(9);
        text->m_Double = 0.1;
        // m_Flag is not set on this object, so the false checked after reading comes from its
        // reset value.
        DTSmall* third = MakeObject<DTSmall>();
        third->m_Int = -1;
        third->m_Float = 3.25f;

        SerializedFileWriter writer(c.formatVersion, c.bigEndian, c.typeTrees);
        writer.externals.push_back(ExternalEntry{"", Hash128Words{{1, 2, 3, 4}}, 3, "sharedassets0.assets"});
        writer.scriptReferences.push_back(ScriptReferenceEntry{1, 11500});
        // Added as 7, -4, 2 but expected back as -4, 2, 7, which shows that the IDs are sorted as
        // signed numbers.
        ASSERT_TRUE(writer.AddLiveObject(7, *third));
        ASSERT_TRUE(writer.AddLiveObject(-4, *first));
        ASSERT_TRUE(writer.AddLiveObject(2, *text));
        // Every case overwrites the same path, which is why the file is released at the end of
        // each round.
        const std::string path = m_Folder.File("file.serialized");
        ASSERT_TRUE(writer.WriteFile(path));

        // Recording starts before the file is opened, so a message logged while opening also fails
        // the empty-log check below.
        TestLogRecorder log;
        SerializedFile* file = SerializedFile::Create();
        ASSERT_EQ(file->OpenForRead(path.c_str(), nullptr, 7168, false, 0), 0);
        EXPECT_EQ(file->IsBigEndian(), c.bigEndian);

        dynamic_array<int64_t> ids(kMemTempAlloc);
        file->GetLocalIDs(ids);
        EXPECT_EQ(std::vector<int64_t>(ids.begin(), ids.end()), (std::vector<int64_t>{-4, 2, 7}));

        const ExternalReference& external = file->GetExternalReferences()[0];
        EXPECT_STREQ(external.pathName.c_str(), "sharedassets0.assets");
        // The writer is given the same external in each case, but the type and GUID are only
        // checked from format 5 on; the path name is checked for every format.
        if (c.formatVersion >= 5)
        {
            EXPECT_EQ(external.type, 3);
            EXPECT_EQ(std::vector<uint32_t>(external.guid, external.guid + 4), (std::vector<uint32_t>{1, 2, 3, 4}));
        }
        // Script references are likewise compared only from format 11 on.
        if (c.formatVersion >= 11)
        {
            ASSERT_EQ(file->GetScriptReferences().size(), 1u);
            EXPECT_EQ(file->GetScriptReferences()[0].fileIndex, 1);
            EXPECT_EQ(file->GetScriptReferences()[0].localIdentifierInFile, 11500);
        }

        DTSmall* readFirst = MakeObject<DTSmall>();
        DTText* readText = MakeObject<DTText>();
        DTSmall* readThird = MakeObject<DTSmall>();
        const TypeTree* stored = nullptr;
        bool converted = false;
        file->ReadObject(-4, 1, true, &stored, &converted, *readFirst);
        // Only the other byte order forces the converting read.
        EXPECT_EQ(converted, c.bigEndian);
        if (c.typeTrees)
        {
            // The tree read from the file must match one generated afresh from a live object, node
            // for node.
            TypeTree generated;
            GenerateTypeTree(*first, generated, kReadWriteFromSerializedFile);
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(ViewNodes(*stored), ViewNodes(generated));
        }
        file->ReadObject(2, 1, true, nullptr, &converted, *readText);
        file->ReadObject(7, 1, true, nullptr, &converted, *readThird);

        EXPECT_EQ(readFirst->m_Int, 123456);
        EXPECT_EQ(readFirst->m_Float, 1.5f);
        EXPECT_TRUE(readFirst->m_Flag);
        EXPECT_EQ(readText->m_Short, -300);
        EXPECT_STREQ(readText->m_Name.c_str(), "Hello");
        EXPECT_EQ(std::vector<int32_t>(readText->m_Values.begin(), readText->m_Values.end()),
                  (std::vector<int32_t>{7, -8, 9}));
        // 0.1 has no exact binary form, yet exact equality holds because the same 64 bits come
        // back.
        EXPECT_EQ(readText->m_Double, 0.1);
        EXPECT_EQ(readThird->m_Int, -1);
        EXPECT_EQ(readThird->m_Float, 3.25f);
        EXPECT_FALSE(readThird->m_Flag);
        EXPECT_EQ(log.Text(), "");

        file->Release();
        // Three written and three read objects per case are freed by hand, so none carries over
        // into the next round.
        for (Object* object : std::initializer_list<Object*>{first, text, third, readFirst, readText, readThird})
            DeleteObjectMemoryOnly(object);
    }
}
} // namespace

// Format 3 trees carry no meta flags, so they cannot say where a live object's body is padded.
TEST_F(SerializedFileRoundTripTest, Format3RefusesAlignedBodies)
{
    DTText* text = MakeObject<DTText>();
    SerializedFileWriter writer(3, false, true);
    std::string error;
    // The writer can be created for format 3; the refusal comes when the object is added, because
    // only then is its body known.
    EXPECT_FALSE(writer.AddObject(1, kTextClass, MakeObjectBody(*text), &error));
    EXPECT_EQ(error, "format 3 cannot describe the padding after an aligned field");
    DeleteObjectMemoryOnly(text);
}

#include <gtest/gtest.h>
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Serialize/ClassIDRemap.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

namespace
{
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

constexpr PersistentTypeID kClassA = 30001;
constexpr PersistentTypeID kClassB = 30002;
constexpr PersistentTypeID kClassC = 30003;
constexpr PersistentTypeID kClassAOld = 30004;
constexpr PersistentTypeID kClassNoFactory = 30005;
constexpr PersistentTypeID kScriptClass = 114;
constexpr PersistentTypeID kBuiltinScriptNativeClass = 218;
constexpr PersistentTypeID kFormerClassOfB = 30099;
} // namespace

// Class ids fit in 16 bits, as the object entries of formats up to 15 store them.
// Three small classes with the usual field kinds: basic values with alignment, wide values, and a
// string with an array.
class SFTestA : public Object
{
public:
    SFTestA(MemLabelId label, ObjectCreationMode) : Object(label) { ResetFields(); }
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    void ResetFields() override
    {
        m_Int = -7;
        m_Float = 0.25f;
        m_Flag = false;
    }
    DECLARE_OBJECT_TRANSFER()
    int32_t m_Int;
    float m_Float;
    bool m_Flag;
};

class SFTestB : public Object
{
public:
    SFTestB(MemLabelId label, ObjectCreationMode) : Object(label), m_Short(0), m_Long(0), m_Double(0) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()
    int16_t m_Short;
    int64_t m_Long;
    double m_Double;
};

class SFTestC : public Object
{
public:
    SFTestC(MemLabelId label, ObjectCreationMode) : Object(label), m_Values(kMemDynamicArray) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()
    core::string m_Name;
    dynamic_array<int32_t> m_Values;
};

// The layout SFTestA had before m_Float was added.
class SFTestAOld : public Object
{
public:
    SFTestAOld(MemLabelId label, ObjectCreationMode) : Object(label), m_Int(0), m_Flag(false) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()
    int32_t m_Int;
    bool m_Flag;
};

template <class TransferFunction> void SFTestA::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_Flag, "m_Flag");
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(SFTestA)

template <class TransferFunction> void SFTestB::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Short, "m_Short");
    transfer.Align();
    transfer.Transfer(m_Long, "m_Long");
    transfer.Transfer(m_Double, "m_Double");
}
IMPLEMENT_OBJECT_TRANSFER(SFTestB)

template <class TransferFunction> void SFTestC::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Values, "m_Values");
}
IMPLEMENT_OBJECT_TRANSFER(SFTestC)

template <class TransferFunction> void SFTestAOld::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Flag, "m_Flag");
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(SFTestAOld)

namespace
{
Vuruz::Type s_TypeA;
Vuruz::Type s_TypeB;
Vuruz::Type s_TypeC;
Vuruz::Type s_TypeAOld;
Vuruz::Type s_TypeFormerB;
Vuruz::Type s_TypeNoFactory;
Vuruz::Type s_TypeScript;
Vuruz::Type s_TypeBuiltinScriptNative;
const PersistentTypeID s_FormerOfB = kFormerClassOfB;
const TypeAttribute s_AttributesOfB[] = {{&kFormerClassIDAttribute, &s_FormerOfB}};

void RegisterTestClass(Vuruz::Type& record, const char* name, PersistentTypeID id, int32_t size,
                       ObjectFactoryFunction factory, const TypeAttribute* attributes = nullptr,
                       uint64_t attributeCount = 0)
{
    TypeRegistrationDesc desc = {};
    desc.init.base = &TypeRecords::Object;
    desc.init.factory = factory;
    desc.init.className = name;
    desc.init.classNamespace = "";
    desc.init.module = "Tests";
    desc.init.persistentTypeID = id;
    desc.init.size = size;
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.init.attributes = attributes;
    desc.init.attributeCount = attributeCount;
    desc.type = &record;
    TypeManager::Get().RegisterType(desc);
}
} // namespace

const Vuruz::Type* SFTestA::GetStaticType()
{
    return &s_TypeA;
}
const Vuruz::Type* SFTestB::GetStaticType()
{
    return &s_TypeB;
}
const Vuruz::Type* SFTestC::GetStaticType()
{
    return &s_TypeC;
}
const Vuruz::Type* SFTestAOld::GetStaticType()
{
    return &s_TypeAOld;
}

namespace
{
template <class T> T* MakeObject()
{
    return static_cast<T*>(NativeObjectFactory<T>(kMemBaseObject, kCreateObjectFromNonMainThread));
}

template <class T> TypeTree TreeOf()
{
    T* object = MakeObject<T>();
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    DeleteObjectMemoryOnly(object);
    return tree;
}

struct StoredObject
{
    int64_t localID;
    uint32_t typeIndex;
    std::vector<uint8_t> bytes; // in the file's byte order
    uint32_t extraSize;         // added to the stored byte size
};

struct StoredType
{
    int32_t classID;
    const TypeTree* tree; // null: the entry carries none
};

// A format-17 metadata block: version text, platform 9, the type-tree flag, the types, the objects
// (aligned i64 local ids), no script references, no externals, an empty user text.
FileBytes Metadata17(bool big, const std::vector<StoredType>& types, const std::vector<StoredObject>& objects,
                     bool withTrees, const char* engineVersion = "10.42.113f1")
{
    FileBytes meta(big);
    meta.Text(engineVersion).I32(9).U8(withTrees ? 1 : 0).I32(static_cast<int32_t>(types.size()));
    for (const StoredType& type : types)
    {
        meta.I32(type.classID).U8(0).I16(-1).Hash();
        if (withTrees)
            meta.Tree(*type.tree);
    }
    meta.I32(static_cast<int32_t>(objects.size()));
    uint32_t start = 0;
    for (const StoredObject& object : objects)
    {
        meta.Align().I64(object.localID).U32(start);
        meta.U32(static_cast<uint32_t>(object.bytes.size()) + object.extraSize).U32(object.typeIndex);
        start += static_cast<uint32_t>(object.bytes.size() + object.extraSize + 7) / 8 * 8;
    }
    meta.I32(0).I32(0).Text("");
    return meta;
}

FileBytes ObjectData(bool big, const std::vector<StoredObject>& objects)
{
    FileBytes data(big);
    for (const StoredObject& object : objects)
    {
        data.Raw(object.bytes).Zeros(object.extraSize);
        while (data.Size() % 8 != 0)
            data.U8(0);
    }
    return data;
}

std::vector<uint8_t> BytesOfA(bool big, int32_t i, float f, bool flag)
{
    return FileBytes(big).I32(i).F32(f).U8(flag ? 1 : 0).Align().Bytes();
}

std::vector<uint8_t> BytesOfB(bool big, int16_t s, int64_t l, double d)
{
    return FileBytes(big).I16(s).Align().I64(l).F64(d).Bytes();
}

std::vector<uint8_t> BytesOfC(bool big, const char* name, const std::vector<int32_t>& values)
{
    FileBytes bytes(big);
    bytes.I32(static_cast<int32_t>(std::strlen(name)));
    for (const char* c = name; *c != 0; ++c)
        bytes.U8(static_cast<uint8_t>(*c));
    bytes.Align().I32(static_cast<int32_t>(values.size()));
    for (int32_t v : values)
        bytes.I32(v);
    return bytes.Bytes();
}

class SerializedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterTestClass(s_TypeA, "SFTestA", kClassA, sizeof(SFTestA), &NativeObjectFactory<SFTestA>);
        RegisterTestClass(s_TypeB, "SFTestB", kClassB, sizeof(SFTestB), &NativeObjectFactory<SFTestB>,
                          s_AttributesOfB, 1);
        RegisterTestClass(s_TypeC, "SFTestC", kClassC, sizeof(SFTestC), &NativeObjectFactory<SFTestC>);
        RegisterTestClass(s_TypeAOld, "SFTestAOld", kClassAOld, sizeof(SFTestAOld), &NativeObjectFactory<SFTestAOld>);
        // The remap applies to entries whose class this build still registers.
        RegisterTestClass(s_TypeFormerB, "SFTestFormerB", kFormerClassOfB, sizeof(SFTestB),
                          &NativeObjectFactory<SFTestB>);
        RegisterTestClass(s_TypeNoFactory, "SFTestNoFactory", kClassNoFactory, 0, nullptr);
        RegisterTestClass(s_TypeScript, "SFTestScript", kScriptClass, sizeof(SFTestA), &NativeObjectFactory<SFTestA>);
        RegisterTestClass(s_TypeBuiltinScriptNative, "SFTestBuiltinScriptNative", kBuiltinScriptNativeClass,
                          sizeof(SFTestA), &NativeObjectFactory<SFTestA>);
        TypeManager::Get().InitializeAllTypes();
        BuildClassIDRemapTable();

        m_Folder = NewTemporaryFolder("sfile-tests");
        ASSERT_FALSE(m_Folder.empty());
    }
    void TearDown() override
    {
        for (SerializedFile* file : m_Files)
            file->Release();
        for (const std::string& path : m_Paths)
            std::remove(path.c_str());
        rmdir(m_Folder.c_str());
        ClearClassIDRemapTable();
        CleanupObjectUnit();
        InitializeObjectUnit();
    }

    std::string Write(const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_Folder + "/file" + std::to_string(m_Paths.size());
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        m_Paths.push_back(path);
        return path;
    }

    SerializedFile* Open(const std::vector<uint8_t>& bytes, int32_t* status, uint32_t options = 0,
                         std::string* path = nullptr)
    {
        const std::string written = Write(bytes);
        if (path != nullptr)
            *path = written;
        SerializedFile* file = SerializedFile::Create();
        m_Files.push_back(file);
        *status = file->OpenForRead(written.c_str(), nullptr, 7168, false, options);
        return file;
    }

    std::string m_Folder;
    std::vector<std::string> m_Paths;
    std::vector<SerializedFile*> m_Files;
};

const char* const kUnknownError = "Unknown error occurred while loading '";

struct RefusalCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t status;
    std::vector<std::string> messages; // "<path>" stands for the file's path
};

std::vector<uint8_t> EmptyFile17(bool big = false)
{
    return BuildSerializedFile(17, Metadata17(big, {}, {}, true), FileBytes(big));
}

std::vector<uint8_t> WithHeader(std::vector<uint8_t> bytes, size_t offset, uint32_t value)
{
    PatchHeaderWord(bytes, offset, value);
    return bytes;
}
} // namespace

TEST_F(SerializedFileTest, RefusedFilesReportTheirReasons)
{
    const TypeTree treeA = TreeOf<SFTestA>();
    const std::vector<StoredObject> oneA = {{1, 0, BytesOfA(false, 1, 2, true), 0}};

    std::vector<uint8_t> endianness2 = EmptyFile17();
    endianness2[16] = 2;

    // Format 15, no type trees: text, platform, type count 0.
    FileBytes v15(false);
    v15.Text("10.42.113f1").I32(9).U8(1).I32(0).I32(0).I32(0).I32(0).Text("");

    FileBytes platform13(false);
    platform13.Text("10.42.113f1").I32(13).U8(1).I32(0).I32(0).I32(0).I32(0).Text("");

    FileBytes extraBytes = Metadata17(false, {}, {}, true);
    extraBytes.U8(0).U8(0);

    // An object whose data runs one byte past the end of the file.
    FileBytes pastEnd = Metadata17(false, {{kClassA, &treeA}}, {{1, 0, BytesOfA(false, 1, 2, true), 0}}, true);
    std::vector<uint8_t> pastEndFile = BuildSerializedFile(17, pastEnd, ObjectData(false, oneA));
    PatchHeaderWord(pastEndFile, 4, static_cast<uint32_t>(pastEndFile.size() - 5));
    pastEndFile.resize(pastEndFile.size() - 5);

    // Byte start 0xFFFFFFF0 with 0x20 bytes: the 32-bit sum wraps to 0x10, inside the data.
    FileBytes wrapping(false);
    wrapping.Text("10.42.113f1").I32(9).U8(1).I32(1).I32(kClassA).U8(0).I16(-1).Hash().Tree(treeA);
    wrapping.I32(1).Align().I64(1).U32(0xFFFFFFF0u).U32(0x20).U32(0).I32(0).I32(0).Text("");

    // Metadata that ends inside its version text.
    FileBytes unterminated(false);
    unterminated.U8('1').U8('0');

    auto countCase = [](int32_t typeCount, int32_t objectCount, int32_t scriptCount, int32_t externalCount) {
        FileBytes meta(false);
        meta.Text("10.42.113f1").I32(9).U8(0).I32(typeCount);
        if (typeCount == 0)
            meta.I32(objectCount);
        if (typeCount == 0 && objectCount == 0)
            meta.I32(scriptCount);
        if (typeCount == 0 && objectCount == 0 && scriptCount == 0)
            meta.I32(externalCount);
        meta.Text("");
        return BuildSerializedFile(17, meta, FileBytes(false));
    };

    FileBytes wrongVersion = Metadata17(false, {{kClassA, nullptr}}, oneA, false, "10.42.113f2");

    const std::vector<RefusalCase> cases = {
        {"fewer than 20 bytes", std::vector<uint8_t>(19, 0), -1, {kUnknownError}},
        {"metadata size 0xFFFFFFFF", WithHeader(EmptyFile17(), 0, 0xFFFFFFFFu), -1, {kUnknownError}},
        {"format version 1", WithHeader(EmptyFile17(), 8, 1), -1, {kUnknownError}},
        {"endianness 2", endianness2, -1, {kUnknownError}},
        {"format version 18",
         WithHeader(EmptyFile17(), 8, 18),
         1,
         {"Failed to load '<path>' because it was serialized with a newer version of Vuruz. (Has a higher "
          "SerializedFile version)"}},
        {"version text without type trees",
         BuildSerializedFile(17, wrongVersion, ObjectData(false, oneA)),
         -1,
         {"Invalid serialized file version. File: \"<path>\". Expected version: 10.42.113f1. Actual version: "
          "10.42.113f2.",
          kUnknownError}},
        {"target platform 13",
         BuildSerializedFile(17, platform13, FileBytes(false)),
         -1,
         {"The file can not be loaded because it was created for another build target that is not compatible with "
          "this platform.\nPlease make sure to build AssetBundles using the build target platform that it is used "
          "by.\nFile's Build target is: 13\n",
          kUnknownError}},
        {"version 15 with type count 0",
         BuildSerializedFile(15, v15, FileBytes(false)),
         -1,
         {"Unable to load type information from this file.", kUnknownError}},
        {"object past the data end", pastEndFile, -1, {kUnknownError}},
        {"two extra metadata bytes", BuildSerializedFile(17, extraBytes, FileBytes(false)), -1, {kUnknownError}},
        {"object range wrapping 32 bits", BuildSerializedFile(17, wrapping, FileBytes(false).Zeros(64)), -1,
         {kUnknownError}},
        {"metadata size beyond the file", WithHeader(EmptyFile17(), 0, 0x7FFFFFF0u), -1, {kUnknownError}},
        {"data offset beyond the file", WithHeader(EmptyFile17(), 12, 0x10000), -1, {kUnknownError}},
        {"unterminated version text", BuildSerializedFile(17, unterminated, FileBytes(false)), -1, {kUnknownError}},
        {"type count beyond the metadata", countCase(0x40000000, 0, 0, 0), -1, {kUnknownError}},
        {"object count beyond the metadata", countCase(0, 0x7FFFFFFF, 0, 0), -1, {kUnknownError}},
        {"script count beyond the metadata", countCase(0, 0, 0x7FFFFFFF, 0), -1, {kUnknownError}},
        {"external count beyond the metadata", countCase(0, 0, 0, 0x7FFFFFFF), -1, {kUnknownError}},
        {"negative object count", countCase(0, -1, 0, 0), -1, {kUnknownError}},
    };

    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestLogRecorder log;
        int32_t status = 0;
        std::string path;
        Open(c.bytes, &status, 0, &path);
        EXPECT_EQ(status, c.status);
        for (std::string message : c.messages)
        {
            const size_t at = message.find("<path>");
            if (at != std::string::npos)
                message.replace(at, 6, path);
            EXPECT_NE(log.Text().find(message), std::string::npos) << log.Text();
        }
    }
}

TEST_F(SerializedFileTest, AcceptedFilesLoad)
{
    const std::vector<StoredObject> oneA = {{1, 0, BytesOfA(false, 1, 2, true), 0}};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t options;
    };
    const std::vector<Case> cases = {
        {"version 17 without types or objects", EmptyFile17(), 0},
        {"big-endian version 17 without types or objects", EmptyFile17(true), 0},
        {"wrong version text in a built-in resource file",
         BuildSerializedFile(17, Metadata17(false, {{kClassA, nullptr}}, oneA, false, "10.42.113f2"),
                             ObjectData(false, oneA)),
         kSerializedFileIsBuiltinResources},
        {"any first line, a line break and 2",
         BuildSerializedFile(17, Metadata17(false, {{kClassA, nullptr}}, oneA, false, "whatever\n2"),
                             ObjectData(false, oneA)),
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestLogRecorder log;
        int32_t status = -5;
        Open(c.bytes, &status, c.options);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(log.Text(), "");
    }
}

TEST_F(SerializedFileTest, ContainerOfFourGigabytesIsTooLarge)
{
    const std::string path = m_Folder + "/huge";
    m_Paths.push_back(path);
    struct Case
    {
        uint64_t length;
        int32_t status;
        const char* message;
    };
    const Case cases[] = {
        {4294967295ull, 2, "(4294967295 bytes) exceeds maximum. File name: '"},
        {4294967294ull, -1, kUnknownError},
    };
    for (const Case& c : cases)
    {
        // Sparse: nothing is written but the length.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.length)), 0);
        TestLogRecorder log;
        SerializedFile* file = SerializedFile::Create();
        m_Files.push_back(file);
        EXPECT_EQ(file->OpenForRead(path.c_str(), nullptr, 7168, false, 0), c.status);
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
    }
}

// Format 14 aligns an object entry's i64 local id to the metadata start, whatever the padding holds.
TEST_F(SerializedFileTest, Format14LocalIDIsAlignedFromTheMetadataStart)
{
    struct Case
    {
        const char* engineVersion; // its length moves the object entry
        size_t entryOffset;
        size_t localIDOffset;
    };
    const Case cases[] = {{"", 34, 36}, {"a", 35, 36}, {"ab", 36, 36}, {"abc", 37, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.engineVersion);
        FileBytes meta(false);
        meta.Text(c.engineVersion).I32(9).U8(0).I32(1).I32(kClassA).Hash(1, 2, 3, 4).I32(1);
        ASSERT_EQ(meta.Size(), c.entryOffset);
        meta.Align(0xEE);
        ASSERT_EQ(meta.Size(), c.localIDOffset);
        meta.I64(0x123456789ll).U32(0).U32(12).U32(static_cast<uint32_t>(kClassA)).I16(static_cast<int16_t>(kClassA));
        meta.I16(-1).I32(0).I32(0).Text("");
        int32_t status = -5;
        SerializedFile* file = Open(BuildSerializedFile(14, meta, FileBytes(false).Zeros(16)), &status,
                                    kSerializedFileIsBuiltinResources);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(file->GetObjects().size(), 1u);
        EXPECT_EQ(file->GetObjects()[0].localIdentifierInFile, 0x123456789ll);
    }
}

TEST_F(SerializedFileTest, Version17ReadsEqualValuesInBothByteOrders)
{
    const TypeTree treeA = TreeOf<SFTestA>();
    const TypeTree treeB = TreeOf<SFTestB>();
    const TypeTree treeC = TreeOf<SFTestC>();
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const std::vector<StoredObject> objects = {
            {-4, 0, BytesOfA(big, 123456, 1.5f, true), 0},
            {2, 1, BytesOfB(big, -300, -5000000000ll, 0.1), 0},
            {3000000000ll, 2, BytesOfC(big, "Hello", {7, -8, 9}), 0},
        };
        FileBytes meta = Metadata17(big, {{kClassA, &treeA}, {kClassB, &treeB}, {kClassC, &treeC}}, objects, true);
        TestLogRecorder log;
        int32_t status = -5;
        SerializedFile* file = Open(BuildSerializedFile(17, meta, ObjectData(big, objects)), &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(file->IsBigEndian(), big);

        dynamic_array<int64_t> ids(kMemTempAlloc);
        file->GetLocalIDs(ids);
        EXPECT_EQ(std::vector<int64_t>(ids.begin(), ids.end()), (std::vector<int64_t>{-4, 2, 3000000000ll}));
        const Vuruz::Type* type = nullptr;
        ScriptReference script = {5, 5};
        MemLabelId label;
        EXPECT_TRUE(file->GetProduceInfo(2, &type, &script, &label));
        EXPECT_EQ(type, &s_TypeB);
        EXPECT_EQ(script.fileIndex, -1);
        EXPECT_EQ(script.localIdentifierInFile, 0);
        EXPECT_FALSE(file->GetProduceInfo(5, &type, &script, &label));
        EXPECT_EQ(file->GetClassOfObject(3000000000ll), &s_TypeC);
        EXPECT_EQ(file->GetClassOfObject(5), nullptr);

        BulkReadScope bulk(*file);
        SFTestA* a = MakeObject<SFTestA>();
        SFTestB* b = MakeObject<SFTestB>();
        SFTestC* c = MakeObject<SFTestC>();
        const TypeTree* stored = nullptr;
        bool converted = !big;
        file->ReadObject(-4, 1, true, &stored, &converted, *a);
        EXPECT_EQ(stored, file->GetTypes()[0].GetOldTypeTree());
        // Same layout: the fast read; only the other byte order forces the converting read.
        EXPECT_EQ(converted, big);
        file->ReadObject(2, 1, true, nullptr, &converted, *b);
        file->ReadObject(3000000000ll, 1, true, nullptr, &converted, *c);

        EXPECT_TRUE(a->IsPersistent());
        EXPECT_EQ(a->m_Int, 123456);
        EXPECT_EQ(a->m_Float, 1.5f);
        EXPECT_TRUE(a->m_Flag);
        EXPECT_EQ(b->m_Short, -300);
        EXPECT_EQ(b->m_Long, -5000000000ll);
        EXPECT_EQ(b->m_Double, 0.1);
        EXPECT_STREQ(c->m_Name.c_str(), "Hello");
        EXPECT_EQ(std::vector<int32_t>(c->m_Values.begin(), c->m_Values.end()), (std::vector<int32_t>{7, -8, 9}));
        EXPECT_EQ(log.Text(), "");
        DeleteObjectMemoryOnly(a);
        DeleteObjectMemoryOnly(b);
        DeleteObjectMemoryOnly(c);
    }
}

// The table is searched by halving and never sorted: an entry that does not rise above those before
// it cannot be found, and it must not hide the others from the search either.
TEST_F(SerializedFileTest, AnObjectTableOutOfOrderFindsEveryEntryInOrderAndNoOther)
{
    const std::vector<StoredObject> objects = {
        {2, 0, BytesOfA(false, 20, 0, false), 0}, {6, 0, BytesOfA(false, 60, 0, false), 0},
        {4, 0, BytesOfA(false, 40, 0, false), 0}, {8, 0, BytesOfA(false, 80, 0, false), 0},
        {8, 0, BytesOfA(false, 81, 0, false), 0},
    };
    TestLogRecorder log;
    int32_t status = -5;
    SerializedFile* file = Open(
        BuildSerializedFile(17, Metadata17(false, {{kClassA, nullptr}}, objects, false), ObjectData(false, objects)),
        &status);
    ASSERT_EQ(status, 0);
    dynamic_array<int64_t> ids(kMemTempAlloc);
    file->GetLocalIDs(ids);
    EXPECT_EQ(std::vector<int64_t>(ids.begin(), ids.end()), (std::vector<int64_t>{2, 6, 8}));
    const struct
    {
        int64_t localID;
        int32_t value; // 0: not found
    } cases[] = {{6, 60}, {4, 0}, {8, 80}, {2, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.localID);
        EXPECT_EQ(file->IsAvailable(c.localID), c.value != 0);
        SFTestA* a = MakeObject<SFTestA>();
        file->ReadObject(c.localID, 1, true, nullptr, nullptr, *a);
        EXPECT_EQ(a->m_Int, c.value != 0 ? c.value : -7);
        DeleteObjectMemoryOnly(a);
    }
    EXPECT_EQ(log.Text(), "");
}

TEST_F(SerializedFileTest, ObjectReadsReportWhatTheyCouldNotRead)
{
    const TypeTree treeA = TreeOf<SFTestA>();
    const TypeTree oldTreeA = TreeOf<SFTestAOld>();
    struct Case
    {
        const char* name;
        bool big;
        const TypeTree* tree; // null: no type trees in the file
        std::vector<uint8_t> bytes;
        uint32_t extraSize;
        bool converted;
        int32_t expectedInt;
        float expectedFloat;
        const char* message; // empty: nothing logged
    };
    const std::vector<Case> cases = {
        {"stored tree without m_Float", false, &oldTreeA, FileBytes(false).I32(42).U8(1).Align().Bytes(), 0, true, 42,
         0.25f, ""},
        {"binary read 4 bytes short", false, &treeA, BytesOfA(false, 5, 6, true), 4, false, 5, 6,
         "Mismatched serialization in the builtin class 'SFTestA'. (Read 12 bytes but expected 16 bytes)"},
        {"converting read 4 bytes short", false, &oldTreeA, FileBytes(false).I32(5).U8(1).Align().Bytes(), 4, true, 5,
         0.25f, ""},
        {"big-endian without a type tree", true, nullptr, BytesOfA(true, 5, 6, true), 0, false, -7, 0.25f,
         "is stored in big-endian byte order without a type tree"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<StoredObject> objects = {{1, 0, c.bytes, c.extraSize}};
        FileBytes meta = Metadata17(c.big, {{kClassA, c.tree}}, objects, c.tree != nullptr);
        int32_t status = -5;
        SerializedFile* file = Open(BuildSerializedFile(17, meta, ObjectData(c.big, objects)), &status);
        ASSERT_EQ(status, 0);
        TestLogRecorder log;
        SFTestA* a = MakeObject<SFTestA>();
        bool converted = !c.converted;
        file->ReadObject(1, 1, true, nullptr, &converted, *a);
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(a->m_Int, c.expectedInt);
        EXPECT_EQ(a->m_Float, c.expectedFloat);
        if (*c.message == 0)
            EXPECT_EQ(log.Text(), "");
        else
            EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
        DeleteObjectMemoryOnly(a);
    }
}

TEST_F(SerializedFileTest, ScriptLayoutMismatchNamesTheClass)
{
    SFTestA* a = MakeObject<SFTestA>();
    struct Case
    {
        const Vuruz::Type* type;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Mismatched serialization in an unknown class. (Read 3 bytes but expected 8 bytes)"},
        {&s_TypeA, "Mismatched serialization in the builtin class 'SFTestA'. (Read 3 bytes but expected 8 bytes)"},
        {&s_TypeNoFactory, "Mismatched serialization in the unknown class with type id '30005'. (Read 3 bytes but "
                           "expected 8 bytes)"},
    };
    for (const Case& c : cases)
    {
        TestLogRecorder log;
        ReportScriptLayoutMismatch(c.type, 8, 3, *a);
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
    }

    const char* const scripted = "has a different serialization layout when loading. (Read 3 bytes but expected 8 "
                                 "bytes)\nDid you #ifdef VURUZ_EDITOR a section of your serialized properties in any "
                                 "of your scripts?";
    {
        TestLogRecorder log;
        ReportScriptLayoutMismatch(&s_TypeScript, 8, 3, *a);
        EXPECT_NE(log.Text().find(std::string("A scripted object (script unknown or not yet loaded) ") + scripted),
                  std::string::npos)
            << log.Text();
    }
    {
        SetLoadedScriptClassNameFunction([](Object&, core::string& name) {
            name = "Game.Player";
            return true;
        });
        TestLogRecorder log;
        ReportScriptLayoutMismatch(&s_TypeScript, 8, 3, *a);
        SetLoadedScriptClassNameFunction(nullptr);
        EXPECT_NE(log.Text().find(std::string("A scripted object (probably Game.Player?) ") + scripted),
                  std::string::npos)
            << log.Text();
    }
    DeleteObjectMemoryOnly(a);
}

// Objects of the default resources' script with local id 12000 are the native class 218.
TEST_F(SerializedFileTest, BuiltinScriptBecomesItsNativeClass)
{
    struct Case
    {
        const char* path;
        uint32_t guid2;
        int64_t scriptLocalID;
        const Vuruz::Type* expected;
    };
    const Case cases[] = {
        {"library/vuruz default resources", 0, 12000, &s_TypeBuiltinScriptNative},
        {"elsewhere", 14, 12000, &s_TypeBuiltinScriptNative},
        {"elsewhere", 0, 12000, &s_TypeScript},
        {"library/vuruz default resources", 0, 12001, &s_TypeScript},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        FileBytes meta(false);
        meta.Text("10.42.113f1").I32(9).U8(0).I32(1).I32(kScriptClass).U8(0).I16(0).Hash(5, 6, 7, 8).Hash();
        meta.I32(1).Align().I64(1).U32(0).U32(12).U32(0);
        meta.I32(1).I32(1).Align().I64(c.scriptLocalID);
        meta.I32(1).Text("").Hash(0, 0, c.guid2, 0).I32(0).Text(c.path).Text("");
        int32_t status = -5;
        SerializedFile* file = Open(BuildSerializedFile(17, meta, FileBytes(false).Zeros(16)), &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(file->GetClassOfObject(1), c.expected);
    }
}

// Up to format 15 objects name their type entry by class id; an object whose own class differs
// gets an entry of its own that is always read converting.
TEST_F(SerializedFileTest, Version15TypesAreFoundByClassID)
{
    const TypeTree treeA = TreeOf<SFTestA>();
    const TypeTree treeC = TreeOf<SFTestC>();
    FileBytes meta(false);
    meta.Text("10.42.113f1").I32(9).U8(1).I32(2);
    meta.I32(kClassC).Hash(9, 9, 9, 9).Tree(treeC).I32(kClassA).Hash(3, 3, 3, 3).Tree(treeA);
    const std::vector<uint8_t> a = BytesOfA(false, 77, 8.5f, true);
    meta.I32(3);
    // {local id, stored type id (a class id), the object's class id}
    const int64_t objects[][3] = {{1, kClassA, kClassA}, {2, kClassA, kClassB}, {3, 424242, kClassC}};
    for (const auto& o : objects)
    {
        meta.Align().I64(o[0]).U32(static_cast<uint32_t>(o[0] - 1) * 16).U32(12).U32(static_cast<uint32_t>(o[1]));
        meta.I16(static_cast<int16_t>(o[2])).I16(-1).U8(0);
    }
    meta.I32(0).I32(0).Text("");
    FileBytes data(false);
    data.Raw(a).Zeros(4).Raw(a).Zeros(4).Raw(a).Zeros(4);
    int32_t status = -5;
    SerializedFile* file = Open(BuildSerializedFile(15, meta, data), &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(file->GetClassOfObject(1), &s_TypeA);
    EXPECT_EQ(file->GetClassOfObject(2), &s_TypeB);
    // A stored type id that no entry has falls back to the first entry.
    EXPECT_EQ(file->GetClassOfObject(3), &s_TypeC);
    ASSERT_EQ(file->GetTypes().size(), 3u);
    EXPECT_EQ(file->GetTypes()[2].m_PerClassCompareAllowed, 0);
    EXPECT_EQ(file->GetTypes()[2].m_OldTypeHash[0], 3u);
    ASSERT_NE(file->GetTypes()[2].GetOldTypeTree(), nullptr);

    SFTestA* object = MakeObject<SFTestA>();
    bool converted = true;
    file->ReadObject(1, 1, false, nullptr, &converted, *object);
    EXPECT_FALSE(converted);
    EXPECT_EQ(object->m_Int, 77);
    EXPECT_EQ(object->m_Float, 8.5f);
    EXPECT_FALSE(object->IsPersistent());
    DeleteObjectMemoryOnly(object);
}

// Before format 9 the metadata sits at the end; built-in resource files hide what they read.
TEST_F(SerializedFileTest, Version8KeepsItsMetadataAtTheEnd)
{
    const TypeTree treeA = TreeOf<SFTestA>();
    struct Case
    {
        uint32_t options;
        int32_t hideFlags;
    };
    const Case cases[] = {{0, 0}, {kSerializedFileIsBuiltinResources, 63}};
    for (const Case& c : cases)
    {
        FileBytes meta(false);
        meta.Text("10.42.113f1").I32(9).I32(1).I32(kClassA).NestedTree(treeA.Root()).Zeros(4);
        meta.I32(1).I32(5).U32(20).U32(12).U32(static_cast<uint32_t>(kClassA)).I16(static_cast<int16_t>(kClassA));
        meta.Zeros(2).I32(1).Text("").Hash(1, 2, 3, 4).I32(0).Text("sharedassets0.assets").Text("");
        int32_t status = -5;
        SerializedFile* file =
            Open(BuildOldSerializedFile(8, meta, FileBytes(false).Raw(BytesOfA(false, 31, 2.5f, true))), &status,
                 c.options);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(file->GetExternalReferences().size(), 1u);
        EXPECT_STREQ(file->GetExternalReferences()[0].pathName.c_str(), "sharedassets0.assets");
        EXPECT_EQ(file->GetExternalReferences()[0].guid[3], 4u);
        SFTestA* object = MakeObject<SFTestA>();
        file->ReadObject(5, 1, true, nullptr, nullptr, *object);
        EXPECT_EQ(object->m_Int, 31);
        EXPECT_EQ(object->m_Float, 2.5f);
        EXPECT_EQ(object->GetHideFlags(), c.hideFlags);
        DeleteObjectMemoryOnly(object);
    }
}

TEST_F(SerializedFileTest, FormerClassIDsAreRemapped)
{
    EXPECT_EQ(RemapClassID(kFormerClassOfB), kClassB);
    EXPECT_EQ(RemapClassID(kClassA), kClassA);
    EXPECT_EQ(RemapClassID(-5), -1);

    // An object stored under B's former id is read as a B; the stored tree travels with the copy.
    const TypeTree treeB = TreeOf<SFTestB>();
    const std::vector<StoredObject> objects = {{9, 0, BytesOfB(false, 11, 12, 13), 0}};
    FileBytes meta(false);
    meta.Text("10.42.113f1").I32(9).U8(1).I32(1).I32(kFormerClassOfB).U8(0).I16(-1).Hash(1, 1, 1, 1).Tree(treeB);
    meta.I32(1).Align().I64(9).U32(0).U32(static_cast<uint32_t>(objects[0].bytes.size())).U32(0);
    meta.I32(0).I32(0).Text("");
    int32_t status = -5;
    SerializedFile* file = Open(BuildSerializedFile(17, meta, ObjectData(false, objects)), &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(file->GetClassOfObject(9), &s_TypeB);
    ASSERT_EQ(file->GetTypes().size(), 2u);
    EXPECT_NE(file->GetTypes()[1].GetOldTypeTree(), nullptr);
}

// A file inside a container (an archive entry) counts every position from its own start.
TEST_F(SerializedFileTest, FileAtABaseOffsetReadsFromItsOwnStart)
{
    const TypeTree treeA = TreeOf<SFTestA>();
    const std::vector<StoredObject> objects = {{1, 0, BytesOfA(false, 99, 3.5f, true), 0}};
    const std::vector<uint8_t> inner =
        BuildSerializedFile(17, Metadata17(false, {{kClassA, &treeA}}, objects, true), ObjectData(false, objects));
    std::vector<uint8_t> container(100, 0xCD);
    container.insert(container.end(), inner.begin(), inner.end());
    container.resize(container.size() + 8, 0xCD);
    const std::string path = Write(container);

    struct Case
    {
        int64_t lengthLimit;
        int32_t status;
    };
    // The limit must cover base offset + file size.
    const Case cases[] = {{-1, 0}, {static_cast<int64_t>(100 + inner.size()), 0},
                          {static_cast<int64_t>(100 + inner.size() - 1), -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lengthLimit);
        TestLogRecorder log;
        SerializedFile* file = SerializedFile::Create();
        m_Files.push_back(file);
        ASSERT_EQ(file->OpenForRead(path.c_str(), nullptr, 7168, false, 0, 100, c.lengthLimit), c.status);
        if (c.status != 0)
            continue;
        SFTestA* a = MakeObject<SFTestA>();
        file->ReadObject(1, 1, true, nullptr, nullptr, *a);
        EXPECT_EQ(a->m_Int, 99);
        EXPECT_EQ(a->m_Float, 3.5f);
        EXPECT_EQ(log.Text(), "");
        DeleteObjectMemoryOnly(a);
    }
}

// A refused file is often rewritten and opened again (a download retried, a fuzz run); the read
// manager must not keep it open, or the memory file system refuses to replace it.
TEST_F(SerializedFileTest, RefusedFileCanBeWrittenAgain)
{
    struct MemoryMount
    {
        ~MemoryMount() { GetFileSystem().ReleaseMemoryFileSystem(); }
    } mount;
    ASSERT_NE(GetFileSystem().AcquireMemoryFileSystem(), nullptr);
    const char* const path = "mem:/refused-serialized-file";
    auto write = [path](const std::vector<uint8_t>& bytes) {
        FileAccessor file;
        uint64_t written = 0;
        const bool ok = file.Open(path, kFileAccessWriteTruncate) && file.Write(bytes.size(), bytes.data(), written) &&
                        written == bytes.size();
        file.Close();
        return ok;
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t status;
    };
    FileBytes unterminated(false);
    unterminated.U8('1').U8('0');
    // The first is the fuzz input that found it: refused on the header's version.
    const Case cases[] = {
        {"version 0xFFFFFFFF",
         {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x6D, 0x65, 0x2D,
          0x3A, 0x0F},
         kSerializedFileLoadNewerVersion},
        {"metadata that ends inside its version text", BuildSerializedFile(17, unterminated, FileBytes(false)),
         kSerializedFileLoadError},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestLogRecorder log;
        for (int round = 0; round < 3; ++round)
        {
            ASSERT_TRUE(write(c.bytes)) << "round " << round;
            SerializedFile* file = SerializedFile::Create();
            EXPECT_EQ(file->OpenForRead(path, nullptr, 7168, false, 0), c.status);
            file->Release();
        }
    }
}

/*
 * Checks that text and script assets survive serialization and that scripts are found by name and
 * by class. The helpers pass an object's own Transfer through a writer into a memory stream, and
 * then read that stream into a second object, either field after field or guided by a stored type
 * tree. Scripts are created with names alone and gain their class when awakened, which needs the
 * mono manager that the fixture sets up with the test image. Objects made in a test are tracked by
 * instance id and deleted at its end.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// Lists the same image that InitializedScript gives as a script's assembly; without it in the
// list, the awakened scripts could not find their classes.
MonoManager* CreateBehaviourTestManager()
{
    return CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE}, {0, 2, 0});
}

class ScriptAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateBehaviourTestManager());
    }
    void TearDown() override
    {
        // Goes by id and not by pointer, so that an object a test has already destroyed is skipped
        // instead of deleted a second time. The manager goes last, after the objects made under
        // it.
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
        DestroyTestMonoManager();
    }
    // The fixture keeps ownership: the returned reference is valid until TearDown, and tests must
    // not delete the object through it.
    template <typename T> T& Make()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        m_Made.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }
    void Track(Object* object) { m_Made.push_back(object->GetInstanceID()); }

    std::vector<int32_t> m_Made;
};

// One Written can serve several reads, because both read helpers start again at offset 0 and leave
// the stream as it is. It has to outlive them, since they read from the blocks of its writer.
struct Written
{
    BlockMemoryCacheWriter stream{kMemTempAlloc};
};

// Fills the caller's stream and returns nothing, as the fatal ASSERT macros work only in functions
// returning void. CompleteWriting must come before any read, because the cached writer may still
// hold bytes that have not reached the stream.
void Write(Object& object, Written& written)
{
    BinaryStreamWriteTransfer write;
    write.GetCachedWriter().InitWrite(&written.stream);
    object.Transfer(write);
    ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
}

void ReadStream(Written& written, Object& object)
{
    MemoryCacherReadBlocks blocks(written.stream.GetCacheBlocks(), static_cast<int32_t>(written.stream.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    BinaryStreamReadTransfer read;
    read.GetCachedReader().Init(&blocks, 0, written.stream.GetFileLength());
    object.Transfer(read);
    // Ending at the stream's length shows that the reader consumed just what the writer produced.
    // A field that is read but not written, or the other way round, would shift this position.
    EXPECT_EQ(written.stream.GetFileLength(), read.GetCachedReader().End());
}

// Reads by the layout in the tree instead of the order of the object's own fields, so the tree
// must describe the stream, not the target object. The two may differ, as in the test that reads a
// plain named object into a text asset.
void ReadConverting(const TypeTree& tree, Written& written, Object& object)
{
    MemoryCacherReadBlocks blocks(written.stream.GetCacheBlocks(), static_cast<int32_t>(written.stream.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    ConvertingReadTransfer read;
    // The first Init takes the stored layout and returns the cached reader, whose own Init then
    // attaches it to the blocks.
    read.Init(tree.Root(), 0, written.stream.GetFileLength(), kNoTransferInstructionFlags, kMemTempAlloc)
        .Init(&blocks, 0, written.stream.GetFileLength());
    object.Transfer(read);
    // Checks the bounds and not the end position as ReadStream does: where the layouts differ, the
    // fields read need not cover the stream.
    EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
}

// Visits only the direct children of the root at node 0, in stored order. Nodes further down, such
// as the parts of a string or hash, are left out.
std::vector<std::string> TopFieldNames(const TypeTree& tree)
{
    std::vector<std::string> names;
    for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
        names.push_back(child.Name());
    return names;
}

// Assigns with an explicit length so that zero bytes inside the text are kept; assigning from the
// pointer alone would stop at the first one.
core::string Text(const char* bytes, size_t length)
{
    core::string text(kMemTempAlloc);
    text.assign(bytes, length);
    return text;
}

TEST_F(ScriptAssetTest, TextIsStoredAsLengthBytesAndPaddingAndReadsBackWithZeroBytes)
{
    const struct
    {
        std::string text;
        // Padded up to a multiple of four: "ab\0cd" takes 4 bytes for the length and 5 for the
        // text, which makes 9 and is padded to 12. "abcd" makes 8 and needs no padding.
        size_t textBytes; // length word, bytes and padding
    } cases[] = {{std::string(), 4}, {std::string("ab\0cd", 5), 12}, {std::string("abcd", 4), 8}};
    for (const auto& c : cases)
    {
        TextAsset& source = Make<TextAsset>();
        source.SetText(Text(c.text.data(), c.text.size()));
        Written written;
        Write(source, written);
        Written nameOnly;
        TextAsset& empty = Make<TextAsset>();
        Write(empty, nameOnly);
        // The empty asset already stores a length word of 4 bytes for its text, so that is taken
        // off before the expected size is added. What remains is the part both streams share.
        EXPECT_EQ(nameOnly.stream.GetFileLength() - 4 + c.textBytes, written.stream.GetFileLength()) << c.text.size();

        TextAsset& copy = Make<TextAsset>();
        ReadStream(written, copy);
        EXPECT_EQ(c.text, std::string(copy.GetText().c_str(), copy.GetText().size()));

        ScriptingArrayPtr bytes = copy.GetBytes();
        ASSERT_NE(nullptr, bytes);
        ASSERT_EQ(static_cast<int64_t>(c.text.size()), scripting_array_length(bytes));
        // An empty array has no element 0 whose address could be taken, so the bytes are compared
        // only when there are some.
        if (!c.text.empty())
        {
            EXPECT_EQ(0, std::memcmp(c.text.data(), scripting_array_element_address(bytes, 1, 0), c.text.size()));
        }
    }
}

TEST_F(ScriptAssetTest, ConvertingReadKeepsTheTextWhenTheStoredLayoutLacksIt)
{
    TextAsset& source = Make<TextAsset>();
    source.SetText(Text("stored", 6));
    Written written;
    Write(source, written);
    TypeTree tree;
    TypeTreeGenerateTransfer generate(tree, kNoTransferInstructionFlags);
    source.Transfer(generate);
    EXPECT_EQ((std::vector<std::string>{"m_Name", "m_Script"}), TopFieldNames(tree));

    TextAsset& copy = Make<TextAsset>();
    ReadConverting(tree, written, copy);
    EXPECT_STREQ("stored", copy.GetText().c_str());

    // A layout of a plain named object: the text stays as it was.
    TextAsset& named = Make<TextAsset>();
    Written nameOnly;
    {
        BinaryStreamWriteTransfer write;
        write.GetCachedWriter().InitWrite(&nameOnly.stream);
        // The qualified call bypasses virtual dispatch, so that only the fields of NamedObject are
        // written and m_Script is absent from the stream. The tree below is generated in the same
        // way, to match it.
        named.NamedObject::Transfer(write);
        ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
    }
    TypeTree namedTree;
    TypeTreeGenerateTransfer namedGenerate(namedTree, kNoTransferInstructionFlags);
    named.NamedObject::Transfer(namedGenerate);
    // The copy still holds "stored" from the first read. A field that the layout lacks must be
    // left alone, not reset to empty.
    ReadConverting(namedTree, nameOnly, copy);
    EXPECT_STREQ("stored", copy.GetText().c_str());
}


// Sets names only; the class is not looked up until the script is awakened. Returns its argument,
// so that it can wrap Make in one expression.
MonoScript& InitializedScript(MonoScript& script, const char* className, const char* nameSpace)
{
    script.Initialize(core::string(kMemTempAlloc), core::string(className, kMemTempAlloc),
                      core::string(nameSpace, kMemTempAlloc), core::string(VUZ_BEHAVIOUR_TEST_IMAGE, kMemTempAlloc));
    return script;
}

// Written, described and read back, a script keeps every field, its assembly included.
TEST_F(ScriptAssetTest, AWrittenScriptReadsBackWithAllItsFieldsUnderBothReaders)
{
    MonoScript& source = InitializedScript(Make<MonoScript>(), "Enemy", "Game");
    source.SetName("Enemy");
    source.SetExecutionOrder(-40);
    source.SetPropertiesHash(Hash128(0x0102030405060708ull, 0x1112131415161718ull));
    Written written;
    Write(source, written);
    TypeTree tree;
    TypeTreeGenerateTransfer generate(tree, kNoTransferInstructionFlags);
    source.Transfer(generate);
    // The list has no class entry: a script stores the names from which the class can be found
    // again.
    EXPECT_EQ((std::vector<std::string>{"m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName", "m_Namespace",
                                        "m_AssemblyName"}),
              TopFieldNames(tree));

    for (const bool converting : {false, true})
    {
        SCOPED_TRACE(converting ? "converting read" : "stream read");
        MonoScript& copy = Make<MonoScript>();
        if (converting)
            ReadConverting(tree, written, copy);
        else
            ReadStream(written, copy);
        EXPECT_STREQ("Enemy", copy.GetName());
        EXPECT_EQ(-40, copy.GetExecutionOrder());
        EXPECT_EQ(source.GetPropertiesHash().u64[0], copy.GetPropertiesHash().u64[0]);
        EXPECT_EQ(source.GetPropertiesHash().u64[1], copy.GetPropertiesHash().u64[1]);
        EXPECT_STREQ("Enemy", copy.GetScriptClassName().c_str());
        EXPECT_STREQ("Game", copy.GetNameSpace().c_str());
        EXPECT_STREQ(VUZ_BEHAVIOUR_TEST_IMAGE, copy.GetAssemblyName().c_str());
        // Until here the copy has only the names it read. This hook resolves them to the class,
        // which shows that assembly, namespace and class name came back in usable form.
        copy.AwakeFromLoadThreaded();
        EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Enemy), copy.GetClass());
    }
}

TEST_F(ScriptAssetTest, NamesWithAndWithoutNamespaceFindTheirScripts)
{
    MonoScript& gameEnemy = InitializedScript(Make<MonoScript>(), "Enemy", "Game");
    MonoScript& plainEnemy = InitializedScript(Make<MonoScript>(), "Enemy", "");
    EXPECT_STREQ("Game.Enemy", gameEnemy.GetScriptFullClassName().c_str());
    EXPECT_STREQ("Enemy", plainEnemy.GetScriptFullClassName().c_str());

    dynamic_array<int32_t> plainFirst(kMemTempAlloc);
    plainFirst.push_back(plainEnemy.GetInstanceID());
    plainFirst.push_back(gameEnemy.GetInstanceID());
    EXPECT_EQ(&gameEnemy, FindMonoScriptByName(plainFirst, "Game.Enemy"));
    EXPECT_EQ(&plainEnemy, FindMonoScriptByName(plainFirst, "Enemy"));
    EXPECT_EQ(nullptr, FindMonoScriptByName(plainFirst, "Other.Enemy"));

    // A gone id is skipped.
    dynamic_array<int32_t> withGone(kMemTempAlloc);
    // This id is allocated without producing an object for it, so looking it up gives null.
    withGone.push_back(AllocateRuntimeID());
    withGone.push_back(gameEnemy.GetInstanceID());
    // A name without a namespace also finds a script that has one, here with no plain Enemy in the
    // list.
    EXPECT_EQ(&gameEnemy, FindMonoScriptByName(withGone, "Enemy"));
    // Initialize alone gives the script no class record. This awake creates it, and the search by
    // class below depends on it.
    gameEnemy.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    EXPECT_EQ(&gameEnemy, FindMonoScriptForClass(withGone, VO2ROD_CLASS(BehaviourTests_Enemy)));
    EXPECT_EQ(nullptr, FindMonoScriptForClass(withGone, VO2ROD_CLASS(BehaviourTests_Base)));
}

TEST_F(ScriptAssetTest, AScriptMadeForANestedClassIsListedOnceWithItsPath)
{
    MonoScript* script = CreateMonoScriptForClass(VO2ROD_CLASS(BehaviourTests_Inner));
    ASSERT_NE(nullptr, script);
    // This script was not made through Make, so TearDown would not know of it without this call.
    Track(script);
    // A nested class is written as a path from the outermost class inwards, joined by slashes. The
    // namespace stays a separate field and is not part of the path.
    EXPECT_STREQ("Outer/Middle/Inner", script->GetScriptClassName().c_str());
    EXPECT_STREQ("Game", script->GetNameSpace().c_str());
    EXPECT_STREQ(VUZ_BEHAVIOUR_TEST_IMAGE, script->GetAssemblyName().c_str());
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Inner), script->GetClass());
    EXPECT_EQ(kScriptTypeMonoBehaviourDerived, script->GetScriptType());

    const dynamic_array<int32_t>& listed = GetMonoManager().GetScriptInstanceIDs();
    EXPECT_EQ(1, std::count(listed.begin(), listed.end(), script->GetInstanceID()));
    // The creation has already listed the id. Adding it again must neither create a second entry
    // nor disturb the sorted order.
    GetMonoManager().AddScriptInstanceID(script->GetInstanceID());
    EXPECT_EQ(1, std::count(listed.begin(), listed.end(), script->GetInstanceID()));
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
}

TEST_F(ScriptAssetTest, WithoutAssembliesAnAwakenedScriptKeepsItsRecord)
{
    MonoScript& script = InitializedScript(Make<MonoScript>(), "Enemy", "Game");
    script.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    MonoScriptCache* record = script.GetScriptCache();
    ASSERT_NE(nullptr, record);
    // The new manager has no assemblies, so the awake that follows has nothing to resolve the
    // names against. It must keep the same record, not replace it or clear it.
    ASSERT_NE(nullptr, CreateTestMonoManager({}, {}));
    script.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    EXPECT_EQ(record, script.GetScriptCache());
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Enemy), script.GetClass());
    // A load's awake (mode 3 has bit value 2) leaves the resolution to the load-thread hook.
    ASSERT_NE(nullptr, CreateBehaviourTestManager());
    MonoScript& other = InitializedScript(Make<MonoScript>(), "Enemy", "Game");
    other.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(nullptr, other.GetScriptCache());
    // A script without a record reports -1 as its type.
    EXPECT_EQ(-1, other.GetScriptType());
    other.AwakeFromLoadThreaded();
    EXPECT_EQ(kScriptTypeMonoBehaviourDerived, other.GetScriptType());
}
} // namespace

/*
 * Checks that a CGProgram serializes as a plain text asset does, leaving its source name and
 * program text out of the stream. One object is filled and written next to a text asset with equal
 * name and text, then its bytes are read into a second CGProgram.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Tests/Runtime/Shaders/Objects/ShaderObjectTestSupport.h"

namespace
{
using CGProgramTest = ShaderObjectTest;

// The static cast is valid because the object is produced with the CGProgram type record.
CGProgram& NewProgram()
{
    Object* object = Produce(&TypeRecords::CGProgram, &TypeRecords::CGProgram, 0, kMemBaseObject, kCreateObjectDefault);
    return *static_cast<CGProgram*>(object);
}
} // namespace

TEST_F(CGProgramTest, StoresOnlyTheTextAssetFieldsAndReadsBackWithoutItsWorkingStrings)
{
    CGProgram& source = NewProgram();
    EXPECT_EQ(&TypeRecords::CGProgram, source.GetType());
    EXPECT_TRUE(source.IsDerivedFrom(&TypeRecords::TextAsset));
    source.SetName("Program");
    source.SetText(core::string("void main() {}", kMemTempAlloc));
    source.SetSourceName(core::string("Program.cginc", kMemTempAlloc));
    source.SetProgramText(core::string("#version 300 es", kMemTempAlloc));
    // Proves the working string was really set before writing, so finding it empty in the copy
    // means it was not stored.
    EXPECT_STREQ("#version 300 es", source.GetProgramText().c_str());

    // The same name and text as a plain text asset give the same bytes.
    Object* plain = Produce(&TypeRecords::TextAsset, &TypeRecords::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    TextAsset& text = *static_cast<TextAsset*>(plain);
    text.SetName("Program");
    text.SetText(core::string("void main() {}", kMemTempAlloc));
    BlockMemoryCacheWriter programBytes(kMemTempAlloc);
    BlockMemoryCacheWriter textBytes(kMemTempAlloc);
    // Both objects are written through the same base-class call. Writing must be completed before
    // the file length and the blocks are used.
    for (auto pair : {std::make_pair(static_cast<Object*>(&source), &programBytes), std::make_pair(plain, &textBytes)})
    {
        BinaryStreamWriteTransfer write;
        write.GetCachedWriter().InitWrite(pair.second);
        pair.first->Transfer(write);
        ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
    }
    // A stored working string would make the CGProgram stream longer than the other.
    ASSERT_EQ(textBytes.GetFileLength(), programBytes.GetFileLength());

    CGProgram& copy = NewProgram();
    // Reads straight from the writer's blocks, so the block size must be the writer's and the
    // writer must stay alive until the transfer is done.
    MemoryCacherReadBlocks blocks(programBytes.GetCacheBlocks(), static_cast<int32_t>(programBytes.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    BinaryStreamReadTransfer read;
    read.GetCachedReader().Init(&blocks, 0, programBytes.GetFileLength());
    copy.Transfer(read);
    // Ending exactly at the file length shows that reading consumes what writing produced, with
    // nothing left over.
    EXPECT_EQ(programBytes.GetFileLength(), read.GetCachedReader().End());
    EXPECT_STREQ("Program", copy.GetName());
    EXPECT_STREQ("void main() {}", copy.GetText().c_str());
    EXPECT_TRUE(copy.GetProgramText().empty());
    EXPECT_TRUE(copy.GetSourceName().empty());
}

// Writes the seed corpus of ObjectBodyFuzzer into the folder given: object bodies made by the data
// tool from live objects, the fuzzer's own layout in each tree form and byte order, and older and
// reordered layouts that the converting read must convert, rename or skip.
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ObjectBodyFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/ObjectByteSwap.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/TypeTreeWriter.h"

namespace
{
// The inner structure as version 1 wrote it: the ratio as a percentage in a double.
struct FuzzInnerV1
{
    int32_t m_Small = -3;
    double m_Ratio = 50.0;
    core::string m_Label = "old";

    static const char* GetTypeString() { return "FuzzInner"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Small, "m_Small");
        transfer.Transfer(m_Ratio, "m_Ratio");
        transfer.Transfer(m_Label, "m_Label");
    }
};

// The object as version 1 wrote it: other widths, a renamed field, the 16-bit count.
struct FuzzBodyV1
{
    int32_t m_On = 1;
    int32_t m_Short = 70000;
    uint8_t m_Word = 200;
    int16_t m_Count = 12;
    double m_Float = 1.5;
    float m_Double = -2.25f;
    core::string m_Title = "renamed";
    std::vector<int16_t> m_Values = {1, -2, 3};
    std::vector<FuzzInnerV1> m_Items = {FuzzInnerV1(), FuzzInnerV1()};
    FuzzInnerV1 m_Inner;

    static const char* GetTypeString() { return "FuzzBody"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_On, "m_On");
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_Word, "m_Word");
        transfer.Align();
        transfer.Transfer(m_Count, "m_Count");
        transfer.Align();
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_Title, "m_Title");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Items, "m_Items");
        transfer.Transfer(m_Inner, "m_Inner");
    }
};

// A few fields in another order than the reader asks for them, and one it does not know.
struct FuzzBodyReordered
{
    int32_t m_Last = 99;
    std::vector<core::string> m_Names = {"z", "yy"};
    int64_t m_Unknown = 5;
    core::string m_Name = "reordered";
    uint64_t m_Wide = 0xFFFFFFFFFFull;

    static const char* GetTypeString() { return "FuzzBody"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_Last, "m_Last");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Unknown, "m_Unknown");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Wide, "m_Wide");
    }
};

FuzzBody MakeFullBody()
{
    FuzzBody body;
    body.m_On = true;
    body.m_Tiny = -5;
    body.m_Byte = 250;
    body.m_Short = -300;
    body.m_Word = 60000;
    body.m_Int = -70000;
    body.m_Unsigned = 4000000000u;
    body.m_Long = -(1ll << 40);
    body.m_Wide = 1ull << 50;
    body.m_Float = 0.25f;
    body.m_Double = -1e100;
    body.m_Name = "fuzz";
    const int32_t values[] = {1, 2, 3, -4};
    body.m_Values.assign(values, values + 4);
    body.m_Names = {"a", "bcdef", ""};
    FuzzInner item;
    item.m_Small = 7;
    item.m_Ratio = 0.5f;
    item.m_Label = "item";
    const uint8_t bytes[] = {1, 2, 3};
    item.m_Bytes.assign(bytes, bytes + 3);
    body.m_Items = {item, FuzzInner()};
    body.m_Pairs = {{1, 1.0f}, {-2, 2.5f}};
    body.m_Nested = {{1, 2}, {}, {-3}};
    body.m_Inner = item;
    const uint8_t blob[] = {9, 8, 7, 6, 5};
    body.m_Blob.assign(blob, blob + 5);
    body.m_Stream.offset = 16;
    body.m_Stream.size = 32;
    body.m_Stream.path = "archive:/CAB-fuzz/CAB-fuzz.resS";
    body.m_Last = 12345;
    return body;
}

// Adds the input for a body: the flags, the tree in the form and byte order they pick, the bytes.
bool WriteSeed(SeedCorpus& corpus, const std::string& name, const ObjectBody& body, uint8_t flags)
{
    const bool swapped = (flags & kBodyFuzzSwapped) != 0;
    std::vector<uint8_t> out(1, flags);
    WriteTypeTree(*body.tree, BodyFuzzFormatVersion(flags), swapped, out);
    std::vector<uint8_t> bytes = body.bytes;
    std::string error;
    if (swapped && !SwapObjectByteOrder(*body.tree, bytes, false, &error))
    {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    corpus.Add(name, out);
    return true;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    // The common type-tree strings are looked up through a table built at static initialisation.
    RunStaticInitializers();

    FuzzBody full = MakeFullBody();
    const ObjectBody own = MakeObjectBody(full, "FuzzBody");
    FuzzBody empty;
    const ObjectBody ownEmpty = MakeObjectBody(empty, "FuzzBody");
    FuzzBodyV1 old;
    const ObjectBody older = MakeObjectBody(old, "FuzzBody");
    FuzzBodyReordered reordered;
    const ObjectBody other = MakeObjectBody(reordered, "FuzzBody");

    bool ok = true;
    ok &= WriteSeed(corpus, "own-blob", own, 0);
    ok &= WriteSeed(corpus, "own-nested", own, kBodyFuzzNestedTree);
    ok &= WriteSeed(corpus, "own-swapped", own, kBodyFuzzSwapped);
    ok &= WriteSeed(corpus, "own-nested-swapped-small", own,
                    kBodyFuzzNestedTree | kBodyFuzzSwapped | kBodyFuzzSmallBlocks);
    ok &= WriteSeed(corpus, "own-small", own, kBodyFuzzSmallBlocks);
    ok &= WriteSeed(corpus, "own-empty", ownEmpty, 0);
    ok &= WriteSeed(corpus, "older-blob", older, 0);
    ok &= WriteSeed(corpus, "older-swapped-small", older, kBodyFuzzSwapped | kBodyFuzzSmallBlocks);
    ok &= WriteSeed(corpus, "reordered-nested", other, kBodyFuzzNestedTree);
    return ok;
}

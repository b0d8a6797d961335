// Feeds one input as an object body: a stored type tree and the object's bytes (ObjectBodyFuzzInput.h),
// read into an object with a field of every kind through the converting read, as a file whose
// layout differs from this build's is read.
//
// The read must stay inside the bytes (the sanitizer checks) and allocate nothing for counts the
// bytes cannot hold; when the stored layout is this build's own, the converting read must give the
// object the direct read gives.
#include <cstdint>
#include <cstdlib>
#include "Runtime/Serialize/BasicTypeConversions.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ObjectBodyFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
const TypeTree& OwnTree()
{
    static TypeTree* s_Tree = []
    {
        RunStaticInitializers();
        RegisterBasicTypeConversions();
        // Older files name the field so.
        RegisterFieldRename("FuzzBody", "m_Title", "m_Name");
        TypeTree* tree = new TypeTree();
        GenerateBodyTree(*tree);
        return tree;
    }();
    return *s_Tree;
}

void CheckCount(size_t count, size_t dataSize)
{
    // Every stored element takes at least one byte: a larger count was never checked.
    if (count > dataSize)
        std::abort();
}

void CheckInner(const FuzzInner& inner, size_t dataSize)
{
    CheckCount(inner.m_Label.size(), dataSize);
    CheckCount(inner.m_Bytes.size(), dataSize);
}

void CheckCounts(const FuzzBody& body, size_t dataSize)
{
    CheckCount(body.m_Name.size(), dataSize);
    CheckCount(body.m_Values.size(), dataSize);
    CheckCount(body.m_Names.size(), dataSize);
    for (const core::string& name : body.m_Names)
        CheckCount(name.size(), dataSize);
    CheckCount(body.m_Items.size(), dataSize);
    for (const FuzzInner& item : body.m_Items)
        CheckInner(item, dataSize);
    CheckCount(body.m_Pairs.size(), dataSize);
    CheckCount(body.m_Nested.size(), dataSize);
    for (const std::vector<int16_t>& nested : body.m_Nested)
        CheckCount(nested.size(), dataSize);
    CheckInner(body.m_Inner, dataSize);
    CheckCount(body.m_Blob.size(), dataSize);
    CheckCount(body.m_Stream.path.size(), dataSize);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const TypeTree& own = OwnTree();
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const uint8_t* cursor = data + 1;
    const uint8_t* end = data + size;
    TypeTree stored;
    if (!stored.ReadTypeTree(cursor, end, BodyFuzzFormatVersion(flags), (flags & kBodyFuzzSwapped) != 0))
        return 0;
    const size_t dataSize = size_t(end - cursor);

    FuzzBody converted;
    const bool convertedInside = ReadBodyConverting(stored, cursor, dataSize, flags, converted);
    CheckCounts(converted, dataSize);

    if ((flags & kBodyFuzzSwapped) == 0 && BodyLayoutsEqual(stored.Root(), own.Root()))
    {
        FuzzBody direct;
        const bool directInside = ReadBodyStream(cursor, dataSize, flags, direct);
        CheckCounts(direct, dataSize);
        if (convertedInside && directInside && !(converted == direct))
            std::abort();
    }
    return 0;
}

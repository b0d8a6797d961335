// Reads the input as a stored type tree (the first byte picks the format version and the byte
// order), then walks every node of an accepted tree: texts must resolve inside their storage and
// the navigation must agree with itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/QuietEngineLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool initialized = (RunStaticInitializers(), true);
    (void)initialized;
    if (size == 0)
        return 0;

    const int32_t formatVersion = data[0] & 0x1F;
    const bool swap = (data[0] & 0x80) != 0;
    const uint8_t* cursor = data + 1;
    const uint8_t* end = data + size;
    TypeTree tree;
    if (!tree.ReadTypeTree(cursor, end, formatVersion, swap))
        return 0;
    if (cursor < data + 1 || cursor > end || tree.Nodes().size() == 0)
        std::abort();

    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator it(&tree, i);
        (void)std::strlen(it.Name());
        (void)std::strlen(it.Type());
        const TypeTreeIterator child = it.Children();
        if (!child.IsNull() && child.Father() != it)
            std::abort();
        const TypeTreeIterator next = it.Next();
        if (!next.IsNull() && next.Father() != it.Father())
            std::abort();
        if ((i == 0) != it.Father().IsNull())
            std::abort();
    }
    return 0;
}

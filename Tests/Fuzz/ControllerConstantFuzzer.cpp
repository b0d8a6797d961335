// Feeds one input as the stored bytes of an animator controller's constant block (the form is in
// ControllerConstantFuzzInput.h), read through the binary read or the converting read against this
// build's tree or an older one. The read must stay inside the bytes (the sanitizer checks), allocate
// nothing for counts the bytes cannot hold, and leave a block whose blob copy is self-contained.
#include <cstdint>
#include <cstdlib>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ControllerConstantFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
const TypeTree& Tree(bool old)
{
    static TypeTree* s_Trees = []
    {
        RunStaticInitializers();
        animcore::RegisterControllerConstantFieldRenames();
        TypeTree* trees = new TypeTree[2];
        GenerateControllerTree(trees[0], false);
        GenerateControllerTree(trees[1], true);
        return trees;
    }();
    return s_Trees[old ? 1 : 0];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (size == 0)
        return 0;
    const TypeTree& tree = Tree((data[0] & kControllerFuzzOldTree) != 0);
    animcore::memory::ChainedAllocator allocator;
    animcore::ControllerConstant* constant = ReadControllerConstantInput(data, size, allocator, &tree);
    if (constant != nullptr && !CheckReadControllerConstant(*constant, size))
        std::abort();
    return 0;
}

// Writes the seed corpus of TypeTreeFuzzer into the folder given: the data tool's type tree of the
// object-body fuzzer's class (every field kind, nested arrays and structures) in the blob form and
// each nested form, in both byte orders, behind the byte of its format version.
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ObjectBodyFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/TypeTreeWriter.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    // The common type-tree strings are looked up through a table built at static initialisation.
    RunStaticInitializers();
    FuzzBody body;
    const ObjectBody made = MakeObjectBody(body, "FuzzBody");
    for (int32_t version : {17, 12, 11, 10, 9, 3, 2})
        for (bool bigEndian : {false, true})
        {
            std::vector<uint8_t> tree;
            WriteTypeTree(*made.tree, version, bigEndian, tree);
            const uint8_t head = static_cast<uint8_t>(version | (bigEndian ? 0x80 : 0));
            corpus.Add("v" + std::to_string(version) + (bigEndian ? "-big" : ""), {head}, tree);
        }
    return true;
}

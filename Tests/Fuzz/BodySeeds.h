#pragma once
// Seeds of the object-body targets whose first byte picks the reader and the bytes: bit 0 the
// converting read through the base's tree, bit 1 a base body with the (offset, value) byte patches
// after the first byte written over it, the bits above the base. Per base: its bytes read as they
// are, and the base unpatched through each reader.
#include <cstdint>
#include <string>
#include <vector>
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/SerializedFileWriter.h"

inline void AddBodySeeds(SeedCorpus& corpus, const std::vector<ObjectBody>& bases)
{
    for (size_t index = 0; index < bases.size(); ++index)
    {
        const uint8_t base = static_cast<uint8_t>(index << 2);
        const std::string name = "base" + std::to_string(index);
        corpus.Add(name + "-bytes", {base}, bases[index].bytes);
        // A second byte: shorter inputs are passed over.
        corpus.Add(name + "-converting", {static_cast<uint8_t>(base | 1), 0}, {});
        corpus.Add(name + "-binary", {static_cast<uint8_t>(base | 2), 0}, {});
    }
}

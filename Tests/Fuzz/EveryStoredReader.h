#pragma once
// For the fuzzers that read one input with every reader of a class's stored body.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

// Reads the bytes into a fresh object of the class with the binary reader, then into another with the
// converting reader against each tree in turn; each object is handed to use, then deleted.
template <class T, class Use>
void ReadWithEveryReader(const std::vector<uint8_t>& bytes, std::initializer_list<std::shared_ptr<TypeTree>> trees,
                         MemLabelId label, Use use)
{
    T* read = MakeFuzzObject<T>(label);
    StoredBytes(bytes).ReadBinary(*read);
    use(*read);
    DeleteObject(read);
    for (const std::shared_ptr<TypeTree>& tree : trees)
    {
        T* converted = MakeFuzzObject<T>(label);
        StoredBytes(bytes).ReadConverting(*converted, *tree);
        use(*converted);
        DeleteObject(converted);
    }
}

#pragma once
// The input form of the fuzzers over one class's stored body. The first byte picks the reader and the
// bytes: odd reads through the base body's stored type tree; the bits above the lowest two pick the
// base body; the rest of the input is the body as it is unless the read converts or bit 1 is set, when
// the base body is read with the input's (offset, value) triples written over it.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

// A fresh object of the class, reset and read from the input's body; null when the input is too short
// to pick one.
template <class T>
T* ReadPatchedObjectBody(const std::vector<ObjectBody>& bases, const uint8_t* data, size_t size, MemLabelId label)
{
    if (size < 2)
        return nullptr;
    const bool converting = (data[0] & 1) != 0;
    const ObjectBody& base = bases[(data[0] >> 2) % bases.size()];
    std::vector<uint8_t> bytes;
    if ((data[0] & 2) == 0 && !converting)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = base.bytes;
        PatchBytes(bytes, data, size, 1);
    }
    T& made = *MakeFuzzObject<T>(label);
    if (converting)
        StoredBytes(bytes).ReadConverting(made, *base.tree);
    else
        StoredBytes(bytes).ReadBinary(made);
    return &made;
}

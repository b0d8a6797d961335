#pragma once
#include "Runtime/Serialize/TransferFunctions/BlobWrite.h"

namespace animcore
{
// The blob writer for animcore blocks: the plain writer under a type of its own, which the blocks'
// transfer functions test for (offset pointers and blob arrays are visited only by it).
class BlobBlockWrite : public BlobWrite
{
public:
    using BlobWrite::BlobWrite;

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        TransferAtAlignment(data, *this);
    }
};
} // namespace animcore

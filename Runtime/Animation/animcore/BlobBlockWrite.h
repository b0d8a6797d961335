#pragma once
#include <type_traits>
#include "Runtime/Serialize/TransferFunctions/BlobWrite.h"

namespace animcore
{
// The blob writer for animcore blocks. A record held by value starts and ends at its own alignment,
// where BlobSizeTransfer measures it and where it lies in memory: the plain writer only aligns each
// value to its width, so a record whose first field is narrower than the record would land short
// of its place and every field after it with it.
class BlobBlockWrite : public BlobWrite
{
public:
    using BlobWrite::BlobWrite;

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        if constexpr (std::is_arithmetic<T>::value)
            SerializeTraits<T>::Transfer(data, *this);
        else
        {
            // A value written before any region opens its own.
            const bool aligned = !IsNewRegion();
            if (aligned)
                AlignRegion(alignof(T) - 1);
            SerializeTraits<T>::Transfer(data, *this);
            if (aligned)
                AlignRegion(alignof(T) - 1);
        }
    }
};
} // namespace animcore

#pragma once
#include <cstdint>

// Per-field meta flags. They are stored in type trees, so the bit values are part of the file format.
typedef uint32_t TransferMetaFlags;
enum : TransferMetaFlags
{
    kNoTransferMetaFlags = 0,
    kHideInEditorMask = 0x1,
    // A reference the ID collector follows.
    kStrongPPtrMask = 0x40,
    // With the transfer flag kIgnoreNoIndexFields set, such a node takes no index.
    kNoIndexMask = 0x1000,
    // After this field's data the stream is aligned to a multiple of 4.
    kAlignBytesFlag = 0x4000,
    // Some field inside this node is followed by an alignment: its data may contain padding.
    kAnyChildUsesAlignBytesFlag = 0x8000
};

// The flags word every transfer kind starts with; callers and class transfer functions own the rest.
typedef uint32_t TransferInstructionFlags;
enum : TransferInstructionFlags
{
    kNoTransferInstructionFlags = 0,
    kReadWriteFromSerializedFile = 0x1,
    kIgnoreNoIndexFields = 0x20,
    // The stored data is in the other byte order.
    kSwapEndianess = 0x200
};

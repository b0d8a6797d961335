/*
 * Moves a mesh's vertex count, channel layout and raw vertex bytes between VertexData and a
 * transfer, and on reads tests the stored layout against the stored byte count before keeping the
 * block. The converting read finds fields by name and upgrades version 1 data; the generic
 * ReadStoredForm takes the current form in sequence. Both return a StoredVertexClaim, which
 * VertexDataReading keeps for its owner and DescribeUnheldVertexClaim turns into error text, while
 * VertexData::Transfer drops it. The remaining transfer types use the last branch of
 * VertexData::Transfer, whose field order and alignment the generic read must mirror.
 */
#pragma once
#include <cstring>
#include <type_traits>
#include <vector>
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/CoreString.h"

// One stored channel descriptor ("ChannelInfo": four UInt8 fields).
struct StoredChannelInfo
{
    // The order matters twice: it is the order in which the fields are transferred, and the brace
    // initialisers to and from ChannelInfo rely on it.
    uint8_t stream = 0, offset = 0, format = 0, dimension = 0;

    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream", TransferMetaFlags(1));
        transfer.Transfer(offset, "offset", TransferMetaFlags(1));
        transfer.Transfer(format, "format", TransferMetaFlags(1));
        transfer.Transfer(dimension, "dimension", TransferMetaFlags(1));
    }
};

// "m_VertexData" read by an owner that checks what it claims against the bytes it has.
struct VertexDataReading
{
    // Held by reference, so the VertexData must outlive this object; the read fills it directly.
    VertexData& data;
    StoredVertexClaim claim;

    static const char* GetTypeString() { return VertexData::GetTypeString(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        claim = data.ReadStoredForm(transfer);
    }
};

// Why a claim was not held, for the owner's error after its own prefix; `elsewhere` as for IsHeld.
inline core::string DescribeUnheldVertexClaim(const StoredVertexClaim& claim, uint64_t elsewhere = 0)
{
    // Inline bytes count first; only when there are none does the size held elsewhere stand in.
    // With storedBytes 0, elsewhere 4096 and 100 vertices needing 4800, the text says 4096 bytes
    // are held and 4800 needed.
    const uint64_t held = claim.storedBytes != 0 ? claim.storedBytes : elsewhere;
    if (claim.layoutBytes > held)
        return Format("its vertex data holds %llu bytes, its %u vertices need %llu",
                      static_cast<unsigned long long>(held), claim.vertexCount,
                      static_cast<unsigned long long>(claim.layoutBytes));
    // This text also covers a layout that failed UpdateStoredStreams: its layoutBytes is 0 and so
    // cannot exceed the held size.
    return Format("its stored vertex data (%u vertices in %u bytes) could not be read", claim.vertexCount,
                  claim.storedBytes);
}

// The converting read: fields by name, version 1 in the old six-channel order, absent fields kept.
template <> inline StoredVertexClaim VertexData::ReadStoredForm(ConvertingReadTransfer& transfer)
{
    transfer.SetVersion(2);
    const bool version1 = transfer.IsVersionAtMost(1);
    // Starts from the current count, so a missing field leaves it unchanged.
    uint32_t vertexCount = m_VertexCount;
    transfer.Transfer(vertexCount, "m_VertexCount");
    uint32_t oldMask = 0;
    // Tells a stored mask of 0 from a missing one; only a stored mask may rebuild the channels.
    bool hasOldMask = false;
    if (version1)
    {
        transfer.Transfer(oldMask, "m_CurrentChannels");
        hasOldMask = transfer.DidReadLastField();
    }
    std::vector<StoredChannelInfo> stored;
    transfer.Transfer(stored, "m_Channels");
    const bool hasChannels = transfer.DidReadLastField();
    uint32_t dataSize = 0;
    transfer.TransferTypelessData(dataSize, "m_DataSize");
    // A data field that is present but empty still counts and replaces the current block; only a
    // missing one lets the block stay.
    const bool hasData = transfer.DidReadLastField() || dataSize != 0;
    m_VertexCount = vertexCount;
    StoredVertexClaim claim;
    claim.vertexCount = vertexCount;
    claim.storedBytes = dataSize;
    if (hasChannels)
    {
        std::vector<ChannelInfo> channels;
        for (const StoredChannelInfo& c : stored)
            channels.push_back(ChannelInfo{c.stream, c.offset, c.format, c.dimension});
        if (version1)
            ApplyVersion1Channels(channels.data(), channels.size());
        else
        {
            // Zeroed first so that channels the stored list does not reach lose their earlier
            // descriptors; entries past kShaderChannelCount are ignored.
            std::memset(m_Layout.channels, 0, sizeof(m_Layout.channels));
            for (size_t i = 0; i < channels.size() && i < size_t(kShaderChannelCount); ++i)
                m_Layout.channels[i] = channels[i];
        }
    }
    else if (version1 && hasOldMask)
    {
        BuildVersion1Channels(oldMask);
        // BuildVersion1Channels leaves its result in m_Layout.channels, so the six entries are
        // copied out before ApplyVersion1Channels puts them in the current order.
        ChannelInfo old[6];
        std::memcpy(old, m_Layout.channels, sizeof(old));
        ApplyVersion1Channels(old, 6);
    }
    // Needs the new vertex count and channels in place; on success m_DataSize is the size this
    // layout calls for, which the claim records.
    const bool sound = UpdateStoredStreams();
    claim.layoutBytes = sound ? m_DataSize : 0;
    if (hasData)
    {
        Deallocate();
        // With no inline bytes the layout is tested against its own size, so vertices kept
        // elsewhere can pass. The order of the conditions means a block is allocated only for a
        // layout that passed both checks.
        if (sound && IsStoredLayoutSound(dataSize == 0 ? m_DataSize : dataSize) && AllocateStoredBlock(dataSize))
        {
            transfer.TransferTypelessBytes(dataSize, m_Data);
            // Typeless bytes come as stored; they are turned before anything converts them.
            if (transfer.ConvertEndianess())
                SwapEndianness();
        }
        else
        {
            // The claim's sizes were filled in before this, so the owner can still report them.
            Clear();
            claim.refused = true;
            return claim;
        }
    }
    else if (!sound)
    {
        // No data field came, but a block that was kept cannot be used with a layout that failed.
        Clear();
        claim.refused = true;
        return claim;
    }
    // Comes last because it works on the loaded bytes, which must already be in native byte order.
    if (version1 && m_Data != nullptr)
        RebuildVersion1Tangents();
    return claim;
}

template <> inline void VertexData::Transfer(ConvertingReadTransfer& transfer)
{
    ReadStoredForm(transfer);
}

template <class TransferFunction> StoredVertexClaim VertexData::ReadStoredForm(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Starts at 0, not at the current count, because this form expects the field to be present.
    uint32_t vertexCount = 0;
    transfer.Transfer(vertexCount, "m_VertexCount", TransferMetaFlags(1));
    std::vector<StoredChannelInfo> channels;
    transfer.Transfer(channels, "m_Channels", TransferMetaFlags(1));
    transfer.Align();
    uint32_t dataSize = 0;
    transfer.TransferTypelessData(dataSize, "m_DataSize", TransferMetaFlags(1));
    m_VertexCount = vertexCount;
    std::memset(m_Layout.channels, 0, sizeof(m_Layout.channels));
    for (size_t i = 0; i < channels.size() && i < size_t(kShaderChannelCount); ++i)
        m_Layout.channels[i] =
            ChannelInfo{channels[i].stream, channels[i].offset, channels[i].format, channels[i].dimension};
    const bool sound = UpdateStoredStreams();
    Deallocate();
    StoredVertexClaim claim;
    claim.vertexCount = vertexCount;
    claim.layoutBytes = sound ? m_DataSize : 0;
    claim.storedBytes = dataSize;
    // No bytes at all: a layout whose vertices live elsewhere (streamed), nothing to overread.
    if (sound && IsStoredLayoutSound(dataSize == 0 ? m_DataSize : dataSize) && AllocateStoredBlock(dataSize))
    {
        transfer.TransferTypelessBytes(dataSize, m_Data);
    }
    else
    {
        // A layout that does not fit its bytes: nothing may be drawn from it.
        transfer.TransferTypelessBytes(dataSize, nullptr);
        Clear();
        claim.refused = true;
    }
    transfer.Align();
    return claim;
}

template <class TransferFunction> void VertexData::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value)
    {
        ReadStoredForm(transfer);
        return;
    }
    else
    {
        transfer.SetVersion(2);
        uint32_t vertexCount = m_VertexCount;
        transfer.Transfer(vertexCount, "m_VertexCount", TransferMetaFlags(1));
        // Every channel slot is written, unused ones too, so an entry's index in the list is its
        // channel.
        std::vector<StoredChannelInfo> channels(kShaderChannelCount);
        for (int i = 0; i < kShaderChannelCount; ++i)
        {
            const ChannelInfo& c = m_Layout.channels[i];
            channels[i] = StoredChannelInfo{c.stream, c.offset, c.format, c.dimension};
        }
        transfer.Transfer(channels, "m_Channels", TransferMetaFlags(1));
        transfer.Align();
        // Without a block the size is written as 0 even if the layout's m_DataSize is, say, 4800;
        // the reads take that as vertices held elsewhere.
        uint32_t dataSize = m_Data != nullptr ? static_cast<uint32_t>(m_DataSize) : 0;
        transfer.TransferTypelessData(dataSize, "m_DataSize", TransferMetaFlags(1));
        transfer.TransferTypelessBytes(dataSize, m_Data);
        transfer.Align();
    }
}

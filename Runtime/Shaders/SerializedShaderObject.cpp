/*
 * Moves the body of a shader object between a stream and memory, using one template for reading,
 * writing, describing the layout and remapping references. The order of the calls is the stream
 * format, so a field moved in one mode moves in all that share the branch. A read takes the tables
 * of every platform into a local and unpacks at most one platform's blob into m_Blob, from which
 * single program entries are then served.
 */
#include "Runtime/Shaders/SerializedShaderObject.h"
#include <type_traits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/SerializedShaderTransferHelpers.h"
#include "Runtime/Shaders/ShaderBlob.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"

// The type name is a template argument, so shader and texture references are distinct types that
// differ only in the name they report; both pass their ID through the same call.
template <const char* (*TypeName)()>
template <class TransferFunction>
void ShaderStreamReference<TypeName>::Transfer(TransferFunction& transfer)
{
    TransferPPtrInstanceID(instanceID, transfer);
}

namespace
{
// Shader blobs are LZ4 blocks.
const int32_t kShaderBlobCompression = 3;

int32_t BlobRenderer(int32_t requested)
{
    // A request is tested first, so a chosen renderer wins over a device that is present. Zero
    // counts as a request; only negative values reach the device.
    if (requested >= 0)
        return requested;
    return IsGfxDevice() ? GetRealGfxDevice().GetRenderer() : 4;
}
} // namespace

template <class TransferFunction> void SerializedShaderObject::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // The parsed form holds no references.
        transfer.Transfer(m_Dependencies, "m_Dependencies");
        // The IDs are visited in place, so no map proxy has to be filled and copied back.
        for (auto& texture : m_NonModifiableTextures)
            transfer.Transfer(texture.second, "second");
        return;
    }
    else
    {
        transfer.Transfer(m_Name, "m_Name");
        // Only a write reports the loss. Describing the layout can also meet a null form, and gets
        // its empty one silently from the check below.
        if constexpr (std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value)
        {
            if (m_ParsedForm == nullptr)
            {
                ErrorString(FormatString("Trying to clone shader (%s) at runtime.\nAs we unload shader source data "
                                         "after loading it, we cannot create a copy, so error shader will be used "
                                         "instead.",
                                         m_Name.c_str())
                                .c_str());
                m_ParsedForm.reset(new SerializedShader());
            }
        }
        // A read needs an object to fill and a layout walk one to visit. In the layout case
        // Shader::TransferFields drops the empty form again afterwards.
        if (m_ParsedForm == nullptr)
            m_ParsedForm.reset(new SerializedShader());
        transfer.Transfer(*m_ParsedForm, "m_ParsedForm");

        // When reading, the compressed bytes of all platforms live in this local and are freed on
        // return, while m_Tables stays untouched. Otherwise the reference binds to m_Tables
        // without a copy.
        ShaderBlobTables read;
        ShaderBlobTables& tables = IsReadingTransfer<TransferFunction>::value ? read : m_Tables;
        TransferAligned(transfer, tables.platforms, "platforms");
        TransferAligned(transfer, tables.offsets, "offsets");
        TransferAligned(transfer, tables.compressedLengths, "compressedLengths");
        TransferAligned(transfer, tables.decompressedLengths, "decompressedLengths");
        TransferAligned(transfer, tables.compressedBlob, "compressedBlob");
        if (IsReadingTransfer<TransferFunction>::value)
        {
            // Cleared before looking at the platforms, so a second read that finds no matching
            // blob leaves an empty one instead of the old data.
            m_Blob.clear_dealloc();
            if (!read.platforms.empty())
            {
                IDecompressor* decompressor = CreateDecompressor(kShaderBlobCompression, kMemTempAlloc);
                // One index selects from all the tables: for index 1, offsets[1] and
                // compressedLengths[1] locate the block in compressedBlob and
                // decompressedLengths[1] gives its unpacked size.
                const uint32_t index = FindShaderBlobPlatformIndex(read.platforms, BlobRenderer(m_BlobRenderer));
                // Tables of unequal length are corrupt: an index outside any of them means no blob.
                if (decompressor != nullptr && index < read.decompressedLengths.size() &&
                    index < read.compressedLengths.size() && index < read.offsets.size())
                    DecompressShaderBlobEntry(*decompressor, read.compressedBlob, m_Blob,
                                              read.decompressedLengths[index], read.compressedLengths[index],
                                              read.offsets[index]);
                // Must use the label that was given to CreateDecompressor.
                if (decompressor != nullptr)
                    VZ_DELETE(decompressor, kMemTempAlloc);
            }
        }

        TransferAligned(transfer, m_Dependencies, "m_Dependencies");
        // The proxy gives the vector of pairs the stream form of a map. On a read it starts empty
        // and replaces the member only if the field was found, so a stream without it keeps the
        // present list.
        SerializedMapProxy<core::string, TextureReference> textures;
        if (!IsReadingTransfer<TransferFunction>::value)
            textures.items = m_NonModifiableTextures;
        transfer.Transfer(textures, "m_NonModifiableTextures");
        if (IsReadingTransfer<TransferFunction>::value && LastFieldWasRead(transfer))
            m_NonModifiableTextures = std::move(textures.items);
        // A write stores true without changing the member. A read starts from the present value
        // and assigns it only when the field was there.
        bool baked = IsReadingTransfer<TransferFunction>::value ? m_ShaderIsBaked : true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
        if (IsReadingTransfer<TransferFunction>::value && LastFieldWasRead(transfer))
            m_ShaderIsBaked = baked;
        // The bool takes less than four bytes, so the stream is padded here for whatever follows.
        transfer.Align();
    }
}

bool SerializedShaderObject::GetSubProgramBlob(uint32_t index, const uint8_t*& data, uint32_t& length) const
{
    // The leading :: selects the free function; without it the lookup would stop at this member.
    // Once Shader::Parse has cleared m_Blob, the size passed is 0.
    return ::GetSubProgramBlob(m_Blob.data(), m_Blob.size(), index, data, length);
}

#define INSTANTIATE_REFERENCE_TRANSFERS(Reference)                                                                     \
    template void Reference::Transfer<BinaryStreamReadTransfer>(BinaryStreamReadTransfer&);                            \
    template void Reference::Transfer<BinaryStreamWriteTransfer>(BinaryStreamWriteTransfer&);                          \
    template void Reference::Transfer<ConvertingReadTransfer>(ConvertingReadTransfer&);                                \
    template void Reference::Transfer<TypeTreeGenerateTransfer>(TypeTreeGenerateTransfer&);                            \
    template void Reference::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
// The Transfer bodies are visible only in this source file, so each transfer type used elsewhere
// has to be instantiated here, or the program fails to link.
INSTANTIATE_REFERENCE_TRANSFERS(ShaderReference)
INSTANTIATE_REFERENCE_TRANSFERS(TextureReference)
template void SerializedShaderObject::Transfer<BinaryStreamReadTransfer>(BinaryStreamReadTransfer&);
template void SerializedShaderObject::Transfer<BinaryStreamWriteTransfer>(BinaryStreamWriteTransfer&);
template void SerializedShaderObject::Transfer<ConvertingReadTransfer>(ConvertingReadTransfer&);
template void SerializedShaderObject::Transfer<TypeTreeGenerateTransfer>(TypeTreeGenerateTransfer&);
template void SerializedShaderObject::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);

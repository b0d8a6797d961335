/*
 * Defines how the stored compute shader records are walked, with one template body per record
 * shared by reading, writing, converting reads and type tree generation. A variant visits its
 * kernels and constant buffers, and those visit their resources, samplers and params, so
 * transferring a variant covers the whole tree. The order of the calls is the stored order, so
 * moving, adding or dropping one changes the layout of the data.
 */
#include "Runtime/Shaders/ComputeShaderTypes.h"
#include <vector>
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/SerializedShaderTransferHelpers.h"

namespace
{
// "threadGroupSize": three values in memory, a counted list in the stream. A longer list keeps its
// first three and is read past; a shorter one leaves the rest as it was.
struct ThreadGroupSizeProxy
{
    // Borrowed from the record being transferred; it must point at three or more elements, since
    // the copy below reads exactly three.
    uint32_t* values;
    static const char* GetTypeString() { return "staticvector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Seeding the list with the current values gives a writing transfer its data. On a read
        // the whole list is consumed before the copy back, so the next field starts at the right
        // place: a stored {8, 8, 1, 4} yields 8, 8, 1, and {8, 8} over {0, 0, 0} yields 8, 8, 0.
        std::vector<uint32_t> items(values, values + 3);
        transfer.TransferSTLStyleArray(items);
        if (IsReadingTransfer<TransferFunction>::value)
            for (size_t i = 0; i < items.size() && i < 3; ++i)
                values[i] = items[i];
    }
};
} // namespace

template <class TransferFunction> void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    transfer.Transfer(type, "type");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(arraySize, "arraySize");
    transfer.Transfer(rowCount, "rowCount");
    transfer.Transfer(colCount, "colCount");
}

template <class TransferFunction> void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    transfer.Transfer(byteSize, "byteSize");
    TransferAligned(transfer, params, "params");
}

// Serves four lists of a kernel (cbs, textures, inBuffers, outBuffers), so a field added here
// changes the layout of them all. After a read into a fresh record, resolutionData still has its
// all-ones default.
template <class TransferFunction> void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    TransferPropertyName(transfer, generatedName, "generatedName");
    transfer.Transfer(bindPoint, "bindPoint");
    transfer.Transfer(samplerBindPoint, "samplerBindPoint");
    transfer.Transfer(texDimension, "texDimension");
}

template <class TransferFunction> void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sampler, "sampler");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction> void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    TransferPropertyName(transfer, name, "name");
    TransferAligned(transfer, cbs, "cbs");
    TransferAligned(transfer, textures, "textures");
    TransferAligned(transfer, builtinSamplers, "builtinSamplers");
    TransferAligned(transfer, inBuffers, "inBuffers");
    TransferAligned(transfer, outBuffers, "outBuffers");
    TransferAligned(transfer, code, "code");
    // The proxy writes straight through to the kernel's own array, so nothing has to be copied
    // back after the transfer.
    ThreadGroupSizeProxy groupSize{threadGroupSize};
    transfer.Transfer(groupSize, "threadGroupSize");
}

template <class TransferFunction> void ComputeShaderVariant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetRenderer, "targetRenderer");
    transfer.Transfer(targetLevel, "targetLevel");
    TransferAligned(transfer, kernels, "kernels");
    TransferAligned(transfer, constantBuffers, "constantBuffers");
    TransferAligned(transfer, resourcesResolved, "resourcesResolved");
}

// The template bodies are visible only in this source file, so other sources can link only against
// the transfer kinds instantiated here.
#define INSTANTIATE_COMPUTE_SHADER_TRANSFERS(Type)                                                                     \
    template void Type::Transfer<BinaryStreamReadTransfer>(BinaryStreamReadTransfer&);                                 \
    template void Type::Transfer<BinaryStreamWriteTransfer>(BinaryStreamWriteTransfer&);                               \
    template void Type::Transfer<ConvertingReadTransfer>(ConvertingReadTransfer&);                                     \
    template void Type::Transfer<TypeTreeGenerateTransfer>(TypeTreeGenerateTransfer&);
// These lines must stay below the bodies above, because an explicit instantiation needs the
// definition in view; a new record needs its own line.
INSTANTIATE_COMPUTE_SHADER_TRANSFERS(ComputeShaderParam)
INSTANTIATE_COMPUTE_SHADER_TRANSFERS(ComputeShaderCB)
INSTANTIATE_COMPUTE_SHADER_TRANSFERS(ComputeShaderResource)
INSTANTIATE_COMPUTE_SHADER_TRANSFERS(ComputeShaderBuiltinSampler)
INSTANTIATE_COMPUTE_SHADER_TRANSFERS(ComputeShaderKernel)
INSTANTIATE_COMPUTE_SHADER_TRANSFERS(ComputeShaderVariant)

/*
 * Defines how a glyph record is stored, at version 2, and repairs the advance of older records.
 */
#pragma once
#include <type_traits>
#include "Modules/TextRendering/Public/CharacterInfo.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

template <class TransferFunction> void TextRendering::CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    // Stored as "width" before version 2; the rename finds it.
    transfer.Transfer(advance, "advance");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Needs vert to be read already: an older record takes the quad's width as its advance,
        // whatever the renamed field delivered.
        if (!transfer.IsCurrentVersion())
            advance = vert.width;
    }
}

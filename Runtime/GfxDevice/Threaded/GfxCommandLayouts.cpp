#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include <cstdlib>

namespace
{
// 8-aligned blocks are read as records of their size so that the reader skips the same gap as the
// writer; these are the sizes the table uses.
template <size_t N> bool SkipAlignedBlock(GfxCommandReader& reader)
{
    GfxCommandBlock<N, 8> block;
    reader.Block(block);
    return reader.ok();
}

bool SkipAlignedBlockOfSize(GfxCommandReader& reader, long size)
{
    switch (size)
    {
        case 16: return SkipAlignedBlock<16>(reader);
        case 24: return SkipAlignedBlock<24>(reader);
        case 32: return SkipAlignedBlock<32>(reader);
        case 40: return SkipAlignedBlock<40>(reader);
        case 48: return SkipAlignedBlock<48>(reader);
        case 56: return SkipAlignedBlock<56>(reader);
        case 64: return SkipAlignedBlock<64>(reader);
        case 104: return SkipAlignedBlock<104>(reader);
        case 112: return SkipAlignedBlock<112>(reader);
        default: return false;
    }
}
} // namespace

bool SkipFixedGfxCommandFields(GfxCommandReader& reader, const GfxCommandInfo& command)
{
    uint32_t word = 0;
    uint64_t quad = 0;
    bool flag = false;
    for (const char* code = command.layout; *code != '\0';)
    {
        switch (*code)
        {
            case ' ':
                ++code;
                continue;
            case 'w':
            case 'f':
            case 'F':
                reader.Word(word);
                break;
            case 'b':
                reader.FlagByte(flag);
                break;
            case 'q':
                reader.Quad(quad);
                break;
            case 'u':
                reader.Unaligned8(quad);
                break;
            case 'B':
            {
                char* end = nullptr;
                const long size = std::strtol(code + 1, &end, 10);
                code = end;
                if (*code == 'a')
                {
                    if (!SkipAlignedBlockOfSize(reader, size))
                        return false;
                    ++code;
                }
                else if (size <= 0 || reader.SkipBytes(static_cast<int32_t>(size)) == false)
                    return false;
                continue;
            }
            default:
                // '+', "visit" and '*': the size is not in the table.
                return false;
        }
        if (!reader.ok())
            return false;
        ++code;
    }
    return reader.ok();
}

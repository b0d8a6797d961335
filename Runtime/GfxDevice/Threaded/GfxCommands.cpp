/*
 * Builds one constant table with a row per stream command out of GfxCommandList.inc and answers
 * lookups by id. An id less the first id is the row index, so the list has to stay dense and in id
 * order; the assert checks the count alone.
 */
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"

#define GFX_COMMAND_FLAGS_NONE kGfxCommandFlagNone
#define GFX_COMMAND_FLAGS_S kGfxCommandFlagSubmit
#define GFX_COMMAND_FLAGS_SB (kGfxCommandFlagSubmit | kGfxCommandFlagBlock)
#define GFX_COMMAND_FLAGS_S_IF (kGfxCommandFlagSubmit | kGfxCommandFlagConditional)
#define GFX_COMMAND_FLAGS_SB_IF (kGfxCommandFlagSubmit | kGfxCommandFlagBlock | kGfxCommandFlagConditional)
#define GFX_COMMAND_HANDLED true
#define GFX_COMMAND_RESERVED false

static const GfxCommandInfo kGfxCommandTable[] = {
#define GFX_COMMAND(id, name, layout, flags, handling) \
    {id, #name, layout, static_cast<uint8_t>(GFX_COMMAND_FLAGS_##flags), GFX_COMMAND_##handling},
#include "Runtime/GfxDevice/Threaded/GfxCommandList.inc"
#undef GFX_COMMAND
};

// Lookup by index relies on one row per id without gaps.
static_assert(sizeof(kGfxCommandTable) / sizeof(kGfxCommandTable[0]) == kGfxCommandCount,
              "every id of the stream has one row");

const GfxCommandInfo* FindGfxCommand(uint32_t id)
{
    // Ids run from 10001 to 10215: 10001 gives row 0, 10215 row 214, and 10216 null.
    if (id < kGfxCommandFirst || id > kGfxCommandLast)
        return nullptr;
    return &kGfxCommandTable[id - kGfxCommandFirst];
}

const GfxCommandInfo* GetGfxCommandTable()
{
    return kGfxCommandTable;
}

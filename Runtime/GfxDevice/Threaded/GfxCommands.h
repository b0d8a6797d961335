#pragma once
#include <cstdint>

// Ids of the render command stream, from GfxCommandList.inc.
enum GfxCommand : uint32_t
{
#define GFX_COMMAND(id, name, layout, flags, handling) kGfxCmd_##name = id,
#include "Runtime/GfxDevice/Threaded/GfxCommandList.inc"
#undef GFX_COMMAND
};

enum
{
    kGfxCommandFirst = 10001,
    kGfxCommandLast = 10215,
    kGfxCommandCount = kGfxCommandLast - kGfxCommandFirst + 1,
};

enum GfxCommandFlags : uint8_t
{
    kGfxCommandFlagNone = 0,
    // The writer submits after the command.
    kGfxCommandFlagSubmit = 1 << 0,
    // The writer then waits on the worker's call semaphore.
    kGfxCommandFlagBlock = 1 << 1,
    // Submit and block hold only in the case the operation names.
    kGfxCommandFlagConditional = 1 << 2,
};

struct GfxCommandInfo
{
    uint32_t id;
    const char* name;
    // Stream reservations after the id word; the key is at the top of GfxCommandList.inc.
    const char* layout;
    uint8_t flags;
    bool handled;
};

// The row of a command id; null for ids outside the stream's range.
const GfxCommandInfo* FindGfxCommand(uint32_t id);
// All rows in id order (kGfxCommandCount of them).
const GfxCommandInfo* GetGfxCommandTable();

/*
 * Packs what the forward loop sorts and draws into one small record per pass.
 */
#pragma once
#include <cstdint>

class ShaderFormPass;

// One pass of one draw-list entry.
struct ForwardPassItem
{
    enum Flags : uint32_t
    {
        kPassIndexMask = 0xFF,
        kPassTypeShift = 8,
        kFirstPass = 1u << 24,
        kMultiplePasses = 1u << 25,
        kGrabbedPass = 1u << 26,
    };
    ShaderFormPass* pass;
    uint32_t entryIndex;
    // Pass index in bits 0-7, type in bits 8-15: 0x01000203 is index 3, type 2, with kFirstPass
    // set.
    uint32_t flags;

    int32_t GetPassIndex() const { return static_cast<int32_t>(flags & kPassIndexMask); }
    int32_t GetPassType() const { return static_cast<int32_t>((flags >> kPassTypeShift) & 0xFF); }
};

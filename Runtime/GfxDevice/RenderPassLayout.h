#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/DynamicArray.h"

struct RenderSurfaceBase;

// One attachment of a render pass. Load and store actions use the codes of RenderSurfaceBase.h.
struct RenderPassAttachment
{
    RenderSurfaceBase* surface = nullptr;
    int32_t loadAction = 0;
    int32_t storeAction = 0;
    // A colour attachment's clear colour; a depth attachment reads [0] as the depth and the bits
    // of [1] as the int32 stencil.
    float clearValue[4] = {};
    // Mip level in bits 20-27, cube face in bits 28-31, depth slice in bits 0-19, each signed.
    uint32_t target = 0;
};

// The target word of an attachment; the fields are stored as signed values of their widths.
uint32_t PackRenderPassTarget(int32_t mipLevel, int32_t cubemapFace, int32_t depthSlice);
void UnpackRenderPassTarget(uint32_t target, int32_t& mipLevel, int32_t& cubemapFace, int32_t& depthSlice);

// Stencil is carried in the clear value's second float as raw bits.
void SetRenderPassClearStencil(RenderPassAttachment& attachment, int32_t stencil);
int32_t GetRenderPassClearStencil(const RenderPassAttachment& attachment);

struct SubPassLayout
{
    // Attachment indices read as framebuffer-fetch inputs (at most eight).
    dynamic_array<int32_t> inputs;
    // Attachment indices written as colour targets (at most eight).
    dynamic_array<int32_t> colors;
    // Copied into the render-target flags as kRenderTargetsSubPassFlag.
    uint8_t flag = 0;
};

struct RenderPassLayout
{
    std::vector<SubPassLayout> subpasses;
    dynamic_array<RenderPassAttachment> attachments{kMemDynamicArray};
    // Index into attachments; -1 for none.
    int32_t depthAttachment = -1;
};

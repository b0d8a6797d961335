#pragma once
#include <cstdint>

// The engine's stencil state, followed by its GL values.
struct StencilStateGLES
{
    struct Face
    {
        uint8_t comparison; // 0 disabled
        uint8_t passOperation;
        uint8_t failOperation;
        uint8_t depthFailOperation;
    };
    struct Source
    {
        uint8_t enabled;
        uint8_t readMask;
        uint8_t writeMask;
        Face front;
        Face back;
    } source;
    // Front comparison, pass, fail, depth-fail, then the same for the back face.
    uint16_t gl[8];
};

StencilStateGLES MakeStencilStateGLES(const StencilStateGLES::Source& source);

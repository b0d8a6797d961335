/*
 * Holds a blend state in two forms, the engine's compact numbers and the GL values that
 * MakeBlendStateGLES derives from them.
 */
#pragma once
#include <cstdint>

// The engine's blend state, followed by its GL values per render target.
struct BlendStateGLES
{
    struct Target
    {
        uint8_t writeMask;
        uint8_t sourceFactor;
        uint8_t destinationFactor;
        uint8_t sourceAlphaFactor;
        uint8_t destinationAlphaFactor;
        uint8_t colorEquation;
        uint8_t alphaEquation;
    };
    struct Source
    {
        Target targets[8];
        bool alphaToCoverage;
    } source;

    // Bits that can be combined in equationClass; 0 means neither colour nor alpha uses a special
    // equation.
    enum
    {
        kEquationMinMax = 1 << 0,
        kEquationAdvanced = 1 << 1,
    };
    struct TargetGL
    {
        uint16_t sourceFactor, destinationFactor, sourceAlphaFactor, destinationAlphaFactor;
        uint16_t colorEquation, alphaEquation;
        uint16_t equationClass;
    } gl[8];
    // True if at least one of the eight targets blends; the write masks and alphaToCoverage do not
    // influence it.
    bool blendingEnabled;
};

BlendStateGLES MakeBlendStateGLES(const BlendStateGLES::Source& source);

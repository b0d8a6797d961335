/*
 * Translates the engine's blend settings into GL values for eight render targets, so that later
 * code can use them without table look-ups. MakeBlendStateGLES keeps the source beside the result
 * and derives one blending flag for all targets together.
 */
#include "Runtime/GfxDevice/opengles/BlendStateGLES.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"

namespace
{
GLenum Factor(uint8_t value)
{
    // Values outside the table fall back to entry 0 instead of reading past its end.
    return gles::kBlendFactor[value < 11 ? value : 0];
}

GLenum Equation(uint8_t value)
{
    return gles::kBlendEquation[value < 36 ? value : 0];
}

// Classifies the engine's number, not the GL value. Numbers above 35 give 0.
uint16_t EquationClass(uint8_t equation)
{
    if (equation == 3 || equation == 4)
        return BlendStateGLES::kEquationMinMax;
    if (equation >= 21 && equation <= 35)
        return BlendStateGLES::kEquationAdvanced;
    return 0;
}
} // namespace

BlendStateGLES MakeBlendStateGLES(const BlendStateGLES::Source& source)
{
    BlendStateGLES state;
    state.source = source;
    state.blendingEnabled = false;
    for (int i = 0; i < 8; ++i)
    {
        const BlendStateGLES::Target& t = source.targets[i];
        BlendStateGLES::TargetGL& g = state.gl[i];
        g.sourceFactor = uint16_t(Factor(t.sourceFactor));
        g.destinationFactor = uint16_t(Factor(t.destinationFactor));
        g.sourceAlphaFactor = uint16_t(Factor(t.sourceAlphaFactor));
        g.destinationAlphaFactor = uint16_t(Factor(t.destinationAlphaFactor));
        g.colorEquation = uint16_t(Equation(t.colorEquation));
        g.alphaEquation = uint16_t(Equation(t.alphaEquation));
        // Colour and alpha can differ in class, so the bits are combined: 3 for colour and 21 for
        // alpha set both.
        g.equationClass = uint16_t(EquationClass(t.colorEquation) | EquationClass(t.alphaEquation));
        // One times source plus zero times destination is just the source, so such a target needs
        // no blending. A single target that differs enables the shared flag.
        const bool passThrough = g.sourceFactor == GL_ONE && g.destinationFactor == GL_ZERO &&
                                 g.sourceAlphaFactor == GL_ONE && g.destinationAlphaFactor == GL_ZERO &&
                                 g.colorEquation == GL_FUNC_ADD && g.alphaEquation == GL_FUNC_ADD;
        state.blendingEnabled = state.blendingEnabled || !passThrough;
    }
    return state;
}

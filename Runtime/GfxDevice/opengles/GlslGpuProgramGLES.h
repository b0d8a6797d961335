#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"
#include "Runtime/GfxDevice/opengles/UniformRemapGLES.h"
#include "Runtime/GfxDevice/opengles/UniformShadowGLES.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/CoreStringRef.h"

class ApiGLES;
class GpuProgramDeviceGLES;
struct CreateGpuProgramOutput;

// One linked GL program of a GLSL program, for one runtime instancing array size.
struct ProgramVariantGLES
{
    int instancingArraySize = 0;
    GLuint program = 0;
    // The device's parameter stamp at this variant's last draw (0: never drawn).
    uint32_t lastUploadStamp = 0;
    // The device's matrix stamp of the view and projection this variant holds (0: none yet).
    uint32_t matrixStamp = 0;
    // Per global value parameter, -1 where this variant has none.
    std::vector<int> uniformLocations;
    int builtinMatrixLocations[GpuProgramParameters::kBuiltinMatrixCount] = {-1, -1, -1, -1, -1, -1};
};

// Stage texts in the order of their keywords: vertex, fragment, geometry, hull, domain.
enum
{
    kGLSLStageTextCount = 5
};

enum CompileAndLinkResultGLES
{
    kCompileAndLinkOK = 0,
    kCompileAndLinkCompileFailed = 1,
    kCompileAndLinkLinkFailed = 2,
    kCompileAndLinkUnsupportedStage = 3,
};

// Compiles the present stages (patched for the driver), binds the vertex attributes and links. The
// shader objects are gone afterwards; program is 0 unless the result is kCompileAndLinkOK.
int CompileAndLinkProgram(ApiGLES& api, const core::string texts[kGLSLStageTextCount], GLuint& program,
                          int32_t& channelMask, bool precisionRetry);
// Links again with high fragment precision forced when the first link failed on a driver without it.
bool CompileAndLinkWithRetry(ApiGLES& api, const core::string texts[kGLSLStageTextCount], GLuint& program,
                             int32_t& channelMask);

// The OpenGL ES back end's GPU program: one GLSL text holding every stage between "#ifdef VERTEX" ...
// "#endif" style sections, linked into one GL program per runtime instancing array size. Uniform values
// are kept in a shadow and uploaded before a draw only when they changed since the variant last drew.
class GlslGpuProgramGLES : public GpuProgram
{
public:
    // The implementation kind by which the device recognises these programs.
    enum
    {
        kImplementationKind = 6
    };
    static constexpr uint32_t kRebindBit = 0x80000000u;

    GlslGpuProgramGLES(GpuProgramDeviceGLES& device, core::string_ref source, CreateGpuProgramOutput& info);
    ~GlslGpuProgramGLES() override;

    // Before a draw: selects (or links) the variant for the instancing array size, binds it when needed
    // and uploads the values that changed since it last drew.
    void ApplyForDraw(uint32_t stamp, const GpuProgramParameters& params, int instancingArraySize);
    // True when the current variant changed.
    bool SelectInstancingVariant(int instancingArraySize);
    // A parameter block of this program: globals into the shadow, constant buffers into the device's
    // copies, then textures and compute buffers to the device.
    void ApplyParameters(uint32_t stamp, const GpuProgramParameters& params, const uint8_t* block, bool bindBuffers);
    void SetName(const char* name);
    // The device made this program current among others: bind it again before the next draw.
    void RequestRebind() { m_Current |= kRebindBit; }
    // The device it was made on is going. Its GL programs stay in the context, which outlives devices:
    // the program works through the next registered device it is used on.
    void ForgetDevice() { m_Device = nullptr; }

    size_t GetVariantCount() const { return m_Variants.size(); }
    const ProgramVariantGLES& GetVariant(size_t index) const { return m_Variants[index]; }
    // Null for a program without variants.
    const ProgramVariantGLES* GetCurrentVariant() const;
    ProgramVariantGLES* GetCurrentVariant();
    bool HasStage(ShaderType stage) const
    {
        return stage >= kShaderVertex && stage <= kShaderDomain && m_StagePresent[stage - 1];
    }
    bool UsesTessellation() const { return HasStage(kShaderHull) || HasStage(kShaderDomain); }
    int GetGeometryInputTopology() const { return m_GeometryInputTopology; }
    int GetPatchVertices() const { return m_PatchVertices; }
    uint32_t GetClipDistanceMask() const { return m_ClipDistanceMask; }
    bool KeepsStageTemplates() const { return !m_StageTemplates[kShaderVertex].empty(); }
    const UniformShadowGLES& GetUniformShadow() const { return m_UniformShadow; }
    const UniformRemapGLES& GetUniformRemap() const { return m_UniformRemap; }

private:
    bool Create(core::string_ref source, int32_t& channelMask);
    void BuildStageTexts(int instancingArraySize, core::string texts[kGLSLStageTextCount]) const;
    void FillVariantLocations(ProgramVariantGLES& variant);
    void BindCurrentVariant();
    void DeleteVariants();
    // The device to work through, null when none is registered; a program whose device went takes the
    // registered one, with every value to be uploaded again and the variant to be bound again.
    GpuProgramDeviceGLES* Device();

    GpuProgramDeviceGLES* m_Device;
    std::vector<ProgramVariantGLES> m_Variants;
    // Bits 0-30: index of the current variant; kRebindBit: bind before the next draw.
    uint32_t m_Current = 0;
    // By stage type: the texts with the instancing token still in place, kept only when some stage uses it.
    core::string m_StageTemplates[kShaderTypeCount];
    std::vector<size_t> m_TokenPositions[kShaderTypeCount];
    core::string m_Name;
    UniformRemapGLES m_UniformRemap;
    // Vertex, fragment, geometry, hull, domain.
    bool m_StagePresent[kGLSLStageTextCount] = {false, false, false, false, false};
    int m_GeometryInputTopology = 0;
    int m_PatchVertices = 0;
    UniformShadowGLES m_UniformShadow;
    uint32_t m_ClipDistanceMask = 0;
    GLuint m_FirstProgram = 0;
};

GlslGpuProgramGLES* CreateGpuProgramGLES(GpuProgramDeviceGLES& device, core::string_ref source,
                                         CreateGpuProgramOutput& info);
// Lets the generic program factory make GLSL programs for the registered device (SetGpuProgramDeviceGLES).
void RegisterGpuProgramFactoryGLES();

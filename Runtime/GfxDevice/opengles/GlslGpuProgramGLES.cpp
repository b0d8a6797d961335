/*
 * Turns one GLSL text holding several stages into linked GL programs and feeds them parameter
 * values before each draw. Construction splits the text by stage, links a first variant and
 * reflects its uniforms; later variants differ in the instancing array size written into the kept
 * stage texts and find their uniforms through the first program's names. ApplyParameters decodes a
 * parameter block into the uniform shadow and the device's buffers, and ApplyForDraw then picks
 * the variant, binds it if needed and uploads from the shadow. All variants share that shadow,
 * while each has its own upload stamp. Variants stay sorted by array size, and the current index
 * shares a word with the rebind flag.
 */
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "Runtime/GfxDevice/GLSLProgramText.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLSLCompileGLES.h"
#include "Runtime/GfxDevice/opengles/GLSLPatchingGLES.h"
#include "Runtime/GfxDevice/opengles/GLSLUniformReflectionGLES.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/opengles/UniformBufferCacheGLES.h"
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Parallel to kStageTypes: entry k of both arrays describes text k. Templates and token positions
// are indexed by ShaderType instead, so crossing from one order to the other goes through
// kStageTypes[k].
const char* const kStageKeywords[kGLSLStageTextCount] = {"VERTEX", "FRAGMENT", "GEOMETRY", "HULL", "DOMAIN"};
const ShaderType kStageTypes[kGLSLStageTextCount] = {kShaderVertex, kShaderFragment, kShaderGeometry, kShaderHull,
                                                     kShaderDomain};
const char kInstancingToken[] = "VURUZ_RUNTIME_INSTANCING_ARRAY_SIZE";
// Leaves out the terminating zero, so the length can be used for searching and for overwriting in
// place.
const size_t kInstancingTokenLength = sizeof(kInstancingToken) - 1;
const char kClipDistancePrefix[] = "HLSLcc_ClipDistances_";
const int kNameBufferSize = 1024;
// Evaluates to 0x7FFFFFFF, the index part of m_Current.
const uint32_t kIndexMask = ~GlslGpuProgramGLES::kRebindBit;

size_t Find(const core::string& text, const char* needle, size_t length, size_t from)
{
    return text.find(needle, from, length);
}

bool Contains(const core::string& text, const char* needle)
{
    return Find(text, needle, std::strlen(needle), 0) != core::string::npos;
}

void Trim(core::string& text)
{
    const char* const kBlanks = " \n\t";
    size_t first = 0;
    // strchr also matches the terminating zero of its list, so zero bytes at either end are
    // trimmed along with the blanks. Carriage returns are not.
    while (first < text.size() && std::strchr(kBlanks, text[first]) != nullptr)
        ++first;
    size_t last = text.size();
    while (last > first && std::strchr(kBlanks, text[last - 1]) != nullptr)
        --last;
    text = core::string(text.data() + first, last - first, text.get_memory_label());
}

// The token's replacement: the number, blank-padded to the token's length so that no other character moves.
core::string PaddedNumber(int value)
{
    core::string number = Format("%d", value);
    // The token has 35 characters, so 64 becomes "64" followed by 33 blanks.
    if (number.size() < kInstancingTokenLength)
        number.append(kInstancingTokenLength - number.size(), ' ');
    return number;
}

void OverwriteTokens(core::string& text, const std::vector<size_t>& positions, const core::string& padded)
{
    // Works in place and keeps the text's length, so positions recorded once stay valid for every
    // array size.
    for (size_t position : positions)
        if (position + kInstancingTokenLength <= text.size())
            std::memcpy(text.data() + position, padded.data(), kInstancingTokenLength);
}

// Engine topology codes of the geometry stage's input primitive; -1 for kinds the engine cannot feed.
int GeometryInputTopology(GLint type)
{
    switch (type)
    {
        case GL_POINTS: return kPrimitivePoints;
        case GL_LINES: return kPrimitiveLines;
        case GL_LINE_STRIP: return kPrimitiveLineStrip;
        case GL_TRIANGLES: return kPrimitiveTriangles;
        case GL_TRIANGLE_STRIP: return kPrimitiveTriangleStrip;
        default: return -1;
    }
}

core::string ActiveUniformName(ApiGLES& api, GLuint program, int index)
{
    // Starts zeroed, so a query that GL rejects gives an empty name, for which the later location
    // lookup finds nothing and returns -1. For an array GL reports the name with "[0]" appended, a
    // form glGetUniformLocation accepts.
    char name[kNameBufferSize] = {0};
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    api.gl.glGetActiveUniform(program, GLuint(index), kNameBufferSize, &length, &size, &type, name);
    return core::string(name, kMemTempAlloc);
}

GpuProgram* CreateFromBlob(int32_t, const dynamic_array<uint8_t>& blob, CreateGpuProgramOutput& output)
{
    // Looked up at each creation, so registering the factory does not tie it to one device.
    GpuProgramDeviceGLES* device = GetGpuProgramDeviceGLES();
    if (device == nullptr)
        return nullptr;
    const char* text = reinterpret_cast<const char*>(blob.data());
    // The text ends at the first zero byte or at the end of the blob, whichever comes first, so
    // the blob need not be terminated. An empty blob gives an empty source, and with it a program
    // without variants.
    const size_t length = blob.empty() ? 0 : strnlen(text, blob.size());
    return CreateGpuProgramGLES(*device, core::string_ref(text != nullptr ? text : "", length), output);
}
} // namespace

int CompileAndLinkProgram(ApiGLES& api, const core::string texts[kGLSLStageTextCount], GLuint& program,
                          int32_t& channelMask, bool precisionRetry)
{
    program = 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& g = caps.gles;
    const core::string& vertex = texts[0];
    const core::string& fragment = texts[1];
    // Both stage checks come before the first shader object is made, so these returns have nothing
    // to release.
    if (!texts[2].empty() && (caps.shaderCaps & kShaderCapGeometry) == 0)
        return kCompileAndLinkUnsupportedStage;
    if ((!texts[3].empty() || !texts[4].empty()) && (caps.shaderCaps & kShaderCapTessellation) == 0)
        return kCompileAndLinkUnsupportedStage;

    // In text order: vertex, fragment, geometry, hull, domain.
    GLuint shaders[kGLSLStageTextCount] = {0, 0, 0, 0, 0};
    if (!vertex.empty())
    {
        if ((Contains(vertex, "texture2D") || Contains(vertex, "tex2D")) && !g.hasVertexTextures)
            ErrorString("GLES20: vprog textures are used, but not supported.\n");
        else
            shaders[0] = CompileGLShader(api, kGLSLStageVertex, PatchVertexText(vertex).c_str());
    }
    if (!fragment.empty())
        shaders[1] = CompileFragmentShader(api, fragment, false, precisionRetry);
    if (!texts[2].empty())
        shaders[2] = CompileGLShader(api, kGLSLStageGeometry, texts[2].c_str());
    if (!texts[3].empty())
        shaders[3] = CompileGLShader(api, kGLSLStageHull, texts[3].c_str());
    if (!texts[4].empty())
        shaders[4] = CompileGLShader(api, kGLSLStageDomain, texts[4].c_str());

    // Every stage is checked, so that each failure is reported.
    bool compiled = true;
    for (int k = 0; k < kGLSLStageTextCount; ++k)
    {
        // A zero entry has no shader object to check and does not count as a failure.
        if (shaders[k] == 0 || CheckGLShader(api, shaders[k]))
            continue;
        // Only the fragment stage gets a second attempt: on drivers with this flag it is compiled
        // again with the third argument set, and the stage fails only if that attempt fails too.
        if (k == 1 && g.buggyTextureCubeLod)
        {
            shaders[1] = CompileFragmentShader(api, fragment, true, precisionRetry);
            if (CheckGLShader(api, shaders[1]))
                continue;
        }
        compiled = false;
    }

    // Holds for the path where some stage did not compile; program is then still 0 from the top of
    // the function.
    int result = kCompileAndLinkCompileFailed;
    if (compiled)
    {
        // The argument order here is vertex, hull, domain, geometry, fragment, which differs from
        // the text order of the array.
        program = CreateGLProgram(api, shaders[0], shaders[3], shaders[4], shaders[2], shaders[1]);
        // GL applies attribute locations at link time, so this has to stand between creating the
        // program and linking it.
        BindVertexAttributeLocations(api, vertex, program, channelMask);
        LinkGLProgram(api, program);
        // With buggyTessellationProgramBinary set, 0 is passed in place of the hull shader, which
        // is therefore not named for detaching.
        if (!g.keepShadersAttached)
            DetachGLShaders(api, program, shaders[0], g.buggyTessellationProgramBinary ? 0 : shaders[3], shaders[4],
                            shaders[2], shaders[1]);
        if (CheckGLProgram(api, program))
            result = kCompileAndLinkOK;
        else
        {
            program = 0;
            result = kCompileAndLinkLinkFailed;
        }
    }
    // Runs after success and failure alike. GL only flags a shader that is still attached and
    // frees it once it is detached, so a program that keeps its shaders is not harmed.
    for (GLuint& shader : shaders)
        DeleteGLShader(api, shader);
    return result;
}

bool CompileAndLinkWithRetry(ApiGLES& api, const core::string texts[kGLSLStageTextCount], GLuint& program,
                             int32_t& channelMask)
{
    int result = CompileAndLinkProgram(api, texts, program, channelMask, false);
    // Only a link failure is tried again; compile failures and unsupported stages are final. The
    // second run starts over from the same unpatched texts.
    if (result == kCompileAndLinkLinkFailed && !GetGraphicsCaps().gles.hasFragmentHighPrecision)
        result = CompileAndLinkProgram(api, texts, program, channelMask, true);
    return result == kCompileAndLinkOK;
}

GlslGpuProgramGLES::GlslGpuProgramGLES(GpuProgramDeviceGLES& device, core::string_ref source,
                                       CreateGpuProgramOutput& info)
    : m_Device(&device), m_Name(kMemShader)
{
    // Comes before every early return, so the destructor's detach has a matching attach even for a
    // program that failed to build.
    device.AttachProgram(this);
    m_BackendValue = kImplementationKind;
    // An empty source leaves no variants and does not touch the unsupported flag. The methods used
    // for drawing test for an empty variant list and do nothing.
    if (source.empty())
        return;
    // Set in advance, so every exit before the texture count check at the end leaves the program
    // marked as unsupported.
    SetUnsupported(true);

    int32_t channelMask = -1;
    if (!Create(source, channelMask))
    {
        // Create may fail after linking, for example on the geometry input type, so a GL program
        // can already exist here.
        DeleteVariants();
        PrintfConsole("Note: Creation of internal variant of shader '%s' failed.\n",
                      info.shaderName != nullptr ? info.shaderName->c_str() : "<unknown>");
        return;
    }
    SetVertexChannelMask(channelMask);
    info.vertexChannelMask = channelMask;

    // The reference stays valid because nothing is added to m_Variants in the rest of the
    // constructor.
    ProgramVariantGLES& first = m_Variants[0];
    // Kept apart from the list because an insertion in front could move the first variant away
    // from index 0, while FillVariantLocations needs its names for good.
    m_FirstProgram = first.program;
    DeviceSetProgram(device, first.program, UsesTessellation(), m_PatchVertices, 0);
    GpuProgramParameters& params = *info.CreateParams();
    // Later variants find their uniforms by the first one's names, so a program that can make them keeps
    // the remap even when the loader did not ask for it.
    const bool keepRemap = (info.flags & CreateGpuProgramOutput::kKeepUniformRemap) != 0 || KeepsStageTemplates();
    ReflectProgramUniforms(device.GetApi(), first.program, params, info.names, keepRemap ? &m_UniformRemap : nullptr);
    m_UniformShadow.Init(params.GetValueParams(), first.uniformLocations);
    for (int slot = 0; slot < GpuProgramParameters::kBuiltinMatrixCount; ++slot)
        first.builtinMatrixLocations[slot] = params.GetBuiltinMatrixSlot(slot).index;

    // The device makes a zero-filled buffer the first time it sees a key.
    if (UniformBufferCacheGLES* buffers = device.GetUniformBuffers())
        for (const GpuProgramParameters::ConstantBufferParam& buffer : params.GetConstantBuffers())
            buffers->GetOrCreate(UniformBufferCacheGLES::MakeKey(uint32_t(buffer.name), uint32_t(buffer.size)),
                                 nullptr, 0);

    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    // Using exactly the limit is accepted: with 16 units, 16 textures pass and 17 do not. The
    // clamp to 0 keeps a negative limit from turning into a huge size_t that any count would
    // satisfy. The variants are kept even when the limit is exceeded.
    if (params.GetTextureParams().size() > size_t(std::max(g.maxTexUnits, 0)))
        PrintfConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                      info.shaderName != nullptr ? info.shaderName->c_str() : "<unknown>");
    else
        SetUnsupported(false);
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // Has to come before the detach: it goes through Device(), which may attach this program to
    // the registered device, and m_Device is then read afresh below.
    DeleteVariants();
    if (m_Device != nullptr)
        m_Device->DetachProgram(this);
}

void GlslGpuProgramGLES::DeleteVariants()
{
    // Without any device the context's state is unknown: the names are left to it.
    GpuProgramDeviceGLES* device = Device();
    for (ProgramVariantGLES& variant : m_Variants)
        if (variant.program != 0 && device != nullptr)
            DeleteGLProgram(device->GetApi(), variant.program);
    m_Variants.clear();
}

GpuProgramDeviceGLES* GlslGpuProgramGLES::Device()
{
    if (m_Device != nullptr)
        return m_Device;
    m_Device = GetGpuProgramDeviceGLES();
    if (m_Device == nullptr)
        return nullptr;
    m_Device->AttachProgram(this);
    // The new device's parameter stamps start again; the values the program holds are not known to it.
    for (ProgramVariantGLES& variant : m_Variants)
        variant.lastUploadStamp = 0;
    // The new device has not been told about this program, so the next draw must bind it even if
    // the variant does not change.
    m_Current |= kRebindBit;
    return m_Device;
}

bool GlslGpuProgramGLES::Create(core::string_ref source, int32_t& channelMask)
{
    // Reads m_Device directly, which is sound because the constructor, the only caller, has just
    // set it.
    ApiGLES& api = m_Device->GetApi();
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;

    core::string texts[kGLSLStageTextCount];
    core::string prologue(source, kMemTempAlloc);
    for (int k = 0; k < kGLSLStageTextCount; ++k)
    {
        core::string rest(kMemTempAlloc);
        // Each pass cuts one stage's section out and hands the remainder to the next. What is left
        // after all five is the text common to the stages.
        texts[k] = ExtractIfdefSection(kStageKeywords[k], prologue, &rest);
        prologue.swap(rest);
    }
    for (core::string& text : texts)
    {
        // A section shorter than three characters gets no common text, so one holding just a line
        // break is trimmed to empty and counts as an absent stage. Positions are searched for only
        // after this loop, because both the insertion and the trimming move characters.
        if (text.size() >= 3)
            text.insert(0, prologue);
        Trim(text);
    }

    // The first two mentions of the token are its own definition; the later ones are the uses that get the
    // instancing array size of each variant.
    bool usesToken = false;
    for (int k = 0; k < kGLSLStageTextCount; ++k)
    {
        int hits = 0;
        for (size_t at = Find(texts[k], kInstancingToken, kInstancingTokenLength, 0); at != core::string::npos;
             at = Find(texts[k], kInstancingToken, kInstancingTokenLength, at + 1))
        {
            usesToken = true;
            // With four mentions in a stage, the third and fourth are recorded. Counting starts
            // anew for each stage, since every stage text carries its own copy of the common part.
            if (++hits > 2)
                m_TokenPositions[kStageTypes[k]].push_back(at);
        }
    }
    if (usesToken)
    {
        const core::string padded = PaddedNumber(g.runtimeInstancingArraySize);
        for (int k = 0; k < kGLSLStageTextCount; ++k)
        {
            // Copied before the overwrite, so the token is still in place for later variants. Once
            // any stage uses the token, the texts of all stages are kept, because a new variant
            // has to link every one of them.
            m_StageTemplates[kStageTypes[k]] = core::string(texts[k], kMemShader);
            OverwriteTokens(texts[k], m_TokenPositions[kStageTypes[k]], padded);
        }
    }

    m_ClipDistanceMask = 0;
    if (g.hasClipDistances)
    {
        const size_t prefixLength = sizeof(kClipDistancePrefix) - 1;
        for (size_t at = Find(texts[0], kClipDistancePrefix, prefixLength, 0); at != core::string::npos;
             at = Find(texts[0], kClipDistancePrefix, prefixLength, at + 1))
        {
            const long index = std::strtol(texts[0].c_str() + at + prefixLength, nullptr, 10);
            // Names ending in 0 and 2 give the mask 5. Repeated mentions set the same bit again,
            // and indices that do not fit the 32 bits are dropped.
            if (index >= 0 && index < 32)
                m_ClipDistanceMask |= 1u << index;
        }
    }

    // Added before linking so that the GL program is owned by the list from the start and the
    // constructor can release it through DeleteVariants on failure. Its array size stays 0, while
    // its text carries the size from the capabilities.
    m_Variants.push_back(ProgramVariantGLES());
    if (!CompileAndLinkWithRetry(api, texts, m_Variants[0].program, channelMask))
        return false;
    const GLuint program = m_Variants[0].program;

    for (int k = 0; k < kGLSLStageTextCount; ++k)
        m_StagePresent[k] = !texts[k].empty();
    // GL reports an error when asked for the patch vertices of a program without that stage, so
    // the query depends on the stage's presence. The geometry query below follows the same rule.
    if (HasStage(kShaderHull))
    {
        GLint vertices = 0;
        api.gl.glGetProgramiv(program, GL_TESS_CONTROL_OUTPUT_VERTICES, &vertices);
        m_PatchVertices = vertices;
    }
    if (HasStage(kShaderGeometry))
    {
        GLint type = 0;
        api.gl.glGetProgramiv(program, GL_GEOMETRY_INPUT_TYPE, &type);
        m_GeometryInputTopology = GeometryInputTopology(type);
        // The adjacency kinds of lines and triangles end up here. The program has linked by now
        // and is deleted by the constructor.
        if (m_GeometryInputTopology < 0)
        {
            ErrorString("GLSL shader program has a geometry shader with unsupported primitive input type");
            return false;
        }
    }
    return true;
}

const ProgramVariantGLES* GlslGpuProgramGLES::GetCurrentVariant() const
{
    // The rebind flag shares this word and must be masked off first. For an empty list no index is
    // in range, which gives the null result.
    const size_t index = m_Current & kIndexMask;
    return index < m_Variants.size() ? &m_Variants[index] : nullptr;
}

ProgramVariantGLES* GlslGpuProgramGLES::GetCurrentVariant()
{
    return const_cast<ProgramVariantGLES*>(static_cast<const GlslGpuProgramGLES*>(this)->GetCurrentVariant());
}

void GlslGpuProgramGLES::BuildStageTexts(int instancingArraySize, core::string texts[kGLSLStageTextCount]) const
{
    // Expects kept templates: without them every text would come out empty.
    // SelectInstancingVariant checks this before calling.
    const core::string padded = PaddedNumber(instancingArraySize);
    for (int k = 0; k < kGLSLStageTextCount; ++k)
    {
        texts[k] = m_StageTemplates[kStageTypes[k]];
        OverwriteTokens(texts[k], m_TokenPositions[kStageTypes[k]], padded);
    }
}

void GlslGpuProgramGLES::BindCurrentVariant()
{
    GpuProgramDeviceGLES* device = Device();
    if (device == nullptr)
        return;
    // Indexes without a check, so callers make sure that a variant exists. The flag in m_Current
    // is left alone; ApplyForDraw clears it after binding.
    DeviceSetProgram(*device, m_Variants[m_Current & kIndexMask].program, UsesTessellation(), m_PatchVertices,
                     m_ClipDistanceMask);
}

bool GlslGpuProgramGLES::SelectInstancingVariant(int instancingArraySize)
{
    const ProgramVariantGLES* current = GetCurrentVariant();
    if (current == nullptr || current->instancingArraySize == instancingArraySize)
        return false;
    // Relies on the ascending order of the sizes. With variants for 0, 8 and 32, a request for 16
    // gives position 2; the new variant goes there and the one for 32 moves to index 3.
    const auto at = std::lower_bound(
        m_Variants.begin(), m_Variants.end(), instancingArraySize,
        [](const ProgramVariantGLES& variant, int size) { return variant.instancingArraySize < size; });
    const size_t position = size_t(at - m_Variants.begin());
    if (at != m_Variants.end() && at->instancingArraySize == instancingArraySize)
    {
        // A rebind that is still pending is carried over to the new index instead of being lost.
        m_Current = uint32_t(position) | (m_Current & kRebindBit);
        return true;
    }
    GpuProgramDeviceGLES* device = Device();
    // Without templates the size cannot alter the text, so the program goes on with the variant it
    // has.
    if (!KeepsStageTemplates() || device == nullptr)
        return false;

    core::string texts[kGLSLStageTextCount];
    BuildStageTexts(instancingArraySize, texts);
    ProgramVariantGLES variant;
    variant.instancingArraySize = instancingArraySize;
    int32_t channelMask = -1;
    // On failure neither the list nor m_Current has changed, and drawing continues with the
    // previous variant.
    if (!CompileAndLinkWithRetry(device->GetApi(), texts, variant.program, channelMask))
        return false;

    // Can reallocate the list, so the pointers and iterators taken above must not be used after
    // this. The new variant is addressed by its position instead.
    m_Variants.insert(m_Variants.begin() + long(position), std::move(variant));
    m_Current = uint32_t(position) | (m_Current & kRebindBit);
    // Must precede FillVariantLocations, which sets sampler units with glUniform1i, and that call
    // writes to the program currently in use.
    BindCurrentVariant();
    FillVariantLocations(m_Variants[position]);
    if (!m_Name.empty())
        device->GetApi().DebugLabel(2, m_Variants[position].program, m_Name.c_str());
    return true;
}

void GlslGpuProgramGLES::FillVariantLocations(ProgramVariantGLES& variant)
{
    ApiGLES& api = m_Device->GetApi();
    const GLESEntryPoints& gl = api.gl;
    if (GetGraphicsCaps().gles.hasUniformBuffers)
    {
        GLint blocks = 0;
        gl.glGetProgramiv(variant.program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        // Each block gets its own index as binding point, so block 2 reads from binding 2.
        for (GLint i = 0; i < blocks; ++i)
            gl.glUniformBlockBinding(variant.program, GLuint(i), GLuint(i));
    }
    // The first variant's names lead to the same uniforms in this one.
    auto locationOf = [&](int index) {
        return gl.glGetUniformLocation(variant.program, ActiveUniformName(api, m_FirstProgram, index).c_str());
    };
    const std::vector<int>& values = m_UniformRemap.valueUniformIndices;
    // Starts with -1 for every shadow entry, so an entry without a remapped index has no location.
    // GL also returns -1 for a uniform this variant's linker removed.
    variant.uniformLocations.assign(m_UniformShadow.GetEntryCount(), -1);
    for (size_t i = 0; i < values.size() && i < variant.uniformLocations.size(); ++i)
        variant.uniformLocations[i] = locationOf(values[i]);
    for (int slot = 0; slot < GpuProgramParameters::kBuiltinMatrixCount; ++slot)
    {
        const int index = m_UniformRemap.builtinMatrixUniformIndices[slot];
        variant.builtinMatrixLocations[slot] = index == -1 ? -1 : locationOf(index);
    }
    const std::vector<int>& samplers = m_UniformRemap.samplerUniformIndices;
    // A sampler's place in the remap list is its texture unit: the third one reads from unit 2. GL
    // ignores the call when the location is -1.
    for (size_t unit = 0; unit < samplers.size(); ++unit)
        gl.glUniform1i(locationOf(samplers[unit]), GLint(unit));
}

void GlslGpuProgramGLES::ApplyForDraw(uint32_t stamp, const GpuProgramParameters& params, int instancingArraySize)
{
    GpuProgramDeviceGLES* device = Device();
    if (m_Variants.empty() || device == nullptr)
        return;
    // The selection must stand first: with the operands swapped, a pending rebind would skip it
    // and the draw would use the wrong array size.
    if (SelectInstancingVariant(instancingArraySize) || (m_Current & kRebindBit) != 0)
    {
        BindCurrentVariant();
        m_Current &= kIndexMask;
    }
    // Taken only after the selection, which may have inserted a variant and moved the others.
    ProgramVariantGLES& variant = m_Variants[m_Current & kIndexMask];
    m_UniformShadow.Upload(device->GetApi(), variant.lastUploadStamp, params.GetValueParams(),
                           variant.uniformLocations);
    // Stored after the upload, which needs the stamp of the previous draw. As the stamp belongs to
    // the variant, one that was not drawn for a while still catches up on values changed in the
    // meantime.
    variant.lastUploadStamp = stamp;
}

void GlslGpuProgramGLES::SetName(const char* name)
{
    if (name == nullptr)
        return;
    // Remembered only when further variants can be linked, since SelectInstancingVariant labels
    // those as they are made. The existing ones are labelled below.
    if (KeepsStageTemplates())
        m_Name = name;
    GpuProgramDeviceGLES* device = Device();
    for (const ProgramVariantGLES& variant : m_Variants)
        if (device != nullptr)
            device->GetApi().DebugLabel(2, variant.program, name);
}

namespace
{
uint32_t ReadWord(const uint8_t*& cursor)
{
    uint32_t word;
    // Copied bytewise because the cursor need not be aligned for a 32-bit read.
    std::memcpy(&word, cursor, 4);
    cursor += 4;
    return word;
}

// Walks one value run of a parameter block; false when it names a parameter the list does not have (a
// block made for another program), after which the rest of the block cannot be read.
template <typename Write>
bool ReadValueRun(const uint8_t*& cursor, const dynamic_array<GpuProgramParameters::ValueParam>& values, Write write)
{
    for (;;)
    {
        const uint32_t header = ReadWord(cursor);
        // The low half of the header is the parameter index and the high half the element count:
        // 0x00030002 means three elements for parameter 2. An index of 0xFFFF ends the run,
        // whatever the count.
        const uint32_t index = header & 0xFFFFu;
        if (index == 0xFFFFu)
            return true;
        if (index >= values.size())
            return false;
        const uint32_t count = header >> 16;
        write(index, values[index], cursor, count);
        // The size follows from the parameter's description, so the run can only be walked with
        // the list it was written for. The step is taken even if the callback ignored the data.
        cursor += size_t(count) * BlockBytesPerElement(values[index]);
    }
}
} // namespace

void GlslGpuProgramGLES::ApplyParameters(uint32_t stamp, const GpuProgramParameters& params, const uint8_t* block,
                                         bool bindBuffers)
{
    // The block is read strictly in sequence: the run of global values, one run per constant
    // buffer, the textures, then the compute buffers. It stores no length, so params must be the
    // description the block was built from.
    GpuProgramDeviceGLES* device = Device();
    if (m_Variants.empty() || block == nullptr || device == nullptr)
        return;
    const uint8_t* cursor = block;
    // Values written before an unknown index stay in the shadow, and the sections after it are not
    // applied.
    if (!ReadValueRun(cursor, params.GetValueParams(),
                      [&](uint32_t index, const GpuProgramParameters::ValueParam& param, const uint8_t* data,
                          uint32_t count) { m_UniformShadow.Write(index, param, data, count, stamp); }))
        return;

    UniformBufferCacheGLES* buffers = device->GetUniformBuffers();
    for (const GpuProgramParameters::ConstantBufferParam& buffer : params.GetConstantBuffers())
    {
        const uint64_t key = UniformBufferCacheGLES::MakeKey(uint32_t(buffer.name), uint32_t(buffer.size));
        uint32_t found = buffers != nullptr ? buffers->Find(key) : 0xFFFFFFFFu;
        // A device after the one the program was made on has not seen its buffers yet.
        if (found == 0xFFFFFFFFu && buffers != nullptr)
            found = buffers->GetOrCreate(key, nullptr, 0);
        const bool known = found != 0xFFFFFFFFu;
        // A negative bind index means the buffer has no slot here. When bindBuffers is false the
        // values are still written below and the slots stay as they are.
        if (known && bindBuffers && buffer.bindIndex >= 0)
            buffers->SetBindSlot(int(found), buffer.bindIndex);
        // The run is walked even when the buffer is not known, because the cursor must reach the
        // start of the next section.
        if (!ReadValueRun(cursor, buffer.values,
                          [&](uint32_t, const GpuProgramParameters::ValueParam& param, const uint8_t* data,
                              uint32_t count) {
                              if (known)
                                  WriteConstantBufferValue(*buffers, int(found), param, data, count);
                          }))
            return;
    }

    const uint32_t textureCount = ReadWord(cursor);
    // A count of zero makes no call, which leaves the device's textures as they were. The bindings
    // are read in place, without a copy.
    if (textureCount != 0)
        device->SetTextures(int32_t(textureCount), reinterpret_cast<const GfxTextureBinding*>(cursor));
    cursor += size_t(textureCount) * sizeof(GfxTextureBinding);

    const dynamic_array<GpuProgramParameters::BufferParam>& bufferParams = params.GetBufferParams();
    for (;;)
    {
        const uint32_t index = ReadWord(cursor);
        // The end mark is a single word with no handle after it, so it has to be tested before the
        // next read.
        if (index == 0xFFFFFFFFu)
            break;
        const uint32_t handle = ReadWord(cursor);
        // An entry with a zero handle or an index outside the list is skipped. Both of its words
        // have been read by then, so the walk stays in step.
        if (handle != 0 && index < bufferParams.size())
        {
            const GpuProgramParameters::BufferParam& param = bufferParams[index];
            device->BindComputeBuffer(handle, param.index, param.extra1, param.extra2, false, false);
        }
    }
    // The sampler section follows; this back end sets no inline samplers.
}

GlslGpuProgramGLES* CreateGpuProgramGLES(GpuProgramDeviceGLES& device, core::string_ref source,
                                         CreateGpuProgramOutput& info)
{
    // The caller owns the result. It is an object even when building failed; failure shows in the
    // unsupported flag and the empty variant list.
    return new GlslGpuProgramGLES(device, source, info);
}

void RegisterGpuProgramFactoryGLES()
{
    // Must have run before the generic factory is asked for a GLSL program. With no device
    // registered at that moment, CreateFromBlob returns null.
    SetGLSLGpuProgramFactory(&CreateFromBlob);
}

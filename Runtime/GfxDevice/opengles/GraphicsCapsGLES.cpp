/*
 * Works out what the current OpenGL or OpenGL ES context can do and records it in GraphicsCaps.
 * InitGraphicsCapsGLES lowers the requested level to what the context version supports, reads the
 * driver strings, and then decides features from three sources: the level, the extensions and GPU
 * names found in the renderer text. Its steps build on each other, so their order matters: vendor
 * flags feed the later feature tests, and those feed the per-format table and the default formats.
 * The last step copies the results into the API-neutral fields. Levels are 1 for ES 2, 2 to 4 for
 * ES 3.x and 5 to 12 for desktop GL.
 */
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
// Points into the GraphicsCaps record passed to InitGraphicsCapsGLES, not to a copy, so that
// record has to stay alive as long as this pointer is used.
GraphicsCapsGLES* s_CapsGLES = nullptr;

bool ext(GLExtension e)
{
    return HasGLExtension(e);
}

bool web(WebGLExtension e)
{
    return HasWebGLExtension(e);
}

bool Contains(const core::string& text, const char* part)
{
    // The match is case-sensitive and may start anywhere in the text, so a short name also matches
    // inside a longer word.
    return std::strstr(text.c_str(), part) != nullptr;
}

int GetInt(ApiGLES& api, GLenum parameter)
{
    return QueryGLInteger(api, parameter);
}

std::vector<std::string> SplitAtBlanks(const char* text)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char* p = text; ; ++p)
    {
        // The terminating null is treated like a blank, so the last word is stored before the loop
        // ends. Runs of blanks yield no empty words, and an empty text yields an empty list.
        if (*p == ' ' || *p == '\0')
        {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
            if (*p == '\0')
                break;
        }
        else
            current += *p;
    }
    return parts;
}

// Builds one word of usage bits per graphics format. It reads the compute bit in shaderCaps and
// the vendor, swizzle, RG, depth and shadow fields, so it has to run after those are decided. With
// clamped set, most of the extension tests stop counting and the level decides instead.
void FillFormatUsage(GraphicsCaps& caps, int level, bool clamped)
{
    const GraphicsCapsGLES& g = caps.gles;
    const bool n = !clamped;
    const bool ES2 = level == 1, ES = level >= 1 && level <= 4, ES3 = level >= 2 && level <= 4;
    const bool DESK = level >= 5, NES2 = level > 1;
    // XC is compute at whatever level, XCD is compute on desktop levels. Formats whose row uses
    // XCD therefore get no 0x100 bit on ES, even where compute shaders work.
    const bool XC = (caps.shaderCaps & kShaderCapCompute) != 0, XCD = XC && DESK;
    const bool RG = g.hasTextureRG, SWZ = g.hasTextureSwizzle;
    const bool SR8 = ext(kGL_EXT_texture_sRGB_R8), SRG8 = ext(kGL_EXT_texture_sRGB_RG8);
    const bool SRGBT = level >= 2 || ext(kGL_EXT_sRGB);
    const bool SNRT = DESK || ext(kGL_EXT_render_snorm);
    const bool N16 = DESK || (ES3 && ext(kGL_EXT_texture_norm16));
    const bool N16RT = DESK || ext(kGL_EXT_texture_norm16);
    // From level 2 up, half-float textures are taken as given. At level 1 they need the extension
    // and are lost in clamped mode. The next two lines follow the same pattern.
    const bool HT = ES2 ? n && ext(kGL_OES_texture_half_float) : true;
    const bool FT = ES2 ? n && ext(kGL_OES_texture_float) : true;
    const bool PFT = ES2 ? n && (ext(kGL_APPLE_texture_packed_float) || ext(kGL_NV_packed_float)) : true;
    const bool HL = DESK || ES3 || (ES2 && ext(kGL_OES_texture_half_float_linear));
    const bool FL = DESK || (ES && ext(kGL_OES_texture_float_linear));
    // FRT and FRT2 differ in one source: FRT2 also accepts the WebGL extension. FRT drives rows 49
    // and 50, FRT2 drives row 52.
    const bool FRT = DESK || (n && ext(kGL_EXT_color_buffer_float));
    const bool FRT2 = DESK || (n && (web(kWEBGL_color_buffer_float) || ext(kGL_EXT_color_buffer_float)));
    const bool FB = ext(kGL_EXT_float_blend);
    bool HRT = DESK;
    if (!HRT && n)
    {
        // With the full float extension present, half-float targets are granted except on ES with
        // an Adreno 3xx: "Adreno (TM) 330" contains "Adreno (TM) 3". Such a GPU does not fall
        // through to the half-float extension, because the else branch is not reached.
        if (ext(kGL_EXT_color_buffer_float))
            HRT = !(ES && g.isAdreno && Contains(g.renderer, "Adreno (TM) 3"));
        else
            HRT = ext(kGL_EXT_color_buffer_half_float) &&
                  (ES3 || (ext(kGL_EXT_texture_rg) && ext(kGL_OES_texture_half_float)));
    }
    // Unlike HRT, this has no Adreno exclusion and asks for no texture extensions. An Adreno 3xx
    // with EXT_color_buffer_float can thus render to row 48 while rows 45 and 46 stay without the
    // render bits.
    const bool HFRT = DESK || (n && (ext(kGL_EXT_color_buffer_float) || ext(kGL_EXT_color_buffer_half_float)));
    // Desktop and level 4 qualify without an extension, in clamped mode too. Level 1 needs both
    // Apple extensions or the NV one, as the texture format itself is optional there, while levels
    // 2 and 3 need just a color buffer extension.
    bool PFRT = DESK || level == 4;
    if (!PFRT && n && level == 1)
        PFRT = (ext(kGL_APPLE_texture_packed_float) && ext(kGL_APPLE_color_buffer_packed_float)) || ext(kGL_NV_packed_float);
    if (!PFRT && n && (level == 2 || level == 3))
        PFRT = ext(kGL_EXT_color_buffer_float) || ext(kGL_APPLE_color_buffer_packed_float);
    const bool PFRT2 = n && (ES3 || ext(kGL_APPLE_texture_packed_float)) && ext(kGL_APPLE_color_buffer_packed_float);
    const bool R10 = ES2 ? ext(kGL_EXT_texture_type_2_10_10_10_REV) : true;
    const bool BGRA = DESK || SWZ || ext(kGL_APPLE_texture_format_BGRA8888) || ext(kGL_EXT_texture_format_BGRA8888) ||
                      ext(kGL_IMG_texture_format_BGRA8888);
    const bool DXT = DESK || (n && (ext(kGL_EXT_texture_compression_s3tc) || web(kWEBGL_compressed_texture_s3tc) ||
                                    web(kWEBKIT_WEBGL_compressed_texture_s3tc)));
    const bool DXTS = DESK || (n && (ext(kGL_EXT_sRGB) || ext(kGL_NV_sRGB_formats) || g.isIntel ||
                                     web(kWEBGL_compressed_texture_s3tc_srgb)));
    const bool RGTC = DESK || (n && (ext(kGL_ARB_texture_compression_rgtc) || ext(kGL_EXT_texture_compression_rgtc)));
    // Level 9 stands for GL 4.2, by the 7 + minor version rule in InitGraphicsCapsGLES. Lower
    // desktop levels need the extension.
    const bool BPTC = (level >= 9 && level <= 12) || (n && ext(kGL_ARB_texture_compression_bptc));
    const bool PVR = n && (ext(kGL_IMG_texture_compression_pvrtc) || web(kWEBGL_compressed_texture_pvrtc));
    const bool PVRS = n && ext(kGL_EXT_pvrtc_sRGB);
    bool ETC2 = false;
    // AMD GPUs are kept out entirely, even at levels where ETC2 belongs to the core API.
    if (!g.isAMD)
        ETC2 = (level >= 10 && level <= 12) || ES3 || (n && (ext(kGL_ARB_ES3_compatibility) || web(kWEBGL_compressed_texture_es3)));
    // An ETC2 decoder also reads ETC1 data, so ETC2 support is enough. An AMD GPU can still get
    // ETC1 through its own extension.
    const bool ETC1 = ETC2 || (n && (ext(kGL_OES_compressed_ETC1_RGB8_texture) || web(kWEBGL_compressed_texture_etc1)));
    const bool ASTC = level == 4 || (n && (ext(kGL_KHR_texture_compression_astc_ldr) || web(kWEBGL_compressed_texture_astc_ldr)));
    const bool D24 = g.hasDepth24, DS = g.hasPackedDepthStencil, DT = g.hasDepthTextures, SH = g.hasShadowSamplers;

    const uint32_t S = 0x1, L = 0x2, R = 0x8, B = 0x10, X = 0x100;
    auto when = [](bool c, uint32_t bits) { return c ? bits : 0u; };
    uint32_t* u = caps.formatUsage;
    // Both helpers assign the whole word instead of adding bits, so a row listed twice would keep
    // just its last value. As it stands, rows 0 to 146 are each written once.
    auto set = [u](std::initializer_list<int> rows, uint32_t word) {
        for (int row : rows)
            u[row] = word;
    };
    auto range = [u](int first, int last, uint32_t word) {
        for (int row = first; row <= last; ++row)
            u[row] = word;
    };
    // Clears the whole table first, so a row beyond those set below stays 0, meaning no usage at
    // all. The table needs room for at least 147 rows, since 146 is the highest index written.
    std::fill(u, u + kGraphicsFormatCount, 0u);
    set({0, 77, 141, 146}, L);
    range(80, 89, L);
    u[1] = L | when(SR8, S);
    u[2] = L | when(SRG8, S);
    set({3, 4}, SRGBT ? S | L | R | B : L);
    // Conditions add up bit by bit: at an ES 3 level without desktop compute, ES and RG both hold,
    // so the row gets 0x1, 0x2, 0x8 and 0x10 but not 0x100.
    u[5] = L | when(ES || RG, S) | when(RG, R | B) | when(XCD, X);
    u[6] = L | when(RG, S | R | B) | when(XCD, X);
    u[7] = S | L | R | B;
    u[8] = S | L | R | B | when(XC, X);
    set({9, 10}, L | when(NES2, S) | when(SNRT, R | B) | when(XCD, X));
    u[11] = L | when(NES2, S) | when(DESK, R | B);
    u[12] = L | when(NES2, S) | when(SNRT, R | B) | when(XC, X);
    set({13, 14, 17, 18, 29, 30, 33, 34, 38, 42}, L | when(NES2, S | R | B) | when(XCD, X));
    set({15, 19, 31, 35, 39, 43, 95}, L | when(NES2, S | R | B));
    set({16, 20, 32, 36, 37, 40, 41, 44}, L | when(NES2, S | R | B) | when(XC, X));
    set({21, 22, 24}, L | when(N16, S) | when(N16RT, R | B) | when(XCD, X));
    set({23, 27}, L | when(N16, S) | when(DESK, R | B));
    set({25, 26, 28}, L | when(N16, S) | when(SNRT, R | B) | when(XCD, X));
    set({45, 46}, when(RG && HT, S) | when(HRT, R | B) | when(HL, L) | when(XCD, X));
    u[47] = when(HT, S) | when(DESK, R | B) | when(HL, L);
    u[48] = when(HT, S) | when(HFRT, R | B) | when(HL, L) | when(XC, X);
    // Blending on 32-bit float targets is a separate ability: outside desktop it also needs
    // EXT_float_blend, so a row can have the render bit 0x8 without the blend bit 0x10.
    u[49] = when(RG && FT, S) | when(FRT, R) | when(FRT && (DESK || FB), B) | when(FL, L) | when(XC, X);
    u[50] = when(RG && FT, S) | when(FRT, R) | when(FRT && (DESK || FB), B) | when(FL, L) | when(XCD, X);
    u[51] = when(FT, S) | when(DESK, R | B) | when(FL, L);
    u[52] = when(FT, S) | when(FRT2, R) | when(FRT2 && (DESK || FB), B) | when(FL, L) | when(XC, X);
    u[53] = L | when(ES2, S);
    // Above level 1, this row needs two-channel textures and swizzling together. Level 1 has it
    // directly.
    u[54] = L | when(ES2 || (RG && SWZ), S);
    u[55] = L | when(SWZ && N16, S);
    set({56, 58}, L | when(SWZ, S));
    set({57, 59}, L | when(BGRA, S));
    range(60, 65, L | when(NES2, S));
    set({78, 79}, L | when(NES2, S));
    set({66, 69, 71}, S | L | R);
    u[67] = L | R;
    u[68] = L | R | when(DESK, S);
    u[70] = L | R | when(ES, S);
    u[72] = L | when(DESK, S | R);
    u[73] = L | when(PFT, S) | when(PFRT2, R | B);
    u[74] = L | when(PFT, S) | when(PFRT, R | B) | when(XCD, X);
    set({75, 76}, L | when(R10, S | R | B) | when(XCD, X));
    // In rows 90 to 94 the 0x2 bit is given on desktop levels alone. The other bits depend on the
    // depth and stencil support found earlier.
    u[90] = S | R | B | when(DESK, L);
    u[91] = when(DESK, L) | when(D24, S | R | B);
    u[92] = R | when(DESK, L) | when(DS, S | B);
    set({93, 94}, when(DESK, L) | when(NES2, S | R | B));
    set({96, 98, 100}, L | when(DXTS, S));
    set({97, 99, 101}, L | when(DXT, S));
    range(102, 105, L | when(RGTC, S));
    range(106, 109, L | when(BPTC, S));
    set({110, 112, 114, 116}, L | when(PVRS, S));
    set({111, 113, 115, 117}, L | when(PVR, S));
    u[118] = L | when(ETC1, S);
    range(119, 128, L | when(ETC2, S));
    range(129, 140, L | when(ASTC, S));
    set({142, 143}, L | R | B);
    u[144] = when(DESK, L) | when(DT, R);
    u[145] = L | when(SH, R);

    // Has to follow the assignments above, because those would wipe the bits added here.
    for (int row = 0; row < int(kGraphicsFormatCount); ++row)
    {
        if ((u[row] & R) == 0)
            continue;
        // A renderable row gains 0x1e00, and 0x80 too if its description allows readback. Row 7
        // starts as 0x1 | 0x2 | 0x8 | 0x10 = 0x1b and ends as 0x1e1b, or 0x1e9b with readback. Row
        // 0 has no 0x8 bit and stays 0x2.
        u[row] |= 0x1e00;
        if ((GetGraphicsFormatDesc(GraphicsFormat(row)).flags & kFormatPropertyRenderReadback) != 0)
            u[row] |= 0x80;
    }
    caps.formatTableReady = true;
}

// The device-wide fields, from what the GLES part of the record already decided. The driver name is
// the version text's fourth word whatever the first three are.
void FillGraphicsCapsGLES(GraphicsCaps& caps, const std::vector<std::string>& versionWords)
{
    // Mostly plain copies, so it must run after the GLES fields and shaderCaps have their final
    // values. A later change to either would not reach the neutral fields.
    const GraphicsCapsGLES& g = caps.gles;
    caps.rendererName = g.renderer;
    caps.vendorName = g.vendor;
    caps.versionName = g.version;
    caps.fullVersionName = g.deviceVersion;
    caps.driverName = versionWords.size() > 3 ? versionWords[3].c_str() : "n/a";
    caps.vendorId = 0;
    caps.deviceId = 0;
    caps.graphicsTier = g.isNewerDevice != 0 ? 1 : 0;
    caps.videoMemoryMB = g.videoMemoryMB;
    caps.bottomLeftTargetOrigin = true;
    caps.reversedDepth = false;
    caps.usesOpenGLDepthRange = true;

    caps.maxAnisotropy = g.maxAnisotropy;
    caps.maxTextureUnits = g.maxTexUnits;
    caps.maxTextureSize = g.maxTextureSize;
    caps.maxCubemapSize = g.maxCubeMapSize;
    caps.maxRenderTextureSize = g.maxRenderBufferSize;
    caps.maxTextureArraySlices = g.maxTextureArraySlices;
    caps.maxRenderTargets = g.maxColorAttachments;
    caps.maxRandomWriteTargets = g.maxRandomWriteTargets;
    caps.maxConstantBufferSize = g.maxUniformBlockSize;

    caps.hasAnisoFilter = g.hasAnisoFilter;
    caps.hasMultiSample = g.hasMultisample;
    caps.hasMultiSampleAutoResolve = g.hasMultisampledRenderToTexture;
    caps.hasIndependentBlend = g.hasSeparateMRTBlend;
    caps.hasBlendMinMax = g.hasBlendMinMax;
    caps.hasAdvancedBlendOps = g.hasBlendAdvanced;
    caps.hasAdvancedBlendOpsCoherent = g.hasBlendAdvancedCoherent;
    caps.has32BitIndexBuffer = g.has32BitIndices;
    // Taken from shaderCaps instead of the GLES record, because the instancing and random-write
    // decisions are stored there as bits.
    caps.hasInstancing = (caps.shaderCaps & kShaderCapInstancing) != 0;
    caps.hasRandomWrite = (caps.shaderCaps & kShaderCapRandomWrite) != 0;
    caps.has3DTextures = g.has3DTextures;
    // Depth textures with comparison come with OpenGL ES 3.
    caps.hasNativeShadowMaps = g.isES3Level;
    caps.hasNativeDepthTexture = g.hasDepthTextures;
    caps.npotSupport = g.npotSupport;
    caps.npotRenderTextureSupport = g.npotRenderTextureSupport;
    caps.hasSRGBReadWrite = g.hasSRGB;
    caps.copyTextureSupport = uint32_t(g.copyTextureSupport);
}
} // namespace

GraphicsCapsGLES* GetGraphicsCapsGLES()
{
    // Null until InitGraphicsCapsGLES has been entered. During that call the record is already
    // visible but still being filled.
    return s_CapsGLES;
}

bool HasFramebufferInvalidate(int level, bool clamped)
{
    // Level 1 in clamped mode falls through to the range test below and gets false, as do the
    // desktop levels.
    if (level == 1 && !clamped)
        return ext(kGL_ARB_invalidate_subdata) || ext(kGL_EXT_discard_framebuffer);
    return level >= 2 && level <= 4;
}

bool HasMultisampledRenderToTexture(bool clamped)
{
    return !clamped && (ext(kGL_EXT_multisampled_render_to_texture) || ext(kGL_IMG_multisampled_render_to_texture));
}

bool HasTextureStorage(const GraphicsCaps& caps, int level, bool clamped)
{
    // Level 9 is GL 4.2 and level 2 is ES 3.0, where immutable texture storage became core.
    // Clamped mode therefore does not affect these levels.
    if ((level >= 9 && level <= 12) || (level >= 2 && level <= 4))
        return true;
    if (clamped)
        return false;
    if (ext(kGL_ARB_texture_storage))
        return true;
    if (!ext(kGL_EXT_texture_storage))
        return false;
    // Without a maximum mip level control, level 1 accepts the EXT extension only if the version
    // string names a major version above 2. That happens when level 1 was requested on an ES 3
    // context. The version number must already be parsed when this runs.
    if (level == 1 && !ext(kGL_APPLE_texture_max_level))
        return caps.gles.glesVersionNumber > 2;
    return true;
}

bool HasDrawBuffers(int level)
{
    if (level >= 2 && level <= 12)
        return true;
    // The NV route needs both extensions: one to select several draw buffers, the other to attach
    // several color images.
    if (level == 1)
        return web(kWEBGL_draw_buffers) || (ext(kGL_NV_draw_buffers) && ext(kGL_NV_fbo_color_attachments));
    return false;
}

bool HasDisjointTimerQuery(bool clamped)
{
    // NVIDIA, Tegra and Adreno are refused even when they list the extension. The vendor flags
    // come from the shared record, so a call made before they are filled in cannot apply this
    // exclusion. With no record yet, the extension alone decides.
    const GraphicsCapsGLES* g = s_CapsGLES;
    if (clamped || (g != nullptr && (g->isNVIDIA || g->isTegra || g->isAdreno)))
        return false;
    return ext(kGL_EXT_disjoint_timer_query);
}

// On entry level is the requested level, on return the one actually granted, which is never
// higher. The extensions list serves just the console report; the feature tests ask HasGLExtension
// and HasWebGLExtension.
void InitGraphicsCapsGLES(ApiGLES& api, GraphicsCaps& caps, int& level, const GLExtensionNameList& extensions)
{
    GraphicsCapsGLES& g = caps.gles;
    const GLESEntryPoints& gl = api.gl;
    // Published this early because HasDisjointTimerQuery, called further down, reads the vendor
    // flags through this pointer.
    s_CapsGLES = &g;
    g.majorVersion = 0;
    g.minorVersion = 0;

    // 2. Version and 3. level cap.
    if (level == 1)
    {
        // GL_MAJOR_VERSION and GL_MINOR_VERSION cannot be queried on an ES 2 context, so level 1
        // assumes 2.0 without asking.
        g.majorVersion = 2;
        g.minorVersion = 0;
    }
    else
    {
        g.majorVersion = GetInt(api, GL_MAJOR_VERSION);
        g.minorVersion = GetInt(api, GL_MINOR_VERSION);
    }
    // The highest level is the starting cap, and a version that matches none of the tests below
    // leaves the request unchanged.
    int cap = 12;
    if (level > 4)
    {
        // Desktop 4.x maps to 7 plus the minor version, so 4.1 gives 8 and a request of 12 is
        // lowered to 8. Version 3.3 gives 6, and older 3.x versions give 5.
        if (g.majorVersion == 4)
            cap = 7 + g.minorVersion;
        else if (g.majorVersion == 3)
            cap = g.minorVersion < 3 ? 5 : 6;
    }
    else if (g.majorVersion == 2)
        cap = 1;
    else if (g.majorVersion == 3 && g.minorVersion == 0)
        cap = 2;
    level = std::min(level, cap);
    g.level = level;
    // Replaces whatever shaderCaps held. The steps below start from these base flags and set or
    // clear single bits.
    caps.shaderCaps = GetGLLevelInfo(level).baseFeatureFlags;
    const bool es = level >= 1 && level <= 4, desktop = level >= 5;
    const bool es3 = level >= 2 && level <= 4;

    // 4. Strings.
    auto text = [&api](int index) { const char* s = api.GetString(index); return core::string(s != nullptr ? s : ""); };
    // The helper turns a null driver string into an empty one, so the searches below always have
    // valid text.
    g.vendor = text(0);
    g.renderer = text(1);
    g.version = text(2);
    // Clamped mode makes most tests below ignore extensions and rely on the level. The tests that
    // do not check n or clamped still honour extensions.
    g.forceClamped = HasCommandLineArgument("force-clamped");
    const bool clamped = g.forceClamped, n = !clamped;
    g.driverVersion = "n/a";
    g.glesVersionNumber = 0;
    std::vector<std::string> parts = SplitAtBlanks(g.version.c_str());
    // For "OpenGL ES 3.0 abc" the words are OpenGL, ES, 3.0 and abc: atoi stops at the dot and
    // gives 3, and the driver version becomes "abc". Other texts leave 0 and "n/a".
    if (parts.size() >= 3 && parts[0] == "OpenGL" && parts[1] == "ES")
    {
        g.glesVersionNumber = std::atoi(parts[2].c_str());
        if (parts.size() > 3)
            g.driverVersion = parts[3].c_str();
    }
    // A text that does not start with the word OpenGL gets it as a prefix, so "3.0 abc" becomes
    // "OpenGL 3.0 abc".
    if (!parts.empty() && parts[0] == "OpenGL")
        g.deviceVersion = g.version;
    else
        g.deviceVersion = (std::string("OpenGL ") + g.version.c_str()).c_str();
    g.apiFamily = 1;
    g.noRenderTargetFlip = true;

    // 5. Vendor family.
    std::string lowerRenderer = g.renderer.c_str();
    // Only the Vega test uses the lowered copy, the other names being matched with their case. The
    // cast matters because tolower is undefined for negative char values.
    for (char& c : lowerRenderer)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    g.isVideoCore = Contains(g.renderer, "VideoCore");
    g.isPowerVR = Contains(g.renderer, "PowerVR");
    g.isMali = Contains(g.renderer, "Mali");
    g.isAdreno = Contains(g.renderer, "Adreno");
    g.isTegra = Contains(g.renderer, "Tegra");
    g.isIntel = Contains(g.renderer, "Intel");
    g.isNVIDIA = Contains(g.renderer, "NVIDIA");
    g.isAMD = Contains(g.renderer, "AMD") || Contains(g.renderer, "ATI");
    g.isVega = lowerRenderer.find("vega") != std::string::npos;
    g.isVivante = Contains(g.vendor, "Vivante");
    g.isLegacyES2GPU = false;
    // These names are checked at level 1 alone, so the same GPU running at a higher level is not
    // marked as legacy.
    if (level == 1)
    {
        static const char* const kLegacy[] = {"Mali-200", "Mali-300", "Mali-400", "Mali-450", "Mali-470",
                                              "PowerVR SGX", "Adreno (TM) 2", "Tegra 3", "Tegra 4",
                                              "Vivante GC1000", "GC1000 core", "VideoCore IV", "Bluestacks"};
        for (const char* name : kLegacy)
            g.isLegacyES2GPU = g.isLegacyES2GPU || Contains(g.renderer, name);
    }

    // 6. Family flags; this platform's GPUs are all PowerVR-like tilers, whatever the strings say.
    g.isTileBasedGPU = g.isAdreno || g.isPowerVR || g.isVivante || g.isMali;
    g.hasHiddenSurfaceRemoval = g.isAdreno || g.isPowerVR;
    g.hasDynamicIndexingES2 = !(level == 1 && (g.isVivante || g.isTegra));
    g.useClearFallback = false;
    // Set after the renderer tests, which makes the first branch of step 7 apply: framebuffer
    // invalidation is avoided and unused even when hasFramebufferInvalidate is true. The isMali
    // and isAdreno flags keep their detected values and still steer later steps.
    g.isPowerVR = true;
    g.isTileBasedGPU = true;
    g.hasHiddenSurfaceRemoval = true;

    // 7. Framebuffer invalidate.
    g.hasFramebufferInvalidate = HasFramebufferInvalidate(level, clamped);
    if (g.isPowerVR)
    {
        g.avoidFramebufferInvalidate = true;
        g.useFramebufferInvalidate = false;
    }
    else if (g.isMali && Contains(g.renderer, "Mali-G"))
    {
        g.avoidFramebufferInvalidate = !g.hasFramebufferInvalidate;
        g.useFramebufferInvalidate = g.hasFramebufferInvalidate;
    }
    else if (g.isMali)
    {
        g.avoidFramebufferInvalidate = true;
        g.useFramebufferInvalidate = false;
    }
    else
        g.useFramebufferInvalidate = g.hasFramebufferInvalidate && !g.avoidFramebufferInvalidate;

    // 8. Limits and simple flags.
    g.canRenderToMipLevels = level == 1 ? ext(kGL_OES_fbo_render_mipmap) : true;
    g.videoMemoryMB = float(GetGLESShellGraphicsMemoryMB());
    // The stereo query is a desktop GL one, so the short-circuit keeps ES contexts from raising a
    // GL error.
    g.hasStereo = desktop && GetInt(api, GL_STEREO) == 1;
    g.hasDebugLabel = ext(kGL_EXT_debug_label);
    g.hasNVDepthNonlinear = n && ext(kGL_NV_depth_nonlinear);
    g.hasNVCoverageSample = n && ext(kGL_NV_coverage_sample);
    // Compute is core from ES 3.1 (level 3) and GL 4.3 (level 10). Elsewhere it takes all three
    // ARB extensions together, and clamped mode rules that out.
    const bool computeLevel = level == 3 || level == 4 || (level >= 10 && level <= 12);
    bool compute = computeLevel || (n && ext(kGL_ARB_compute_shader) && ext(kGL_ARB_shader_image_load_store) &&
                                    ext(kGL_ARB_shader_storage_buffer_object));
    if (compute)
        caps.shaderCaps |= kShaderCapCompute;
    else
        caps.shaderCaps &= ~uint32_t(kShaderCapCompute);
    g.maxRandomWriteTargets = 0;
    // The limits are queried only with compute, since a context without it may not know these
    // names. With 16 storage buffer bindings and 8 image units, the target count is 8.
    if (compute)
    {
        g.maxSSBOBindings = std::min(GetInt(api, GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 24);
        g.maxAtomicCounterBindings = std::min(GetInt(api, GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), 8);
        g.maxRandomWriteTargets = std::min(g.maxSSBOBindings, GetInt(api, GL_MAX_IMAGE_UNITS));
    }
    // A context can have compute and still lose random write, if either limit is reported as 0.
    if (g.maxRandomWriteTargets >= 1)
        caps.shaderCaps |= kShaderCapRandomWrite;
    else
        caps.shaderCaps &= ~uint32_t(kShaderCapRandomWrite);
    g.hasDrawIndirect = level == 3 || level == 4 || level >= 7 || (n && ext(kGL_ARB_draw_indirect));
    g.hasBaseVertex = desktop || (n && (ext(kGL_EXT_draw_elements_base_vertex) ||
                                        ext(kGL_OES_draw_elements_base_vertex) ||
                                        ext(kGL_ARB_draw_elements_base_vertex)));

    // 9. Console report.
    PrintfConsole("Renderer: %s\n", g.renderer.c_str());
    PrintfConsole("Vendor:   %s\n", g.vendor.c_str());
    PrintfConsole("Version:  %s\n", g.version.c_str());
    PrintfConsole("GLES:     %d\n", g.glesVersionNumber);
    std::string joined = JoinGLExtensions(extensions);
    if (joined.empty())
        PrintfConsole("glGetString(GL_EXTENSIONS) - failure\n");
    else
        PrintMultilineToConsole(joined.c_str());

    // 10. Buffers and multisampling.
    g.bufferCopyMethod = (desktop || es3 || (n && ext(kGL_ARB_copy_buffer))) ? 2 : 1;
    g.buggyMSAAHighSierra = false;
    g.hasMultisampledRenderToTexture = HasMultisampledRenderToTexture(clamped);
    if (level >= 2)
        g.hasMultisample = true;
    else if (clamped)
        g.hasMultisample = HasMultisampledRenderToTexture(clamped);
    else if (ext(kGL_ARB_framebuffer_object) || ext(kGL_APPLE_framebuffer_multisample))
        g.hasMultisample = true;
    else if (ext(kGL_NV_framebuffer_multisample))
        g.hasMultisample = ext(kGL_NV_framebuffer_blit);
    else
        g.hasMultisample = false;
    if (!g.hasMultisample && !g.hasMultisampledRenderToTexture)
        g.maxSamples = 1;
    else
    {
        // The IMG extension has its own enum for the sample limit, so the query name follows the
        // extension.
        g.maxSamples = GetInt(api, ext(kGL_IMG_multisampled_render_to_texture) ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES);
        // A reported limit of 0 means no multisampling, whatever the extensions say. Both flags
        // are withdrawn and the count becomes 1, so later code never sees 0 samples.
        if (g.maxSamples == 0)
        {
            g.hasMultisample = false;
            g.hasMultisampledRenderToTexture = false;
            g.maxSamples = 1;
        }
    }

    // 11. Textures and framebuffers.
    g.hasSRGBDecode = level == 4 || (n && ext(kGL_EXT_texture_sRGB_decode));
    g.hasSRGBWriteControl = false;
    // At level 1, sRGB counts only when the PVRTC sRGB formats are there as well, so a single
    // setting covers both plain and compressed textures.
    g.hasSRGB = level > 1 || (ext(kGL_EXT_sRGB) && ext(kGL_EXT_pvrtc_sRGB));
    g.hasTextureView = (level >= 10 && level <= 12) ||
                       (n && (ext(kGL_ARB_texture_view) || ext(kGL_OES_texture_view) || ext(kGL_EXT_texture_view)));
    g.isDesktopLevel = desktop;
    g.hasMipMaxLevel = level > 1 || (n && ext(kGL_APPLE_texture_max_level));
    g.hasTextureMaxLevel = g.hasMipMaxLevel;
    g.isES3Level = level > 1;
    // Level 1 gets the value 2 only through the extension and outside clamped mode. VideoCore GPUs
    // stay at 1 even if they list it.
    if (level > 1)
        g.npotSupport = 2;
    else
        g.npotSupport = (n && !g.isVideoCore && ext(kGL_OES_texture_npot)) ? 2 : 1;
    g.npotRenderTextureSupport = g.npotSupport;
    g.hasMirrorOnce = level == 11 || level == 12 ||
                      (n && (ext(kGL_EXT_texture_mirror_clamp_to_edge) || ext(kGL_ARB_texture_mirror_clamp_to_edge) ||
                             ext(kGL_EXT_texture_mirror_clamp) || ext(kGL_ATI_texture_mirror_once)));
    g.hasTextureStorage = HasTextureStorage(caps, level, clamped);
    g.hasSparseTextures = clamped ? 0 : ext(kGL_ARB_sparse_texture) ? 1 : int(ext(kGL_EXT_sparse_texture));
    g.hasTextureBuffers = (level >= 10 && level <= 12) || level == 4 || (level == 3 && n && ext(kGL_EXT_texture_buffer));
    g.hasTextureStorageES2 = level == 1 ? HasTextureStorage(caps, 1, clamped) : false;
    // Swizzling is switched off for these Radeon families even at levels where it is core.
    // FillFormatUsage reads the flag, so the formats that depend on swizzling lose their 0x1 bit
    // too.
    if (Contains(g.renderer, "Radeon HD 2") || Contains(g.renderer, "Radeon HD 3") || Contains(g.renderer, "Radeon HD 4"))
        g.hasTextureSwizzle = false;
    else
        g.hasTextureSwizzle = level >= 6 || es3 || (n && (ext(kGL_ARB_texture_swizzle) || ext(kGL_EXT_texture_swizzle)));
    g.isESLevel = es;
    g.hasTextureRG = es3 || desktop || (n && ext(kGL_EXT_texture_rg));
    g.has3DTextures = level == 1 ? ext(kGL_OES_texture_3D) : true;
    g.has2DArrayTextures = level > 1;
    // Vivante keeps has2DArrayTextures but loses the shader bit. As a result maxTextureArraySlices
    // becomes 1 and has3DTextureArrays false below.
    if (level > 1 && !g.isVivante)
        caps.shaderCaps |= kShaderCap2DArray;
    else
        caps.shaderCaps &= ~uint32_t(kShaderCap2DArray);
    if (level == 4 || level >= 7 ||
        (n && (level == 5 || level == 6) &&
         (ext(kGL_ARB_texture_cube_map_array) || ext(kGL_OES_texture_cube_map_array) || ext(kGL_EXT_texture_cube_map_array))))
        caps.shaderCaps |= kShaderCapCubeArray;
    else
        caps.shaderCaps &= ~uint32_t(kShaderCapCubeArray);
    g.hasDirectStateAccess = level == 12 || (n && (ext(kGL_EXT_direct_state_access) || ext(kGL_ARB_direct_state_access)));
    if ((level >= 10 && level <= 12) || level == 4)
        g.copyTextureSupport = 31;
    else
        g.copyTextureSupport = (n && (ext(kGL_ARB_copy_image) || ext(kGL_OES_copy_image) || ext(kGL_EXT_copy_image))) ? 31 : 0;
    g.useDesktopGLContext = desktop ? true : HasCommandLineArgument("force-desktop-glcontext");
    g.hasSamplerObjects = level >= 6 || es3 || (n && ext(kGL_ARB_sampler_objects));
    g.hasInternalFormatQuery2 = (level >= 10 && level <= 12) || (n && ext(kGL_ARB_internalformat_query2));
    g.maxTexUnits = std::min(GetInt(api, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 32);
    g.hasVertexTextures = GetInt(api, GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0;
    g.maxTextureSize = GetInt(api, GL_MAX_TEXTURE_SIZE);
    g.maxCubeMapSize = GetInt(api, GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    g.maxTextureArraySlices = (caps.shaderCaps & kShaderCap2DArray) != 0 ? GetInt(api, GL_MAX_ARRAY_TEXTURE_LAYERS) : 1;
    // The anisotropy limit is an extension query, so it is made only when the extension is
    // present. Otherwise the limit of 1 makes hasAnisoFilter false.
    if (n && (ext(kGL_EXT_texture_filter_anisotropic) || web(kWEBKIT_EXT_texture_filter_anisotropic)))
        g.maxAnisotropy = GetInt(api, GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    else
        g.maxAnisotropy = 1;
    g.hasAnisoFilter = g.maxAnisotropy > 1;
    g.has3DTextureArrays = g.has3DTextures && (caps.shaderCaps & kShaderCap2DArray) != 0;
    // Old Adreno GPUs at level 1 lose combined depth-stencil textures a few lines below, though
    // depth textures and packed formats may each be reported.
    g.buggyAdrenoES2Framebuffer = level == 1 && g.isAdreno && g.isLegacyES2GPU;
    if (level > 1 || ext(kGL_OES_depth_texture) || ext(kGL_GOOGLE_depth_texture) || web(kWEBGL_depth_texture) ||
        ext(kGL_WEBGL_depth_texture))
        g.hasDepthTextures = true;
    else
        g.hasDepthTextures = ext(kGL_ARB_depth_texture);
    g.hasPackedDepthStencil = level >= 2 || ext(kGL_OES_packed_depth_stencil) || ext(kGL_EXT_packed_depth_stencil);
    g.hasDepthStencilTextures = g.hasDepthTextures && !g.buggyAdrenoES2Framebuffer && g.hasPackedDepthStencil;
    if (desktop || es3)
    {
        g.hasBlitFramebuffer = true;
        g.hasMultisampleResolve = true;
    }
    else if (n)
    {
        g.hasBlitFramebuffer = (ext(kGL_NV_framebuffer_blit) && ext(kGL_NV_read_buffer)) || ext(kGL_ARB_framebuffer_blit);
        // The Apple extension can resolve multisampled framebuffers without offering a general
        // blit, so this flag may be true while hasBlitFramebuffer is false.
        g.hasMultisampleResolve = g.hasBlitFramebuffer || ext(kGL_APPLE_framebuffer_multisample);
    }
    else
    {
        g.hasBlitFramebuffer = false;
        g.hasMultisampleResolve = false;
    }
    g.hasBlitScaled = n && ext(kGL_EXT_framebuffer_multisample_blit_scaled);
    g.desktopWithoutES2Compatibility = desktop && (!ext(kGL_ARB_ES2_compatibility) || g.isIntel || g.isAMD);
    g.hasDrawBuffers = HasDrawBuffers(level);
    g.hasDepth24 = level == 1 ? ext(kGL_OES_depth24) : true;
    if (g.hasDrawBuffers)
    {
        // Kept between 1 and 8. A driver reporting 16 gives 8 and sets both MRT bits, one
        // reporting 5 sets just the MRT4 bit. Unlike the compute bit, these are not cleared when
        // the limit is too low.
        g.maxColorAttachments = std::max(1, std::min(GetInt(api, GL_MAX_COLOR_ATTACHMENTS), 8));
        if (g.maxColorAttachments >= 4)
            caps.shaderCaps |= kShaderCapMRT4;
        if (g.maxColorAttachments >= 8)
            caps.shaderCaps |= kShaderCapMRT8;
    }
    else
        g.maxColorAttachments = 1;
    g.isLevelES2 = g.level == 1;
    g.hasDesktopGL = desktop;
    g.hasES2Compatibility = es || (((level >= 8 && level <= 12) || (n && ext(kGL_ARB_ES2_compatibility))) && !g.isIntel);
    // A separate draw target is used for Vivante GPUs that can resolve. Others bind
    // GL_FRAMEBUFFER, which covers reading and drawing.
    g.drawFramebufferTarget = (g.hasMultisampleResolve && g.isVivante) ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    g.hasClearDepthf = level >= 8 || es || (n && ext(kGL_ARB_ES2_compatibility));
    g.maxRenderBufferSize = GetInt(api, GL_MAX_RENDERBUFFER_SIZE);
    // OpenGL ES 3.0 made shadow samplers core; drivers that are not Apple's stop naming the extension.
    g.hasShadowSamplers = es3 || ext(kGL_EXT_shadow_samplers);
    g.hasShadowComparison = g.hasShadowSamplers;
    g.hasShadowComparisonRT = g.hasShadowSamplers;

    // 12. Vertex formats.
    const int halfMask = (desktop || es3 || (n && ext(kGL_OES_vertex_half_float))) ? 10 : 0;
    // Only the second entry varies: it is 0 when half-float vertex data is not supported. The
    // destination needs room for 14 entries.
    const int dims[14] = {15, halfMask, 15, 8, 8, 10, 10, 8, 8, 10, 10, 15, 15, 5};
    std::copy(dims, dims + 14, g.vertexFormatDimensions);

    // 13. Buffers, indices and queries.
    g.has32BitIndices = desktop || es3 || (n && ext(kGL_OES_element_index_uint));
    g.hasMapBuffer = desktop || (n && (ext(kGL_OES_mapbuffer) || ext(kGL_ARB_vertex_buffer_object)));
    g.hasMapBufferRange = desktop || es3 || (n && (ext(kGL_EXT_map_buffer_range) || ext(kGL_ARB_map_buffer_range)));
    g.hasCopyBuffer = desktop || es3 || (n && ext(kGL_ARB_copy_buffer));
    // Starts at level 3, so level 2 goes without vertex array objects here although ES 3.0 has
    // them.
    g.useVertexArrayObjects = level >= 3;
    g.buggyVAO = false;
    g.isNewerDevice = GetGLESShellDeviceGeneration() > 17 ? 1 : 0;
    g.hasES3Compatibility = desktop && ext(kGL_ARB_ES3_compatibility);
    g.hasES31Compatibility = desktop && ext(kGL_ARB_ES3_1_compatibility);
    // High precision in fragment shaders is optional in ES 2, so it is queried there. A GPU
    // without it reports zeros for the range and the precision, and one nonzero value is enough.
    // If the entry point is null, the else branch yields false.
    if (level == 1 && gl.glGetShaderPrecisionFormat != nullptr)
    {
        GLint range[2] = {0, 0};
        GLint precision = 0;
        gl.glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        g.hasFragmentHighPrecision = range[0] != 0 || range[1] != 0 || precision != 0;
    }
    else
        g.hasFragmentHighPrecision = level != 1;
    g.isOpenGLESContext = es;
    g.hasShaderTextureLod = level == 1 ? ext(kGL_EXT_shader_texture_lod) : true;
    g.hasSyncObjects = level > 1;
    g.hasLayerFromVertexShader =
        ext(kGL_NV_viewport_array2) || ext(kGL_AMD_vertex_shader_layer) || ext(kGL_ARB_shader_viewport_layer_array);
    g.hasMultiview = n && es3 && ext(kGL_OVR_multiview);
    g.hasMultiviewMultisampledRenderToTexture = n && es3 && ext(kGL_OVR_multiview_multisampled_render_to_texture);
    // Has to follow the multiview flag, which can grant this below level 4.
    g.hasMultisampleTextures = level >= 4 || g.hasMultiviewMultisampledRenderToTexture;
    g.isVivanteGPU = g.isVivante;
    g.keepShadersAttached = false;
    g.maxInstancingBatchSize = g.isAdreno ? 128 : -1;
    g.runtimeInstancingArraySize = g.isAdreno ? 128 : 2;

    // 14. Program types.
    caps.supportedProgramTypeCount = 0;
    // Entries past the tenth are dropped so the array cannot overflow.
    auto addType = [&caps](int type) {
        if (caps.supportedProgramTypeCount < 10)
            caps.supportedProgramTypes[caps.supportedProgramTypeCount++] = type;
    };
    // Types are added from the lowest level upward: level 12 lists 6, 7, 8, and level 4 lists 4,
    // 3, 2. Reaching a higher level extends the list without reordering it.
    if (desktop)
    {
        addType(6);
        if (level >= 8)
            addType(7);
        if (level >= 10)
            addType(8);
    }
    else if (level == 1)
        addType(5);
    else if (es3)
    {
        addType(4);
        if (level >= 3)
            addType(3);
        if (level == 4)
            addType(2);
    }
    g.useProgramBinaryCache = false;
    g.programBinaryCacheReserved = false;

    // 15. Shader stages.
    const bool stageExtensionsCount = (level == 3 || level == 4) || n;
    if (level >= 4 || (stageExtensionsCount && (ext(kGL_ARB_geometry_shader4) || ext(kGL_OES_geometry_shader) ||
                                                ext(kGL_EXT_geometry_shader))))
        caps.shaderCaps |= kShaderCapGeometry;
    g.hasPolygonMode = desktop;
    if (level == 4 || level >= 7 ||
        (stageExtensionsCount && (ext(kGL_ARB_tessellation_shader) || ext(kGL_OES_tessellation_shader) ||
                                  ext(kGL_EXT_tessellation_shader))))
        caps.shaderCaps |= kShaderCapTessellation;

    // 16. Transform feedback and the pool's smallest buffer.
    if (level == 1)
        g.maxTransformFeedbackBuffers = 0;
    else if (level >= 7 || (n && (level == 5 || level == 6) && ext(kGL_ARB_transform_feedback3)))
        g.maxTransformFeedbackBuffers = std::min(GetInt(api, GL_MAX_TRANSFORM_FEEDBACK_BUFFERS), 4);
    else
        g.maxTransformFeedbackBuffers = 1;
    g.minBufferSize = 64;

    // 17. Uniforms.
    g.maxVertexUniformComponents = level == 1 ? GetInt(api, GL_MAX_VERTEX_UNIFORM_VECTORS) * 4
                                              : GetInt(api, GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    // This flag is read but not set in this function, so the value already in the record decides.
    // A true value overrides even the levels with core uniform buffers.
    if (g.buggyUniformBuffers)
        g.hasUniformBuffers = false;
    else
        g.hasUniformBuffers = desktop || es3 || (n && ext(kGL_ARB_uniform_buffer_object));
    if (g.hasUniformBuffers)
    {
        g.maxUniformBlockSize = GetInt(api, GL_MAX_UNIFORM_BLOCK_SIZE);
        g.maxUniformBufferBindings = std::min(GetInt(api, GL_MAX_UNIFORM_BUFFER_BINDINGS), 64);
    }

    // 18. Instancing.
    caps.shaderCaps &= ~uint32_t(kShaderCapInstancing);
    if (g.hasUniformBuffers &&
        (desktop || es3 ||
         (n && (ext(kGL_NV_draw_instanced) || ext(kGL_EXT_draw_instanced) || ext(kGL_ARB_draw_instanced) ||
                web(kANGLE_instanced_arrays)))))
        caps.shaderCaps |= kShaderCapInstancing;

    // 19. Vertex attributes.
    g.maxVertexAttributes = GetInt(api, GL_MAX_VERTEX_ATTRIBS);
    // A limit of 16 or more becomes 15, while a smaller one such as 8 is kept.
    if (g.maxVertexAttributes >= 16)
        g.maxVertexAttributes = 15;

    // 20. Blending, timing, clipping.
    g.maliBufferWorkaround = g.isMali;
    g.usePerUsageUploadTargets = g.isMali;
    g.hasSeparateMRTBlend = level >= 7 || (desktop && ext(kGL_ARB_draw_buffers_blend));
    g.hasBlendMinMax = level == 1 ? ext(kGL_EXT_blend_minmax) : true;
    g.hasBlendAdvanced = level == 4 || (n && (ext(kGL_KHR_blend_equation_advanced) || ext(kGL_NV_blend_equation_advanced)));
    g.hasBlendAdvancedCoherent =
        clamped ? false : ext(kGL_KHR_blend_equation_advanced_coherent) || ext(kGL_NV_blend_equation_advanced_coherent);
    g.isDesktopState = desktop;
    // Level 6 is GL 3.3, where timer queries became core. Below that, a desktop timer extension or
    // the disjoint query is needed.
    if (level >= 6)
        g.hasTimerQuery = true;
    else if (n && (ext(kGL_ARB_timer_query) || ext(kGL_NV_timer_query)))
        g.hasTimerQuery = true;
    else
        g.hasTimerQuery = HasDisjointTimerQuery(false);
    g.hasDisjointTimerQuery = HasDisjointTimerQuery(clamped);
    g.hasClipDistances = desktop || (n && ext(kGL_EXT_clip_cull_distance));
    g.hasDepthClamp = desktop || (n && ext(kGL_ARB_depth_clamp));
    g.levelES31OrAbove = level >= 3;
    g.hasLevelES31Features = level >= 3;
    if (level >= 3)
        caps.shaderCaps |= kShaderCapES31;
    g.isComputeLevel = computeLevel;

    // 21. Per-format usage.
    FillFormatUsage(caps, level, clamped);

    // 22. Default formats.
    const int colorCode = GetActiveColorSpace() == 1 ? 4 : 8;
    // ES takes the default format from the color space alone. Desktop asks the framebuffer for its
    // channel sizes, and a 5/6/5 layout selects format 71 for both defaults.
    if (es)
    {
        g.defaultColorFormat = colorCode;
        g.defaultColorFormatLinear = 8;
    }
    else
    {
        GLFramebufferBits bits = QueryFramebufferBits(api);
        const bool is565 = bits.red == 5 && bits.green == 6 && bits.blue == 5;
        g.defaultColorFormat = is565 ? 71 : colorCode;
        g.defaultColorFormatLinear = is565 ? 71 : 8;
    }
    // Reads the finished format table. Row 48 becomes the HDR default only if it carries the
    // render bit 0x8; otherwise the ordinary color format is used.
    g.defaultHDRFormat = (caps.formatUsage[48] & 0x8) != 0 ? 48 : colorCode;
    // Tries row 21, then row 45, and falls back to 63. An ES 3 context without EXT_texture_norm16
    // lacks the 0x1 bit in row 21 but has it in row 45, so it gets 15.
    g.defaultDataTextureFormat = (caps.formatUsage[21] & 0x1) != 0 ? 9 : (caps.formatUsage[45] & 0x1) != 0 ? 15 : 63;

    // 23. Single-pass stereo.
    g.singlePassStereoSupport = desktop ? 1 : g.hasMultiview ? 3 : g.hasLayerFromVertexShader ? 2 : 0;

    // Comes last because it copies values that the steps above may still change.
    FillGraphicsCapsGLES(caps, parts);
}

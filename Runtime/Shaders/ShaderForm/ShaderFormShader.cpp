/*
 * Builds the runtime form of a stored shader and decides which of its subshaders draw.
 * CreateShaderFormShader builds the shader's own subshaders, appends copies of the fallback's,
 * drops what the device cannot run and gives up when nothing is left. ComputeSubShaderChoices then
 * picks the active subshader and one per rendering path; it stores positions in m_SubShaders, so
 * it has to run again once RemoveUnsupportedSubShaders has moved any. Passes are reference counted
 * and may be shared between subshaders and shaders, with one reference held per entry in m_Passes.
 */
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderObjectInterface.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// INT_MAX lets any LOD through. A new value changes no existing choice by itself; it counts the
// next time ComputeSubShaderChoices runs on a form without its own maximum.
int32_t s_GlobalMaximumLOD = INT_MAX;

// Makes pass and queue names comparable without regard to case. The cast to unsigned char matters,
// since toupper is undefined for negative char values.
core::string Upper(const core::string& text)
{
    core::string upper(text);
    for (size_t i = 0; i < upper.size(); ++i)
        upper.data()[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper.data()[i])));
    return upper;
}

// The rendering path bit of a pass type, or -1.
int PathOfPassType(ShaderPassType type)
{
    // The result is an index into m_PathSubShader and a bit number in m_PathMask, so it must stay
    // below kShaderRenderPathCount. Both forward types give 2, which is mask value 4. kPassAlways
    // has no path of its own and gives -1.
    switch (type)
    {
    case kPassVertex:
        return 0;
    case kPassVertexLM:
    case kPassVertexLMRGBM:
        return 1;
    case kPassForwardBase:
    case kPassForwardAdd:
        return 2;
    case kPassPrepassBase:
    case kPassPrepassFinal:
        return 3;
    case kPassDeferred:
        return 4;
    case kPassMotionVectors:
        return 5;
    default:
        return -1;
    }
}

bool TagIs(const ShaderTagMap& tags, ShaderTagID tag, ShaderTagID value)
{
    const ShaderTagMap::const_iterator found = tags.find(tag);
    return found != tags.end() && found->second == value;
}

// A name index of -1 means that the value is not bound to a property, so val is what the pass will
// use.
bool IsLiteral(const SerializedShaderFloatValue& value, float expected)
{
    return value.name.index == -1 && value.val == expected;
}

// The returned program carries a reference that the caller must release after attaching it.
ShaderFormProgram* BuildProgram(const SerializedProgram& serialized, int stage, int32_t programID,
                                ShaderFormPass& pass, const ShaderObjectInterface* shader)
{
    ShaderFormProgram* program =
        ShaderFormProgram::Create(kMemShader, static_cast<int>(serialized.m_SubPrograms.size()), stage, programID);
    bool first = true;
    for (const SerializedSubProgram& subProgram : serialized.m_SubPrograms)
    {
        // The variants of all stages add to the same list of used names, which belongs to the
        // pass.
        ShaderFormSubProgram* variant = CreateShaderSubProgram(subProgram, &pass.m_UsedNames, shader);
        // The first variant of a stage makes its GPU program at load, so an unusable one is known early.
        if (variant != nullptr && first)
        {
            variant->EnsureGpuProgram();
            first = false;
        }
        // A null variant is handed over too. It leaves first set, so the early creation falls to
        // the next variant that is not null.
        program->AddSubProgram(variant);
    }
    return program;
}

// Null means that this pass is left out, here a deferred pass on a device without deferred
// shading. The subshader goes on without it.
ShaderFormPass* BuildNormalPass(const SerializedPass& serialized, const ShaderObjectInterface* shader)
{
    const ShaderTagMap& stateTags = serialized.m_State.m_Tags.tags;
    if (!GetGraphicsCaps().supportsDeferredShading && TagIs(stateTags, kLightModeTagID, kPassTypeTagIDs[kPassDeferred]))
        return nullptr;
    ShaderFormPass* pass = ShaderFormPass::Create(ShaderFormPass::kNormal);
    // The pass gets its own copy of the state, so the offset change below does not reach the
    // stored shader.
    pass->m_State = serialized.m_State;
    pass->m_Tags = stateTags;
    // A lit pass without a light mode is taken as a vertex-lit one. Without the tag it would count
    // as having no light mode later on.
    if (serialized.m_State.lighting && pass->m_Tags.count(kLightModeTagID) == 0)
        pass->m_Tags[kLightModeTagID] = kVertexTagID;
    // A shadow caster with a literal offset of 1, 1 gets 0, 0 instead. An offset of 1, 2 or one
    // bound to a property stays as it is.
    if (TagIs(pass->m_Tags, kLightModeTagID, kShadowCasterTagID) && IsLiteral(pass->m_State.offsetFactor, 1.0f) &&
        IsLiteral(pass->m_State.offsetUnits, 1.0f))
    {
        pass->m_State.offsetFactor.val = 0.0f;
        pass->m_State.offsetUnits.val = 0.0f;
    }
    // A stencil reference bound to a property is read by the pass state, so its name is added here
    // beside those that the variants bring.
    if (serialized.m_State.stencilRef.name.index != -1)
    {
        GpuProgramParameters::NameList names(kMemShader);
        names.push_back(serialized.m_State.stencilRef.name.index);
        pass->m_UsedNames.Append(names);
    }
    pass->m_HasInstancingVariant = serialized.m_HasInstancingVariant;
    pass->m_HasProceduralInstancingVariant = serialized.m_HasProceduralInstancingVariant;
    pass->m_Name = serialized.m_State.m_Name;
    SerializedPass& mutablePass = const_cast<SerializedPass&>(serialized);
    // The stage enumerators have to stay consecutive from vertex to domain: the loop counts
    // through them and uses each as a bit number in m_ProgramMask.
    for (int stage = SerializedPass::kStageVertex; stage <= SerializedPass::kStageDomain; ++stage)
    {
        if ((serialized.m_ProgramMask & (1u << stage)) == 0)
            continue;
        ShaderFormProgram* program =
            BuildProgram(*mutablePass.GetProgram(stage), stage, serialized.m_State.gpuProgramID, *pass, shader);
        pass->AttachProgram(stage, program);
        // Gives up the creation reference, which must not happen before the pass has the program.
        program->Release();
    }
    pass->RemoveFailedVariants();
    return pass;
}

// Returns null when a pass borrowed from another shader cannot be found; the whole subshader is
// then lost, not just that pass.
ShaderFormSubShader* BuildSubShader(const SerializedSubShader& serialized, const ShaderObjectInterface* shader)
{
    // On the early return below, the destructor releases the passes gathered so far.
    std::unique_ptr<ShaderFormSubShader> subShader(new ShaderFormSubShader());
    for (const SerializedPass& serializedPass : serialized.m_Passes)
    {
        switch (serializedPass.m_Type)
        {
        case SerializedPass::kPassNormal:
            if (ShaderFormPass* pass = BuildNormalPass(serializedPass, shader))
                subShader->m_Passes.push_back(pass);
            break;
        case SerializedPass::kPassUse:
        {
            // The last slash parts shader from pass: "A/B/Shadow" means pass SHADOW of shader
            // "A/B". Without a slash the whole text is the pass name.
            const size_t slash = serializedPass.m_UseName.rfind("/");
            const core::string shaderName =
                slash == core::string::npos ? core::string() : core::string(serializedPass.m_UseName.c_str(), slash);
            const core::string passName = Upper(slash == core::string::npos
                                                    ? serializedPass.m_UseName
                                                    : core::string(serializedPass.m_UseName.c_str() + slash + 1));
            ShaderObjectInterface* target = shader != nullptr ? shader->FindReferencedShader(shaderName.c_str()) : nullptr;
            ShaderFormShader* form = target != nullptr ? target->GetShaderForm() : nullptr;
            bool added = false;
            if (form != nullptr && !form->m_SubShaders.empty())
            {
                // Looks in the first subshader of the other form, which is the first one that
                // passed the support check there. There is no break, so several passes of the same
                // name are all taken, in order.
                for (ShaderFormPass* pass : form->m_SubShaders[0]->m_Passes)
                {
                    if (Upper(pass->m_Name) == passName)
                    {
                        // The pass now belongs to both shaders and lives until the last of them
                        // releases it.
                        pass->AddReference();
                        subShader->m_Passes.push_back(pass);
                        added = true;
                    }
                }
            }
            if (!added)
                return nullptr;
            break;
        }
        case SerializedPass::kPassGrab:
        {
            ShaderFormPass* pass = ShaderFormPass::Create(ShaderFormPass::kGrab);
            pass->m_Name = serializedPass.m_Name;
            pass->m_Tags = serializedPass.m_Tags.tags;
            if (!serializedPass.m_TextureName.empty())
                pass->m_GrabTextureName.Init(serializedPass.m_TextureName.c_str());
            subShader->m_Passes.push_back(pass);
            break;
        }
        default:
            break;
        }
    }
    subShader->m_Tags = serialized.m_Tags.tags;
    subShader->m_LOD = serialized.m_LOD;
    // Has to follow the last push_back, because the index stores positions in m_Passes.
    subShader->RebuildPassIndexByLightMode();
    return subShader.release();
}

// Operations 3 and 4 need min/max support, 5 to 20 logic operations and 21 to 35 advanced
// blending.
bool BlendNeedsMissingFeature(const SerializedShaderState& state, const GraphicsCaps& caps)
{
    const bool independent = state.rtSeparateBlend;
    if (independent && !caps.hasIndependentBlend)
        return true;
    // Without separate blending, entry 0 describes the blending of the whole pass and the other
    // seven are not looked at.
    const int targets = independent ? 8 : 1;
    for (int i = 0; i < targets; ++i)
    {
        const int color = static_cast<int>(state.rtBlend[i].blendOp.val);
        const int alpha = static_cast<int>(state.rtBlend[i].blendOpAlpha.val);
        if (((color == 3 || color == 4) || (alpha == 3 || alpha == 4)) && !caps.hasBlendMinMax)
            return true;
        if (color >= 5 && color <= 20 && !caps.hasBlendLogicOps)
            return true;
        // An advanced operation must be the same for color and alpha. Color 21 with alpha 0 is
        // refused here even when the device has advanced blending; color 0 with alpha 21 is
        // refused by the next test.
        if (color >= 21 && color <= 35 && (!caps.hasAdvancedBlendOps || alpha != color))
            return true;
        if (alpha >= 21 && alpha <= 35 && alpha != color)
            return true;
    }
    return false;
}

// A grab pass depends on the device alone. Other passes need a vertex and a fragment program, an
// unbroken state and supported blending. The console hears about a missing stage, while a broken
// pass or unsupported blending fails without a message.
bool IsPassSupported(const ShaderFormPass& pass, const char* shaderName)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (pass.GetKind() == ShaderFormPass::kGrab)
        return caps.npotRenderTextureSupport > 0;
    const bool hasVertex = pass.GetProgram(SerializedPass::kStageVertex) != nullptr;
    const bool hasFragment = pass.GetProgram(SerializedPass::kStageFragment) != nullptr;
    if (!hasVertex || !hasFragment)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole(!hasVertex ? "Unsupported: '%s' - Pass '%s' has no vertex shader\n"
                                 : "Unsupported: '%s' - Pass '%s' has no fragment shader\n",
                      shaderName, pass.m_Name.c_str());
        return false;
    }
    return !pass.m_Broken && !BlendNeedsMissingFeature(pass.m_State, caps);
}

// This check also edits the subshader: passes that cannot run are released and erased, and the
// rest may still be enough for a true result. When it returns false, some passes may already be
// gone.
bool IsSubShaderSupported(ShaderFormSubShader& subShader, const char* shaderName)
{
    if (subShader.m_Passes.empty())
        return false;
    uint32_t removedPaths = 0;
    std::vector<ShaderPassType> removedTypes;
    // The index moves on only when a pass is kept, since erasing brings the next pass to position
    // i.
    for (size_t i = 0; i < subShader.m_Passes.size();)
    {
        ShaderFormPass* pass = subShader.m_Passes[i];
        // Refreshes m_PassType, which the path lookups in both loops depend on.
        pass->UpdateTypeAndOptions();
        if (IsPassSupported(*pass, shaderName))
        {
            ++i;
            continue;
        }
        const ShaderTagID lightMode = pass->m_Tags.count(kLightModeTagID) != 0 ? pass->m_Tags.at(kLightModeTagID) : 0;
        // Without a light mode, or with a vertex-lit one, the pass cannot be spared, so the
        // subshader is given up at once.
        if (!pass->HasLightMode() || lightMode == kVertexTagID || lightMode == kVertexLMTagID ||
            lightMode == kVertexLMRGBMTagID)
            return false;
        const int path = PathOfPassType(pass->m_PassType);
        if (path >= 0)
            removedPaths |= 1u << path;
        // Types without a path leave no bit in removedPaths, so the type itself is remembered for
        // the second loop.
        removedTypes.push_back(pass->m_PassType);
        pass->Release();
        subShader.m_Passes.erase(subShader.m_Passes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!removedTypes.empty())
    {
        // A path missing one of its passes cannot be drawn with the rest of them.
        for (size_t i = 0; i < subShader.m_Passes.size();)
        {
            ShaderFormPass* pass = subShader.m_Passes[i];
            const int path = PathOfPassType(pass->m_PassType);
            // If the forward add pass was removed, removedPaths is 4 and the forward base pass
            // goes as well, since both have path 2.
            bool remove = path >= 0 && (removedPaths & (1u << path)) != 0;
            for (ShaderPassType type : removedTypes)
                remove = remove || type == pass->m_PassType;
            if (!remove)
            {
                ++i;
                continue;
            }
            pass->Release();
            subShader.m_Passes.erase(subShader.m_Passes.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Erasing shifted the passes, so the light mode index and the shadow caster position must
        // be worked out again, in this order, as the second reads the first.
        subShader.RebuildPassIndexByLightMode();
        subShader.m_ShadowCasterPass = subShader.GetPassIndexForLightMode(kShadowCasterTagID);
    }
    // A grab pass left alone has no pass to draw after it, so the subshader is treated as empty.
    if (subShader.m_Passes.size() == 1 && subShader.m_Passes[0]->GetKind() == ShaderFormPass::kGrab)
    {
        subShader.m_Passes[0]->Release();
        subShader.m_Passes.clear();
    }
    if (!subShader.m_Passes.empty())
        return true;
    PrintfConsole("WARNING: Shader ");
    PrintfConsole("Unsupported: '%s' - All passes removed\n", shaderName);
    return false;
}

// Fills the sheet with the defaults that the shader declares. Colors get kSheetSetColor unless bit
// 0x10 is set without 0x20, while vectors and floats get it only with 0x20. So flags 0x10 give 0
// for a color, and 0x30 give kSheetSetColor.
void BuildDefaultProperties(const SerializedShader& serialized, ShaderPropertySheet& sheet)
{
    for (const SerializedProperty& property : serialized.m_PropInfo.m_Props)
    {
        const FastPropertyName name(property.m_Name.c_str());
        const bool flag10 = (property.m_Flags & 0x10u) != 0;
        const bool flag20 = (property.m_Flags & 0x20u) != 0;
        const Vector4f value(property.m_DefValue[0], property.m_DefValue[1], property.m_DefValue[2],
                             property.m_DefValue[3]);
        switch (property.m_Type)
        {
        case SerializedProperty::kColor:
            sheet.SetVector(name, value, flag10 && !flag20 ? 0 : kSheetSetColor);
            break;
        case SerializedProperty::kVector:
            sheet.SetVector(name, value, flag20 ? kSheetSetColor : 0);
            break;
        case SerializedProperty::kFloat:
        case SerializedProperty::kRange:
            // Floats and ranges keep their default in the first of the four stored numbers.
            sheet.SetFloat(name, flag20 ? kSheetSetColor : 0, property.m_DefValue[0]);
            break;
        case SerializedProperty::kTexture:
        {
            // A texture has no value here, just a dimension and the name of a default texture.
            TexturePropertyNames names(name);
            sheet.AddTextureFromDefault(names, property.m_DefTexture.m_TexDim,
                                        FastPropertyName(property.m_DefTexture.m_DefaultName.c_str()));
            break;
        }
        default:
            break;
        }
    }
}
} // namespace

ShaderFormSubShader::~ShaderFormSubShader()
{
    // Gives back one reference per entry; a pass that another subshader also holds stays alive.
    for (ShaderFormPass* pass : m_Passes)
        pass->Release();
}

// The path mask, queue and shadow options are not copied. They keep their initial values until
// ComputeSubShaderChoices runs on the form that receives the copy.
ShaderFormSubShader* ShaderFormSubShader::CopyForFallback() const
{
    ShaderFormSubShader* copy = new ShaderFormSubShader();
    copy->m_Passes = m_Passes;
    for (ShaderFormPass* pass : copy->m_Passes)
        pass->AddReference();
    copy->m_PassIndexByLightMode = m_PassIndexByLightMode;
    copy->m_Tags = m_Tags;
    copy->m_LOD = m_LOD;
    copy->m_ShadowCasterPass = m_ShadowCasterPass;
    copy->m_TakenFromFallback = true;
    return copy;
}

// Slot id - 1 holds the position of the first pass with light mode id, or -1. Light modes 3, 5, 3
// give five slots with 0 in slot 2 and 1 in slot 4. Must be called after any change to the order
// or number of passes.
void ShaderFormSubShader::RebuildPassIndexByLightMode()
{
    ShaderTagID highest = 0;
    for (const ShaderFormPass* pass : m_Passes)
        highest = pass->GetLightMode() > highest ? pass->GetLightMode() : highest;
    m_PassIndexByLightMode.assign(static_cast<size_t>(highest), -1);
    // Runs from back to front so that the earliest pass is written last and wins.
    for (size_t i = m_Passes.size(); i-- > 0;)
    {
        const ShaderTagID id = m_Passes[i]->GetLightMode();
        if (id >= 1)
            m_PassIndexByLightMode[static_cast<size_t>(id - 1)] = static_cast<int16_t>(i);
    }
}

int ShaderFormSubShader::GetPassIndexForLightMode(ShaderTagID lightMode) const
{
    // Light mode 0 and those above the highest one in use have no slot.
    if (lightMode < 1 || static_cast<size_t>(lightMode) > m_PassIndexByLightMode.size())
        return -1;
    return m_PassIndexByLightMode[static_cast<size_t>(lightMode - 1)];
}

// The form owns its subshaders in both lists, so a subshader must be in just one of them.
ShaderFormShader::~ShaderFormShader()
{
    for (ShaderFormSubShader* subShader : m_SubShaders)
        delete subShader;
    for (ShaderFormSubShader* subShader : m_RemovedSubShaders)
        delete subShader;
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release();
}

// Ignores case and leaves queue untouched on failure. "Geometry+1" gives 2001 and
// "Transparent-100" gives 2900, while a bare number fails because a queue name has to come first.
bool ParseRenderQueue(const char* text, int32_t& queue)
{
    struct QueueName
    {
        const char* name;
        int32_t base;
    };
    static const QueueName kQueues[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    const core::string upper = Upper(core::string(text));
    for (const QueueName& entry : kQueues)
    {
        const size_t length = std::strlen(entry.name);
        if (upper.size() < length || std::memcmp(upper.c_str(), entry.name, length) != 0)
            continue;
        const char* rest = upper.c_str() + length;
        if (*rest == 0)
        {
            queue = entry.base;
            return true;
        }
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // be mistaken for a new one.
        errno = 0;
        const long offset = std::strtol(rest, &end, 10);
        // Refuses a rest without digits, with text after the digits, or with an offset that would
        // overflow the cast or the sum below.
        if (end == rest || *end != 0 || errno == ERANGE || offset > INT_MAX - entry.base || offset < INT_MIN + entry.base)
            continue;
        queue = entry.base + static_cast<int32_t>(offset);
        return true;
    }
    return false;
}

int32_t GetGlobalMaximumShaderLOD()
{
    return s_GlobalMaximumLOD;
}

void SetGlobalMaximumShaderLOD(int32_t lod)
{
    s_GlobalMaximumLOD = lod;
}

void ResetGlobalMaximumShaderLOD()
{
    s_GlobalMaximumLOD = INT_MAX;
}

// First gathers facts about each subshader, then picks among the usable ones, and finally reads
// the shader-wide options from the active one. What it computes is reset on the way, so it can be
// run repeatedly.
void ShaderFormShader::ComputeSubShaderChoices(const ShaderObjectInterface* shader)
{
    const char* shaderName = shader != nullptr ? shader->GetShaderName() : "Unknown";
    m_ClassicLighting = false;
    for (ShaderFormSubShader* subShader : m_SubShaders)
    {
        int32_t mask = 0;
        bool hasAlways = false;
        subShader->m_HasForwardAddPass = false;
        subShader->m_ForwardAddShadows = false;
        subShader->m_ShadowCasterPass = -1;
        for (size_t i = 0; i < subShader->m_Passes.size(); ++i)
        {
            ShaderFormPass* pass = subShader->m_Passes[i];
            pass->UpdateTypeAndOptions();
            const int path = PathOfPassType(pass->m_PassType);
            if (path >= 0)
                mask |= 1 << path;
            hasAlways = hasAlways || pass->m_PassType == kPassAlways;
            if (pass->m_PassType == kPassForwardAdd)
            {
                subShader->m_HasForwardAddPass = true;
                bool shadowKeywords = false;
                for (int stage = 1; stage < ShaderFormPass::kStageCount; ++stage)
                    if (ShaderFormProgram* program = pass->GetProgram(stage))
                        shadowKeywords = shadowKeywords || program->UsesShadowKeywords();
                // One forward add pass is enough, either through a shadow keyword in one of its
                // programs or through the shadow tag, whatever its value.
                subShader->m_ForwardAddShadows =
                    subShader->m_ForwardAddShadows || shadowKeywords || pass->m_Tags.count(kShadowSupportTagID) != 0;
            }
            if (subShader->m_ShadowCasterPass == -1 && pass->HasLightMode() &&
                pass->GetLightMode() == kShadowCasterTagID)
                subShader->m_ShadowCasterPass = static_cast<int32_t>(i);
        }
        // Passes of type kPassAlways serve no path themselves. When nothing else gives a path,
        // they stand for bits 0 and 2, vertex-lit and forward.
        if (mask == 0 && hasAlways)
            mask = 5;
        subShader->m_PathMask = mask;
        // 0xD holds bits 0, 2 and 3: vertex-lit, forward and legacy deferred. A mask of 16,
        // deferred alone, gives false; 20 adds forward and gives true.
        subShader->m_ClassicLighting = (mask & 0xD) != 0;
        m_ClassicLighting = m_ClassicLighting || subShader->m_ClassicLighting;
        subShader->m_CastsShadows = !TagIs(subShader->m_Tags, kForceNoShadowCastingTagID, kTrueTagID);
        // -1 makes GetSubShaderRenderQueue answer with the shader's queue. A queue tag that cannot
        // be parsed leaves it so without an error at this point.
        subShader->m_RenderQueue = -1;
        const ShaderTagMap::const_iterator queueTag = subShader->m_Tags.find(kQueueTagID);
        if (queueTag != subShader->m_Tags.end())
        {
            int32_t queue = -1;
            if (ParseRenderQueue(ShaderTagIDToName(queueTag->second).c_str(), queue))
                subShader->m_RenderQueue = queue;
        }
    }

    const int32_t maximumLOD = m_MaximumLOD != -1 ? m_MaximumLOD : GetGlobalMaximumShaderLOD();
    std::vector<bool> usable(m_SubShaders.size(), false);
    for (size_t i = 0; i < m_SubShaders.size(); ++i)
    {
        const ShaderFormSubShader& subShader = *m_SubShaders[i];
        // No render pipeline name is ever set here, so a subshader that asks for one never runs.
        const ShaderTagMap::const_iterator pipeline = subShader.m_Tags.find(kRenderPipelineTagID);
        // With a maximum of 200, subshaders of LOD 300, 200 and 100 leave the last two usable, and
        // the one with 200 becomes active because it comes first.
        usable[i] = !subShader.m_Passes.empty() && subShader.m_LOD <= maximumLOD &&
                    (pipeline == subShader.m_Tags.end() || pipeline->second == 0);
    }
    m_ActiveSubShader = -1;
    for (size_t i = 0; i < usable.size() && m_ActiveSubShader == -1; ++i)
        if (usable[i])
            m_ActiveSubShader = static_cast<int32_t>(i);
    // A path takes the first usable subshader that serves it, which need not be the active one.
    for (int path = 0; path < kShaderRenderPathCount; ++path)
    {
        m_PathSubShader[path] = -1;
        for (size_t i = 0; i < usable.size(); ++i)
        {
            if (usable[i] && (m_SubShaders[i]->m_PathMask & (1 << path)) != 0)
            {
                m_PathSubShader[path] = static_cast<int32_t>(i);
                break;
            }
        }
    }
    // A path loses its subshader if a lower-numbered path is served by one earlier in the list.
    // With forward in subshader 0 and deferred in subshader 1, deferred goes back to -1. The two
    // vertex-lit paths are never cleared.
    for (int path = 2; path < kShaderRenderPathCount; ++path)
    {
        if (m_PathSubShader[path] == -1)
            continue;
        for (int earlier = 0; earlier < path; ++earlier)
        {
            if (m_PathSubShader[earlier] != -1 && m_PathSubShader[earlier] < m_PathSubShader[path])
            {
                m_PathSubShader[path] = -1;
                break;
            }
        }
    }
    // With nothing usable, for example when the LOD limit is too low, subshader 0 becomes active
    // anyway, though the paths stay at -1. The index is therefore never negative afterwards.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    // These defaults also stand when the form has no subshaders and the method returns early.
    m_RenderQueue = 2000;
    m_IgnoreProjector = false;
    m_DisableBatching = 0;
    if (static_cast<size_t>(m_ActiveSubShader) >= m_SubShaders.size())
        return;
    const ShaderFormSubShader& active = *m_SubShaders[static_cast<size_t>(m_ActiveSubShader)];
    const ShaderTagMap::const_iterator queueTag = active.m_Tags.find(kQueueTagID);
    if (queueTag != active.m_Tags.end())
    {
        const core::string text = ShaderTagIDToName(queueTag->second);
        int32_t queue = 2000;
        // Only the active subshader's queue tag is reported when it cannot be parsed; the queue
        // then stays at 2000.
        if (ParseRenderQueue(text.c_str(), queue))
            m_RenderQueue = queue;
        else
            ErrorString(FormatString("Shader %s uses undefined Queue: '%s'", shaderName, text.c_str()).c_str());
    }
    m_IgnoreProjector = TagIs(active.m_Tags, kIgnoreProjectorTagID, kTrueTagID);
    // 1 stands for the true value, 2 for LOD fading and 0 for anything else or no tag.
    if (TagIs(active.m_Tags, kDisableBatchingTagID, kTrueTagID))
        m_DisableBatching = 1;
    else if (TagIs(active.m_Tags, kDisableBatchingTagID, kLodFadingTagID))
        m_DisableBatching = 2;
}

ShaderTagID ShaderFormShader::GetTagValue(ShaderTagID tag, bool activeSubShaderOnly) const
{
    // The cast turns a negative index into a huge one, so this single comparison covers both ends.
    if (static_cast<size_t>(m_ActiveSubShader) < m_SubShaders.size())
    {
        const ShaderTagMap& tags = m_SubShaders[static_cast<size_t>(m_ActiveSubShader)]->m_Tags;
        const ShaderTagMap::const_iterator found = tags.find(tag);
        if (found != tags.end())
            return found->second;
    }
    if (activeSubShaderOnly)
        return 0;
    for (const ShaderFormSubShader* subShader : m_SubShaders)
    {
        const ShaderTagMap::const_iterator found = subShader->m_Tags.find(tag);
        if (found != subShader->m_Tags.end())
            return found->second;
    }
    return 0;
}

// An index out of range, or a subshader without a queue of its own, gets the queue of the whole
// shader.
int32_t ShaderFormShader::GetSubShaderRenderQueue(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_SubShaders.size() || m_SubShaders[index]->m_RenderQueue == -1)
        return m_RenderQueue;
    return m_SubShaders[index]->m_RenderQueue;
}

bool ShaderFormShader::RemoveUnsupportedSubShaders(const char* shaderName)
{
    bool removedAny = false;
    size_t passesBefore = 0;
    // Passes are counted before and after because a subshader can stay while losing some of them.
    // The return value does not show that, but the epoch must still advance.
    for (const ShaderFormSubShader* subShader : m_SubShaders)
        passesBefore += subShader->m_Passes.size();
    // Going backwards keeps the positions still to be visited unchanged when one is erased.
    for (size_t i = m_SubShaders.size(); i-- > 0;)
    {
        if (IsSubShaderSupported(*m_SubShaders[i], shaderName))
            continue;
        m_RemovedSubShaders.push_back(m_SubShaders[i]);
        m_SubShaders.erase(m_SubShaders.begin() + static_cast<std::ptrdiff_t>(i));
        removedAny = true;
    }
    size_t passesAfter = 0;
    for (const ShaderFormSubShader* subShader : m_SubShaders)
        passesAfter += subShader->m_Passes.size();
    // Indices moved: passes resolved by index are not used again.
    if (removedAny || passesAfter != passesBefore)
        AdvanceVariantChoiceEpoch();
    return removedAny;
}

ShaderFormShader* CreateShaderFormShader(const SerializedShader& serialized, const ShaderObjectInterface* shader)
{
    // Frees the half-built form on the null return at the end.
    std::unique_ptr<ShaderFormShader> form(new ShaderFormShader());
    form->m_Name = serialized.m_Name;
    form->m_CustomEditorName = serialized.m_CustomEditorName;
    // A shader that names itself as fallback is treated as having none, so it does not look itself
    // up while it is being built.
    if (serialized.m_FallbackName != serialized.m_Name)
        form->m_FallbackName = serialized.m_FallbackName;
    for (const SerializedShaderDependency& dependency : serialized.m_Dependencies)
        form->m_Dependencies.emplace_back(dependency.from, dependency.to);
    form->m_DefaultProperties = CreatePropertySheet(kMemShader);
    BuildDefaultProperties(serialized, *form->m_DefaultProperties);

    for (const SerializedSubShader& serializedSubShader : serialized.m_SubShaders)
        if (ShaderFormSubShader* subShader = BuildSubShader(serializedSubShader, shader))
            form->m_SubShaders.push_back(subShader);

    const char* name = form->m_Name.c_str();
    if (!form->m_FallbackName.empty())
    {
        ShaderObjectInterface* fallback =
            shader != nullptr ? shader->FindReferencedShader(form->m_FallbackName.c_str()) : nullptr;
        ShaderFormShader* fallbackForm = fallback != nullptr ? fallback->GetShaderForm() : nullptr;
        if (fallbackForm != nullptr)
        {
            // The copies go behind the shader's own subshaders, which are thus preferred. A
            // fallback built here already holds copies from its own fallback, so a chain comes
            // along in one step.
            for (const ShaderFormSubShader* subShader : fallbackForm->m_SubShaders)
                form->m_SubShaders.push_back(subShader->CopyForFallback());
        }
        else if (fallback != nullptr)
            PrintfConsole("Shader '%s': failed to set fallback shader '%s'\n", name, form->m_FallbackName.c_str());
        else
            PrintfConsole("Shader '%s': fallback shader '%s' not found\n", name, form->m_FallbackName.c_str());
    }
    // A missing dependency is reported but does not stop the shader from being created.
    for (const auto& dependency : form->m_Dependencies)
        if (shader == nullptr || shader->FindReferencedShader(dependency.second.c_str()) == nullptr)
            PrintfConsole("Shader '%s': dependency '%s' shader '%s' not found\n", name, dependency.first.c_str(),
                          dependency.second.c_str());

    // Has to come after the fallback copies are in, so that they are checked too and can save a
    // shader whose own subshaders cannot run.
    form->RemoveUnsupportedSubShaders(name);
    // No choices have been computed yet, so nothing refers to these by position and they need not
    // be kept. The list must be cleared, or the destructor would delete them again.
    for (ShaderFormSubShader* removed : form->m_RemovedSubShaders)
        delete removed;
    form->m_RemovedSubShaders.clear();

    if (form->m_SubShaders.empty())
    {
        // The flag silences the message; the result is null either way.
        if (!serialized.m_DisableNoSubshadersMessage)
        {
            PrintfConsole("ERROR: Shader ");
            PrintfConsole("Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)\n");
        }
        return nullptr;
    }
    return form.release();
}

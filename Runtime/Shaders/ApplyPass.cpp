/*
 * Applies a shader pass to the graphics device: chooses a variant per stage for the keywords,
 * binds the programs with their parameters, then the blend, depth, raster and stencil objects.
 * ApplyPassForKeywords is the common route; it first looks for a complete answer in a per-thread
 * table and otherwise goes through ApplyPassSelecting, which selects, binds and fills in that
 * answer. Answers hold for one variant choice epoch, while state objects are shared per pass under
 * a lock. Grab passes take their own path. InitializePassApplication makes the default context and
 * wraps the property lookup that texture bindings go through.
 */
#include "Runtime/Shaders/ApplyPass.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>
#include <xxhash.h>
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/Camera/SavedDeviceMatrices.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgramParametersPrepare.h"
#include "Runtime/GfxDevice/InstancedDrawLoops.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/PluginShaderHooks.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSheetTexture.h"

namespace
{
const uint32_t kHashSeed = 0x8F37154Bu;
// Failed variants are retried with other ones this many times before the error shader stands in.
const int kMaxVariantFailures = 10;
// The GLSL program carries the vertex and the fragment stage in one.
const int32_t kCombinedGLSLProgram = 6;

// Stands in for a value that was not found. Sixteen floats cover a whole matrix, so float, vector
// and matrix lookups can all return it.
const float kZeroValues[16] = {};

// All null until SetGrabPassServices is called, so every use tests the pointer before calling it.
GrabPassServices s_GrabServices = {nullptr, nullptr, nullptr, nullptr, nullptr};

FastPropertyName GrabTextureName()
{
    static FastPropertyName s_Name("_GrabTexture");
    return s_Name;
}

int32_t ClampInt(float value, int32_t low, int32_t high)
{
    // Truncation first, as the stored values are floats that name enum entries.
    const int32_t truncated = std::isnan(value) ? 0 : static_cast<int32_t>(std::max(-2.0e9f, std::min(2.0e9f, value)));
    // 2.9 gives 2, and 12.0 against a range of 0 to 8 gives 8. NaN has become 0 and huge values
    // were held within two thousand million first, since converting a float that does not fit an
    // int32_t is undefined.
    return std::max(low, std::min(high, truncated));
}

// ClampInt without the range, for values that are an amount, a mask or a reference and not an enum
// entry.
int32_t TruncateInt(float value)
{
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::max(-2.0e9f, std::min(2.0e9f, value)));
}

// True only when all four values are literals equal to the defaults. A value read from a property
// never counts, even if it would resolve to the same number, because that depends on the sheets.
bool IsDefaultStencilOp(const SerializedStencilOp& op)
{
    const auto literal = [](const SerializedShaderFloatValue& value, float expected)
    { return value.name.index == -1 && value.val == expected; };
    return literal(op.comp, 8.0f) && literal(op.pass, 0.0f) && literal(op.fail, 0.0f) && literal(op.zFail, 0.0f);
}

// A default operation leaves the face and the enabled flag as they were, so only an operation that
// differs from the defaults turns stencil on. The resolved values are clamped before they are
// narrowed to bytes.
void FillStencilFace(const SerializedStencilOp& op, const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                     GfxStencilFaceState& face, GfxStencilState& stencil)
{
    if (IsDefaultStencilOp(op))
        return;
    face.comparison = static_cast<uint8_t>(ClampInt(ResolveStateFloat(op.comp, first, second), 0, 8));
    face.passOperation = static_cast<uint8_t>(ClampInt(ResolveStateFloat(op.pass, first, second), 0, 7));
    face.failOperation = static_cast<uint8_t>(ClampInt(ResolveStateFloat(op.fail, first, second), 0, 7));
    face.depthFailOperation = static_cast<uint8_t>(ClampInt(ResolveStateFloat(op.zFail, first, second), 0, 7));
    stencil.enabled = 1;
}

// Every float value of a render state, in a fixed order.
template <class Visitor> void ForEachStateValue(const SerializedShaderState& state, Visitor visit)
{
    // Without separate blending only entry 0 counts, which makes 29 visits (7 + 10 + 12); with it
    // the eight targets make 78. BuildPassStateDescriptions reads the same values, so one added
    // there must be added here too, or the cache decision and the value hash will not see it.
    const int targets = state.rtSeparateBlend ? 8 : 1;
    for (int i = 0; i < targets; ++i)
    {
        const SerializedShaderRTBlendState& blend = state.rtBlend[i];
        visit(blend.srcBlend);
        visit(blend.destBlend);
        visit(blend.srcBlendAlpha);
        visit(blend.destBlendAlpha);
        visit(blend.blendOp);
        visit(blend.blendOpAlpha);
        visit(blend.colMask);
    }
    visit(state.alphaToMask);
    visit(state.zWrite);
    visit(state.zTest);
    visit(state.culling);
    visit(state.offsetUnits);
    visit(state.offsetFactor);
    visit(state.zClip);
    visit(state.stencilReadMask);
    visit(state.stencilWriteMask);
    visit(state.stencilRef);
    for (const SerializedStencilOp* op : {&state.stencilOp, &state.stencilOpFront, &state.stencilOpBack})
    {
        visit(op->comp);
        visit(op->pass);
        visit(op->fail);
        visit(op->zFail);
    }
}

// Resolves the state against the two sheets and has the device make the four objects. The key is
// only stored beside them, so the caller must pass the one that stands for these sheets' values.
ShaderFormPass::StateObjects CreateStateObjects(const SerializedShaderState& state, const ShaderPropertySheet* first,
                                               const ShaderPropertySheet* second, uint32_t key)
{
    GfxBlendState blend;
    GfxDepthState depth;
    GfxRasterState raster;
    GfxStencilState stencil;
    BuildPassStateDescriptions(state, first, second, blend, depth, raster, stencil);
    GfxDevice& device = GetGfxDevice();
    return ShaderFormPass::StateObjects{key, device.CreateBlendState(blend), device.CreateDepthState(depth),
                                        device.CreateRasterState(raster), device.CreateStencilState(stencil)};
}

// Whether the pass's state reads a plain property that the shader's defaults do not hold as a float:
// then only the draw's sheets know its value and the cache cannot be used.
int32_t StatePropertyMode(ShaderFormPass& pass, const Shader* shader)
{
    // 0 means not yet decided, 1 that the pass's cached objects may be used, 2 that objects are
    // made for each application. The answer stays on the pass; threads that meet here before it is
    // stored each work it out for themselves.
    const int32_t known = pass.m_StatePropertyMode.load(std::memory_order_acquire);
    if (known != 0)
        return known;
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    const ShaderPropertySheet* defaults = form != nullptr ? form->m_DefaultProperties : nullptr;
    bool dynamic = false;
    ForEachStateValue(pass.m_State,
                      [&](const SerializedShaderFloatValue& value)
                      {
                          // Literals and built-in names never force the per-application route.
                          if (value.name.index == -1 || value.name.IsBuiltin())
                              return;
                          // With no default sheet, each plain property counts as dynamic.
                          if (defaults == nullptr || defaults->FindPropertyIndex(value.name, kSheetFloat) < 0)
                              dynamic = true;
                      });
    const int32_t mode = dynamic ? 2 : 1;
    pass.m_StatePropertyMode.store(mode, std::memory_order_release);
    return mode;
}

// Copies the entry out while the read lock is held, since another thread's push_back may move the
// array once it is released. On a miss out is left untouched, which lets ApplyPassSelecting try a
// second key on the same record.
bool FindStateObjects(const ShaderFormPass& pass, uint32_t key, ShaderFormPass::StateObjects& out)
{
    pass.m_StateObjectsLock.ReadLock();
    bool found = false;
    for (const ShaderFormPass::StateObjects& entry : pass.m_StateObjects)
    {
        if (entry.key == key)
        {
            out = entry;
            found = true;
            break;
        }
    }
    pass.m_StateObjectsLock.ReadUnlock();
    return found;
}

// Fills results from the first pass of the error shader's active subshader, taking variant 0 of
// each stage whatever the keywords were. False means there was no such pass, and every entry is
// null. After true, single entries can still be null for stages without a program.
bool UseErrorShaderVariants(ShaderFormSubProgram* results[ShaderFormPass::kStageCount])
{
    for (int stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
        results[stage] = nullptr;
    Shader* errorShader = Shader::GetDefault();
    ShaderFormShader* form = errorShader != nullptr ? errorShader->GetShaderFormShader() : nullptr;
    if (form == nullptr || form->m_SubShaders.empty())
        return false;
    // An index of -1 becomes 0, and 5 among three subshaders becomes 2, so the entry exists as
    // long as the list is not empty.
    const size_t active = static_cast<size_t>(std::max(0, form->m_ActiveSubShader));
    const ShaderFormSubShader& subShader = *form->m_SubShaders[std::min(active, form->m_SubShaders.size() - 1)];
    if (subShader.m_Passes.empty())
        return false;
    const ShaderFormPass& pass = *subShader.m_Passes[0];
    for (int stage = 1; stage < ShaderFormPass::kStageCount; ++stage)
    {
        ShaderFormProgram* program = pass.GetProgram(stage);
        if (program == nullptr || program->GetSubProgramCount() == 0)
            continue;
        ShaderFormSubProgram* variant = program->GetSubProgram(0);
        // This variant did not come through GetMatchingSubProgram, so its GPU program is asked for
        // here.
        if (variant != nullptr)
            variant->EnsureGpuProgram();
        results[stage] = variant;
    }
    return true;
}

void BindGrabTexture(ShaderPassContext& context, FastPropertyName name, const ShaderSheetTexture* texture)
{
    TexturePropertyNames names(name);
    context.GetProperties().SetTexture(names, texture);
}

// There are two routes. With a map, each name has one record, prepared on demand, whose texture is
// filled from the current target once and afterwards only put back into the context. Without one,
// the camera's service says through alreadyGrabbed whether a copy is still needed. On either route
// the texture, if there is one, ends up in the context's sheet under the grab name.
void ApplyGrabPass(const ShaderFormPass& pass, ShaderPassContext& context, GrabPassMap* grabs)
{
    const FastPropertyName name = pass.m_GrabTextureName.IsValid() ? pass.m_GrabTextureName : GrabTextureName();
    if (grabs != nullptr)
    {
        GrabPassMap::iterator found = grabs->find(name.index);
        if (found == grabs->end())
        {
            // PrepareGrabPass may add nothing, for instance when no texture is to be had, so the
            // map is searched again and the pass gives up if the name is still missing.
            PrepareGrabPass(*grabs, pass, context);
            found = grabs->find(name.index);
            if (found == grabs->end())
                return;
        }
        GrabPassRecord& record = found->second;
        // Grabs happen once per name per render loop.
        if ((record.flags & GrabPassRecord::kGrabbed) == 0)
        {
            if (s_GrabServices.copyCurrentTarget != nullptr)
                s_GrabServices.copyCurrentTarget(record.texture, record.rect);
            // Later passes with this name skip the copy until ClearGrabPassMap drops the record.
            record.flags |= GrabPassRecord::kGrabbed;
        }
        TexturePropertyNames names(name);
        context.GetProperties().CopyTextureProperty(names, *record.properties);
        return;
    }
    if (s_GrabServices.hasCurrentCamera == nullptr || !s_GrabServices.hasCurrentCamera() ||
        s_GrabServices.getGrabTexture == nullptr)
        return;
    bool alreadyGrabbed = false;
    GfxRectInt rect;
    ShaderSheetTexture* texture =
        s_GrabServices.getGrabTexture(name, name == GrabTextureName(), alreadyGrabbed, rect);
    if (texture == nullptr)
        return;
    if (!alreadyGrabbed && s_GrabServices.copyCurrentTarget != nullptr)
        s_GrabServices.copyCurrentTarget(texture, rect);
    BindGrabTexture(context, name, texture);
}

// Whether the device takes its parameters as copied blocks; the answer per device class is kept, as a
// cast per draw costs more than the rest of the binding.
bool IsThreadableDevice(GfxDevice& device)
{
    thread_local const std::type_info* s_Type = nullptr;
    thread_local bool s_Threadable = false;
    // typeid on a reference to a polymorphic object gives its dynamic type. Comparing addresses is
    // enough: a second address for the same class would only repeat the cast.
    const std::type_info& type = typeid(device);
    if (s_Type != &type)
    {
        s_Threadable = dynamic_cast<GfxThreadableDevice*>(&device) != nullptr;
        s_Type = &type;
    }
    return s_Threadable;
}

// The shader layer's answers to texture bindings wrap the data layer's: the sampler check needs the
// default textures, which live above the data layer.
class SamplerCheckedLookup : public ShaderPropertyLookup
{
public:
    // Set before the object is installed and cleared after it is taken out again; the forwarding
    // methods call through it without a check.
    ShaderPropertyLookup* inner = nullptr;

    int32_t ResolveName(const char* name) override { return inner->ResolveName(name); }
    const char* GetName(int32_t nameID) override { return inner->GetName(nameID); }
    ShaderValueLookup FindValue(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t nameID,
                                ShaderPropertyKind kind) override
    {
        return inner->FindValue(local, global, nameID, kind);
    }
    // Goes to LookupShaderTexture rather than to inner, so that built-in names are answered from
    // the device's values and a missing texture comes back as the default of the dimension.
    ShaderTextureLookup FindTexture(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                    int32_t nameID, int32_t dimension, bool multisampled) override
    {
        (void)multisampled;
        FastPropertyName name;
        name.index = nameID;
        return LookupShaderTexture(local, global, name, dimension);
    }
    ShaderBufferLookup FindBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                  int32_t nameID) override
    {
        return inner->FindBuffer(local, global, nameID);
    }
    void MakeTextureBinding(const ShaderTextureValue& texture, int32_t textureUnit, int32_t samplerUnit,
                            bool multisampled, GfxTextureBinding& binding) override
    {
        BindTextureWithSamplerCheck(texture, textureUnit, samplerUnit, multisampled, binding);
    }
    ShaderSheetEntry FindInSheet(const ShaderPropertySheet* sheet, int32_t nameID, ShaderPropertyKind kind) override
    {
        return inner->FindInSheet(sheet, nameID, kind);
    }
    const ShaderTextureValue* FindTextureInSheet(const ShaderPropertySheet* sheet, int32_t nameID) override
    {
        return inner->FindTextureInSheet(sheet, nameID);
    }
    bool FindBufferInSheet(const ShaderPropertySheet* sheet, int32_t nameID, uint32_t& handle) override
    {
        return inner->FindBufferInSheet(sheet, nameID, handle);
    }
    ShaderSheetValueBytes GetSheetValueBytes(const ShaderPropertySheet* sheet) override
    {
        return inner->GetSheetValueBytes(sheet);
    }
};
SamplerCheckedLookup s_CheckedLookup;

// Never returns null data: an unset name, no installed lookup and a value found nowhere all give
// the zero values with the default source. ResolveStateFloat and ComputeStateValueHash dereference
// the result on the strength of that.
ShaderValueLookup LookupValue(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                              FastPropertyName name, ShaderPropertyKind kind)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    if (name.index == -1 || lookup == nullptr)
        return ShaderValueLookup{kZeroValues, -1, 1, kPropertyDefault};
    ShaderValueLookup found = lookup->FindValue(first, second, name.index, kind);
    if (found.data == nullptr)
        found = ShaderValueLookup{kZeroValues, -1, 1, kPropertyDefault};
    return found;
}

// The warm-up's triangle: every channel of the standard layout (position, normal, tangent, colour
// and two texture coordinates), so any vertex program finds its inputs.
const uint32_t kDummyVertexStride = 60;

// The channel sizes add up to the stride: 12 + 12 + 16 + 4 + 8 + 8 = 60. A channel added here
// needs kDummyVertexStride raised by its size, because the warm-up requests and clears its
// vertices by that constant.
VertexChannelsInfo DummyVertexLayout()
{
    VertexChannelsInfo layout = {};
    layout.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    layout.channels[1] = ChannelInfo{0, 12, kVertexFormatFloat, 3};
    layout.channels[2] = ChannelInfo{0, 24, kVertexFormatFloat, 4};
    layout.channels[3] = ChannelInfo{0, 40, kVertexFormatUNorm8, 4};
    layout.channels[4] = ChannelInfo{0, 44, kVertexFormatFloat, 2};
    layout.channels[5] = ChannelInfo{0, 52, kVertexFormatFloat, 2};
    return layout;
}

// What the two instancing callbacks need, handed to them as untyped user data. It lives on the
// stack of DrawDummyTriangleInstanced, so it must not be used after that function returns.
struct DummyInstanceDraw
{
    DynamicVBO* vbo;
    VertexDeclaration* declaration;
    int32_t bufferCount;
};

// The draw needs its instance buffers filled but no meaningful contents, so they are all zeros. A
// buffer without a block is skipped.
void ZeroInstances(void* userData, void* const* blocks, const uint32_t* sizes, uint32_t, uint32_t, JobFence&)
{
    const DummyInstanceDraw& draw = *static_cast<const DummyInstanceDraw*>(userData);
    for (int32_t i = 0; i < draw.bufferCount; ++i)
        if (blocks[i] != nullptr)
            std::memset(blocks[i], 0, sizes[i]);
}

// The batch arguments are ignored: only one instance is ever requested, and the whole chunk is its
// geometry.
void DrawDummyInstances(void* userData, uint32_t, uint32_t, uint32_t)
{
    const DummyInstanceDraw& draw = *static_cast<const DummyInstanceDraw*>(userData);
    draw.vbo->DrawChunk(draw.declaration);
}

// An instancing variant is drawn through the instanced set-up, so its buffers are bound as in a
// real instanced draw; a layout that cannot be instanced draws plainly.
void DrawDummyTriangleInstanced(GfxDevice& device, DynamicVBO& vbo, VertexDeclaration* declaration,
                                ShaderFormSubProgram* const* chosen)
{
    const GpuProgramParameters* parameters[ShaderFormPass::kStageCount] = {};
    for (int stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
        parameters[stage] = chosen[stage] != nullptr ? &chosen[stage]->GetParameters() : nullptr;
    InstancingProperties layout;
    if (!layout.InitFromPrograms(parameters, ShaderFormPass::kStageCount) || !layout.IsInstanced())
    {
        vbo.DrawChunk(declaration);
        return;
    }
    DummyInstanceDraw draw = {&vbo, declaration, layout.GetConstantBufferCount()};
    Instancing::InstancedDrawCallbacks callbacks;
    callbacks.fill = &ZeroInstances;
    callbacks.draw = &DrawDummyInstances;
    callbacks.userData = &draw;
    Instancing::DrawInstancedWithCallbacks(device, layout, 1, callbacks);
}
} // namespace

void SetGrabPassServices(const GrabPassServices& services)
{
    s_GrabServices = services;
}

// The map holds the sheets that PrepareGrabPass created, so they are released before the records
// go; clearing alone would lose the last pointers to them. The grab textures are not released
// here.
void ClearGrabPassMap(GrabPassMap& map)
{
    for (auto& entry : map)
        if (entry.second.properties != nullptr)
            entry.second.properties->Release();
    map.clear();
}

// A literal ignores both sheets. A property gives its value, or 0 where the lookup finds none.
float ResolveStateFloat(const SerializedShaderFloatValue& value, const ShaderPropertySheet* first,
                        const ShaderPropertySheet* second)
{
    if (value.name.index == -1)
        return value.val;
    const ShaderValueLookup found = LookupShaderFloat(first, second, value.name);
    return *static_cast<const float*>(found.data);
}

ShaderValueLookup LookupShaderFloat(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                    FastPropertyName name)
{
    return LookupValue(first, second, name, kShaderPropertyFloat);
}

ShaderValueLookup LookupShaderVector(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                     FastPropertyName name)
{
    return LookupValue(first, second, name, kShaderPropertyVector);
}

ShaderValueLookup LookupShaderMatrix(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                     FastPropertyName name)
{
    return LookupValue(first, second, name, kShaderPropertyMatrix);
}

ShaderBufferLookup LookupShaderBuffer(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                      FastPropertyName name)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    if (name.index == -1 || lookup == nullptr)
        return ShaderBufferLookup{0, -1, kPropertyDefault};
    return lookup->FindBuffer(first, second, name.index);
}

// Tries the sources in order. A built-in name is answered by the device alone, a plain one by the
// first sheet and then the second, and whatever fails ends at the default texture of the
// dimension. The returned pointer refers into the device's values, a sheet or this thread's
// defaults, so it is meant for immediate use and not for keeping.
ShaderTextureLookup LookupShaderTexture(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                        FastPropertyName name, int32_t dimension)
{
    // A request for dimension 1 takes a texture of any dimension; the others need an exact match.
    const auto accepts = [dimension](const ShaderTextureValue& value)
    { return value.dimension == dimension || dimension == 1; };
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    const auto builtin = [device](int32_t nameID) -> const ShaderTextureValue*
    {
        if (device == nullptr || (static_cast<uint32_t>(nameID) & FastPropertyName::kTagMask) !=
                                     FastPropertyName::kBuiltinTextureTag)
            return nullptr;
        const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(nameID) & FastPropertyName::kIndexMask);
        // A name can carry the right tag and still lie beyond the built-in textures, so the index
        // is checked before the array is read.
        return index < kShaderTexCount ? &device->GetBuiltinValues().textures[index] : nullptr;
    };
    if (name.index != -1 && name.IsBuiltin())
    {
        const ShaderTextureValue* value = builtin(name.index);
        if (value != nullptr && value->textureID != 0 && accepts(*value))
            return ShaderTextureLookup{value, name.index, kPropertyFromBuiltin};
    }
    else if (name.index != -1)
    {
        ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
        // With the checked wrapper installed, the data layer behind it is asked directly. If there
        // is no lookup at all, data is null and the loop below does not run.
        ShaderPropertyLookup* data = lookup == &s_CheckedLookup ? s_CheckedLookup.inner : lookup;
        const ShaderPropertySheet* sheets[2] = {first, second};
        for (int s = 0; s < 2 && data != nullptr; ++s)
        {
            const ShaderTextureValue* value = data->FindTextureInSheet(sheets[s], name.index);
            if (value == nullptr)
                continue;
            const int32_t source = s == 0 ? kPropertyFromLocalSheet : kPropertyFromGlobalSheet;
            // An entry that is empty or of another dimension does not end the search; the second
            // sheet still gets its turn.
            if (value->textureID != 0 && accepts(*value))
                return ShaderTextureLookup{value, -1, source};
            // An entry without a texture of its own may name a built-in one, which is then
            // followed to the device's current texture. The result carries that built-in name
            // where a sheet's own texture gives -1.
            if (value->textureID == 0 && value->builtinName != -1)
            {
                const ShaderTextureValue* followed = builtin(value->builtinName);
                if (followed != nullptr && followed->textureID != 0)
                    return ShaderTextureLookup{followed, value->builtinName, kPropertyFromBuiltin};
            }
        }
    }
    // Per thread: render jobs look textures up concurrently.
    thread_local ShaderTextureValue s_Defaults[kTextureDimensionCount];
    // A dimension outside the table, such as -1, uses entry 2. The entry is rewritten at each use,
    // so a pointer handed out earlier on this thread for the same dimension shows the newest
    // values.
    const int32_t index = dimension >= 0 && dimension < kTextureDimensionCount ? dimension : 2;
    s_Defaults[index] = ShaderTextureValue{GetDefaultTextureIDForDimension(index).m_ID, index, {0, 0, 0}, -1};
    return ShaderTextureLookup{&s_Defaults[index], -1, kPropertyDefault};
}

// Both units are written before the check, so a mismatch still gives a filled binding, only with
// the default texture of the dimension in place of the caller's.
void BindTextureWithSamplerCheck(const ShaderTextureValue& texture, int32_t textureUnit, int32_t samplerUnit,
                                 bool samplerMultisampled, GfxTextureBinding& binding)
{
    binding.textureUnit = textureUnit;
    binding.samplerUnit = samplerUnit;
    // The entry's class flag: a render texture bound with its samples.
    const bool textureMultisampled = texture.reserved[2] != 0;
    if (textureMultisampled != samplerMultisampled)
    {
        ErrorString(textureMultisampled
                        ? "A multisampled texture being bound to a non-multisampled sampler. Disabling in order to "
                          "avoid undefined behavior. Please use Texture2DMS in the shader."
                        : "A non-multisampled texture being bound to a multisampled sampler. Disabling in order to "
                          "avoid undefined behavior. Please enable the bindMS flag on the texture.");
        binding.multisampled = textureMultisampled ? 1 : 0;
        binding.textureID = GetDefaultTextureIDForDimension(texture.dimension).m_ID;
        return;
    }
    binding.multisampled = samplerMultisampled ? 1 : 0;
    // An ID of 0 counts as no texture and is replaced by the default of the entry's dimension.
    binding.textureID =
        texture.textureID != 0 ? texture.textureID : GetDefaultTextureIDForDimension(texture.dimension).m_ID;
}

// Resolves each state value against the sheets and narrows it to its field. Enum values are
// clamped before the cast to a byte, so 300 as a blend factor ends as 10 and not as 44. The raster
// part must be built before the stencil part, which reads the cull mode.
void BuildPassStateDescriptions(const SerializedShaderState& state, const ShaderPropertySheet* first,
                                const ShaderPropertySheet* second, GfxBlendState& blend, GfxDepthState& depth,
                                GfxRasterState& raster, GfxStencilState& stencil)
{
    const auto value = [&](const SerializedShaderFloatValue& v) { return ResolveStateFloat(v, first, second); };
    blend = GfxBlendState();
    // Targets 1 to 7 keep their default description unless blending is separate.
    const int targets = state.rtSeparateBlend ? 8 : 1;
    for (int i = 0; i < targets; ++i)
    {
        const SerializedShaderRTBlendState& source = state.rtBlend[i];
        GfxBlendTargetState& target = blend.targets[i];
        target.writeMask = static_cast<uint8_t>(ClampInt(value(source.colMask), 0, 15));
        target.srcBlend = static_cast<uint8_t>(ClampInt(value(source.srcBlend), 0, 10));
        target.dstBlend = static_cast<uint8_t>(ClampInt(value(source.destBlend), 0, 10));
        target.srcBlendAlpha = static_cast<uint8_t>(ClampInt(value(source.srcBlendAlpha), 0, 10));
        target.dstBlendAlpha = static_cast<uint8_t>(ClampInt(value(source.destBlendAlpha), 0, 10));
        target.blendOp = static_cast<uint8_t>(ClampInt(value(source.blendOp), 0, 35));
        target.blendOpAlpha = static_cast<uint8_t>(ClampInt(value(source.blendOpAlpha), 0, 35));
    }
    blend.alphaToMask = value(state.alphaToMask) != 0.0f ? 1 : 0;
    blend.separateMRTBlend = state.rtSeparateBlend ? 1 : 0;

    depth.depthWrite = value(state.zWrite) != 0.0f ? 1 : 0;
    depth.depthFunc = static_cast<uint8_t>(ClampInt(value(state.zTest), 0, 8));

    raster = GfxRasterState();
    raster.cullMode = static_cast<uint32_t>(ClampInt(value(state.culling), 0, 2));
    // The constant bias is an integer and the slope bias a float: -1.5 units become -1, while a
    // factor of -1.5 is kept.
    raster.depthBias = TruncateInt(value(state.offsetUnits));
    raster.slopeScaledDepthBias = value(state.offsetFactor);
    raster.depthClip = static_cast<uint8_t>(ClampInt(value(state.zClip), 0, 1));

    stencil = GfxStencilState();
    // The masks keep their low eight bits instead of being clamped: 255 stays 255, and 256 would
    // become 0.
    stencil.readMask = static_cast<uint8_t>(TruncateInt(value(state.stencilReadMask)));
    stencil.writeMask = static_cast<uint8_t>(TruncateInt(value(state.stencilWriteMask)));
    // With the general operation at its defaults the two face operations stand on their own.
    // Otherwise it serves both faces when neither is culled, and only the visible one when a face
    // is.
    if (IsDefaultStencilOp(state.stencilOp))
    {
        FillStencilFace(state.stencilOpFront, first, second, stencil.front, stencil);
        FillStencilFace(state.stencilOpBack, first, second, stencil.back, stencil);
    }
    else
    {
        // With one face culled the general operation serves the other.
        const SerializedStencilOp& front = raster.cullMode == kCullFront ? state.stencilOpFront : state.stencilOp;
        const SerializedStencilOp& back = raster.cullMode == kCullBack ? state.stencilOpBack : state.stencilOp;
        FillStencilFace(front, first, second, stencil.front, stencil);
        FillStencilFace(back, first, second, stencil.back, stencil);
    }
}

// Looks, creates, then looks again under the write lock, because another thread may have added the
// same key while the objects were being made. The device calls stay outside the lock. True goes
// only to the caller whose objects went in, and keys stay unique within a pass.
bool EnsureStateObjects(ShaderFormPass& pass, uint32_t key, const ShaderPropertySheet* first,
                        const ShaderPropertySheet* second)
{
    ShaderFormPass::StateObjects existing = {};
    if (FindStateObjects(pass, key, existing))
        return false;
    const ShaderFormPass::StateObjects created = CreateStateObjects(pass.m_State, first, second, key);
    pass.m_StateObjectsLock.WriteLock();
    bool added = true;
    for (const ShaderFormPass::StateObjects& entry : pass.m_StateObjects)
        added = added && entry.key != key;
    if (added)
    {
        pass.m_StateObjects.push_back(created);
        // An application that fell back to the key-0 objects must now find these.
        AdvanceVariantChoiceEpoch();
    }
    pass.m_StateObjectsLock.WriteUnlock();
    return added;
}

// Gives each pass of each subshader its objects for one key, made from the same two sheets. A pass
// that already has the key is left as it is, so the key must change when the values in the sheets
// do.
void EnsureStateObjectsForAllPasses(ShaderFormShader& shader, uint32_t key, const ShaderPropertySheet* first,
                                    const ShaderPropertySheet* second)
{
    for (ShaderFormSubShader* subShader : shader.m_SubShaders)
        for (ShaderFormPass* pass : subShader->m_Passes)
            EnsureStateObjects(*pass, key, first, second);
}

// Each name comes out once, in the order of its first appearance. ComputeStateValueHash relies on
// that order being the same at every call for a shader. Whatever the list held before is dropped.
void CollectStatePropertyNames(const ShaderFormShader& shader, std::vector<FastPropertyName>& names)
{
    names.clear();
    for (const ShaderFormSubShader* subShader : shader.m_SubShaders)
        for (const ShaderFormPass* pass : subShader->m_Passes)
            ForEachStateValue(pass->m_State,
                              [&](const SerializedShaderFloatValue& value)
                              {
                                  if (value.name.index != -1 &&
                                      std::find(names.begin(), names.end(), value.name) == names.end())
                                      names.push_back(value.name);
                              });
}

// Hashes the values and not the names, so two results can be compared only for the same shader. A
// property that is not found counts as 0. A shader whose state reads no properties hashes an empty
// range and gets the same number each time.
uint32_t ComputeStateValueHash(const ShaderFormShader& shader, const ShaderPropertySheet* first,
                               const ShaderPropertySheet* second)
{
    std::vector<FastPropertyName> names;
    CollectStatePropertyNames(shader, names);
    std::vector<float> values;
    values.reserve(names.size());
    for (FastPropertyName name : names)
        values.push_back(*static_cast<const float*>(LookupShaderFloat(first, second, name).data));
    return XXH32(values.data(), values.size() * sizeof(float), kHashSeed);
}

namespace
{
// Whether the variants chosen for the pass stand in for the error shader's: a fragment program of the
// combined GLSL kind needs its vertex half.
bool MissesCombinedVertex(ShaderFormSubProgram* const results[ShaderFormPass::kStageCount])
{
    const ShaderFormSubProgram* fragment = results[kShaderFragment];
    const GpuProgram* fragmentProgram = fragment != nullptr ? fragment->GetGpuProgram() : nullptr;
    // A fragment variant whose GPU program does not exist yet is not judged, so the answer for the
    // same variants can change once the program is made.
    return results[kShaderVertex] == nullptr && fragmentProgram != nullptr &&
           fragmentProgram->m_BackendValue == kCombinedGLSLProgram;
}

// The selection proper; clean is set when every stage answered without a failure, so the answer is
// the programs' cached one and may be remembered.
bool SelectVariants(ShaderFormPass& pass, const ShaderKeywordSet& keywords, Shader* shader,
                    ShaderFormSubProgram* results[ShaderFormPass::kStageCount], bool& clean)
{
    clean = false;
    // Counts across all rounds of the outer loop, so the tenth failure ends the retries no matter
    // which stage or round it came from.
    int failures = 0;
    bool noted = false;
    bool selectionFailed = false;
    bool useErrorShader = false;
    for (;;)
    {
        // Each round starts from nothing, as the variants just removed may have been among the
        // last round's choices. Stage 0 is never asked for a program, so its entry stays null.
        for (int stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
            results[stage] = nullptr;
        for (int stage = 1; stage < ShaderFormPass::kStageCount; ++stage)
        {
            ShaderFormProgram* program = pass.GetProgram(stage);
            if (program == nullptr)
                continue;
            ShaderKeywordSet chosen;
            int status = ShaderFormProgram::kStatusFound;
            ShaderFormSubProgram* variant = program->GetMatchingSubProgram(keywords, &chosen, status);
            // Only the failed status counts as a failure. Under any other status the variant is
            // taken as it is, even when it is null.
            if (status != ShaderFormProgram::kStatusFailed)
            {
                results[stage] = variant;
                continue;
            }
            // Both the requested set and the one the program settled on are noted with every
            // stage, so that each stage learns of the failure and not just the one that met it.
            for (int other = 1; other < ShaderFormPass::kStageCount; ++other)
            {
                if (ShaderFormProgram* otherProgram = pass.GetProgram(other))
                {
                    otherProgram->AddFailedKeywords(keywords);
                    otherProgram->AddFailedKeywords(chosen);
                }
            }
            noted = true;
            ++failures;
            if (failures < kMaxVariantFailures)
            {
                for (int cleared = 0; cleared < ShaderFormPass::kStageCount; ++cleared)
                    results[cleared] = nullptr;
                // The loop's increment turns this 0 into 1, so all stages are chosen again: an
                // earlier one may have picked its variant for the set that has just failed.
                stage = 0;
                continue;
            }
            // From the tenth failure on, the stage is left null and the remaining ones are still
            // visited; the error shader then takes over below.
            selectionFailed = true;
        }
        // The usual case: nothing failed in any round, and the programs' variant lists are left
        // alone.
        if (!noted)
        {
            useErrorShader = selectionFailed;
            break;
        }
        // The sets noted by any stage are merged without duplicates, so the same sets are removed
        // from every stage's program.
        std::vector<ShaderKeywordSet> failed;
        for (int stage = 1; stage < ShaderFormPass::kStageCount; ++stage)
            if (ShaderFormProgram* program = pass.GetProgram(stage))
                for (const ShaderKeywordSet& set : program->GetFailedKeywords())
                    if (std::find(failed.begin(), failed.end(), set) == failed.end())
                        failed.push_back(set);
        bool removedAny = false;
        for (int stage = 1; stage < ShaderFormPass::kStageCount; ++stage)
        {
            ShaderFormProgram* program = pass.GetProgram(stage);
            if (program == nullptr)
                continue;
            const int before = program->GetSubProgramCount();
            program->RemoveSubProgramsWithKeywords(failed);
            removedAny = removedAny || program->GetSubProgramCount() < before;
            // One program left without a valid state breaks the whole pass, and the mark stays on
            // the pass after this call.
            if (!program->IsValid())
                pass.m_Broken = true;
        }
        // A round is repeated only if it made some program shorter, since only then does the next
        // selection face another list. Counts can only fall and failures are capped, so the outer
        // loop ends.
        if (removedAny)
        {
            if (failures < kMaxVariantFailures)
            {
                selectionFailed = selectionFailed || pass.m_Broken;
                continue;
            }
            useErrorShader = true;
            break;
        }
        // Reached when there was nothing left to remove. Choices made after a failure stand if the
        // retries succeeded and the pass is not broken, but clean stays false, so they are not
        // remembered.
        useErrorShader = selectionFailed || pass.m_Broken;
        break;
    }
    if (!useErrorShader)
        useErrorShader = MissesCombinedVertex(results);
    clean = !noted && !useErrorShader;
    if (!useErrorShader)
        return true;
    const bool found = UseErrorShaderVariants(results);
    // Without a noted failure the only way here is a missing combined vertex half, and the shader
    // is queued for replacement. After failures it is queued to be evaluated again instead.
    if (noted)
        Shader::QueueReevaluate(shader);
    else
        Shader::QueueReplaceWithErrorShader(shader);
    return found;
}

// A thread's last answers for a pass and keyword set: the variants with their GPU programs and
// parameters, and the state objects for one state key. Pass application runs per draw on every
// render thread, and the programs' shared caches cost a locked probe per stage; these answers stand
// while the variant choice epoch holds. A variant's GPU program, once made, stays until the variant
// goes, so the program lists are kept once every variant has one.
struct PassChoice
{
    // Compared by address, together with the epoch and the keywords. Null marks a slot that is
    // unused or whose last selection was not clean.
    const ShaderFormPass* pass = nullptr;
    uint64_t epoch = 0;
    ShaderKeywordSet keywords;
    ShaderFormSubProgram* variants[ShaderFormPass::kStageCount] = {};
    // True once each chosen variant had its GPU program; until then the two lists are filled again
    // at every use.
    bool hasPrograms = false;
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* parameters[kShaderTypeCount] = {};
    // The objects are valid for objects.key alone; an application with another state key replaces
    // them.
    bool hasObjects = false;
    // On a set's first way: whether it was written after the second.
    bool newer = false;
    // Programs and state objects kept, and the variants stand for themselves (none borrowed from the
    // error shader): a repeat only binds them. channelMask is then the vertex variant's answer.
    bool complete = false;
    // A stencil reference that reads no property, resolved once.
    bool fixedStencilRef = false;
    int32_t stencilRef = 0;
    // -1 when the answer has no vertex variant.
    int32_t channelMask = -1;
    ShaderFormPass::StateObjects objects = {};
};
// Two ways per set, so two passes or keyword sets meeting in one set do not keep pushing each
// other out.
const int kPassChoiceSetBits = 6;
// 64 sets of two make 128 answers, and each set begins at an even index.
const size_t kPassChoiceCount = 2 << kPassChoiceSetBits;

// The thread's answers live on the heap, made at its first pass: held in thread-local storage the
// 32 KB table would be copied into every thread the process starts, most of which never apply one.
thread_local PassChoice* t_PassChoices = nullptr;

// Frees the thread's table as the thread ends; only touched when the table is made.
struct PassChoiceTableOwner
{
    PassChoice* table = nullptr;
    ~PassChoiceTableOwner()
    {
        // Cleared first, so that the thread can no longer reach the table while it is being torn
        // down.
        t_PassChoices = nullptr;
        if (table == nullptr)
            return;
        for (size_t i = 0; i < kPassChoiceCount; ++i)
            table[i].~PassChoice();
        std::free(table);
    }
};
thread_local PassChoiceTableOwner t_PassChoiceOwner;

__attribute__((noinline)) PassChoice* MakeThreadPassChoices()
{
    // The system heap: the table may outlive the engine's allocators on a thread that ends late.
    PassChoice* table = static_cast<PassChoice*>(std::malloc(sizeof(PassChoice) * kPassChoiceCount));
    // Callers use the table without a check, so there is no way to go on without it.
    if (table == nullptr)
        std::abort();
    // malloc gives raw memory, so each slot has to be constructed before its epoch and pointers
    // may be read.
    for (size_t i = 0; i < kPassChoiceCount; ++i)
        new (&table[i]) PassChoice();
    // The owner frees the table at the end of the thread. t_PassChoices is a plain pointer to the
    // same memory with no destructor, which keeps the read on the common path cheap.
    t_PassChoiceOwner.table = table;
    t_PassChoices = table;
    return table;
}

inline PassChoice* ThreadPassChoices()
{
    PassChoice* table = t_PassChoices;
    return __builtin_expect(table != nullptr, 1) ? table : MakeThreadPassChoices();
}

// Mixes the pass's address with the four keyword words, takes the top six bits as a set number
// from 0 to 63 and doubles it: set 63 owns slots 126 and 127. The multiplications carry
// differences in the low bits up to where the set number is read.
PassChoice* PassChoiceSet(const ShaderFormPass& pass, const ShaderKeywordSet& keywords)
{
    const uint64_t* words = keywords.GetWords();
    uint64_t mixed = reinterpret_cast<uintptr_t>(&pass) ^ (words[0] * 0x9E3779B97F4A7C15ull) ^
                     (words[1] * 0xC2B2AE3D27D4EB4Full) ^ (words[2] * 0x165667B19E3779F9ull) ^
                     (words[3] * 0xD6E8FEB86659FD93ull);
    mixed ^= mixed >> 29;
    mixed *= 0x9E3779B97F4A7C15ull;
    return &ThreadPassChoices()[(mixed >> (64 - kPassChoiceSetBits)) * 2];
}

// All three must agree. The epoch is the caller's own reading, so an answer from before a change
// of variants or state objects is refused without anyone having to clear the table.
bool Holds(const PassChoice& slot, const ShaderFormPass& pass, uint64_t epoch, const ShaderKeywordSet& keywords)
{
    return slot.pass == &pass && slot.epoch == epoch && slot.keywords == keywords;
}

// Whether a plug-in that reserves the requested keywords may turn a cached answer down; then the
// selection always goes through the programs.
bool PluginMaySelect(const ShaderKeywordSet& keywords)
{
    return PluginShaderHooks::AnyPluginSelects() && PluginShaderHooks::ContainsReservedKeyword(keywords);
}

// The thread's answer for the pass and keywords under the epoch, or null; set is where it belongs.
PassChoice* FindHeldChoice(const ShaderFormPass& pass, const ShaderKeywordSet& keywords, uint64_t epoch,
                           PassChoice*& set)
{
    // set is given on a miss as well as on a hit. A caller left with both set and held null knows
    // that nothing may be remembered.
    set = PassChoiceSet(pass, keywords);
    return Holds(set[0], pass, epoch, keywords) ? &set[0] : Holds(set[1], pass, epoch, keywords) ? &set[1] : nullptr;
}

// The hinted answer when it is one of this thread's (a hint may come from another thread's use).
PassChoice* HintedChoice(const PassApplicationHint& hint)
{
    PassChoice* table = t_PassChoices;
    if (table == nullptr)
        return nullptr;
    // The hint's pointer is treated as a number until it proves to lie in this thread's table. The
    // subtraction is unsigned, so a null hint or an address below the table wraps to a huge offset
    // and fails the same single comparison as one above it.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(hint.choice) - reinterpret_cast<uintptr_t>(table);
    return offset < sizeof(PassChoice) * kPassChoiceCount ? &table[offset / sizeof(PassChoice)] : nullptr;
}

// SelectPassVariants through the thread's remembered answer (held, may be null; else one is written
// into set, unless set is null: nothing may be remembered); returns the variants, either the
// remembered ones or scratch filled in.
ShaderFormSubProgram* const* SelectPassVariantsRemembered(ShaderFormPass& pass, const ShaderKeywordSet& keywords,
                                                          Shader* shader, uint64_t epoch, PassChoice* set,
                                                          PassChoice* held,
                                                          ShaderFormSubProgram* scratch[ShaderFormPass::kStageCount],
                                                          PassChoice*& remembered)
{
    // Checked again for a held answer, because the fragment's GPU program may have appeared since
    // the answer was written. A combined program without its vertex half must then go through the
    // full selection, which ends at the error shader.
    if (held != nullptr && !MissesCombinedVertex(held->variants))
    {
        remembered = held;
        return held->variants;
    }
    // Plain selection into the caller's scratch; the table is neither read nor written.
    if (held != nullptr || set == nullptr)
    {
        remembered = nullptr;
        SelectPassVariants(pass, keywords, shader, scratch);
        return scratch;
    }
    // The way that does not hold a current answer, else the one not written last. The selection
    // writes into it directly: copying the answer over right after it was written stalls.
    const bool firstCurrent = set[0].epoch == epoch;
    const bool secondCurrent = set[1].epoch == epoch;
    // With both ways current, the older one is overwritten: if the first is the newer, the write
    // goes to the second, and the other way round. The flag on set[0] is then brought up to date
    // for the way chosen.
    PassChoice& slot = !firstCurrent ? set[0] : !secondCurrent ? set[1] : set[set[0].newer ? 1 : 0];
    set[0].newer = &slot == &set[0];
    // The slot is taken out of use before its variants are overwritten. If the selection is not
    // clean it stays so, and no later search can match it.
    slot.pass = nullptr;
    slot.complete = false;
    bool clean = false;
    SelectVariants(pass, keywords, shader, slot.variants, clean);
    if (!clean)
    {
        remembered = nullptr;
        // The slot counts as empty from here on, so the caller gets its own copy of the variants
        // instead of a pointer into it.
        std::copy(slot.variants, slot.variants + ShaderFormPass::kStageCount, scratch);
        return scratch;
    }
    slot.pass = &pass;
    // This is the epoch read before the selection. If the variants changed in the meantime, the
    // answer is already out of date and will not be matched.
    slot.epoch = epoch;
    slot.keywords = keywords;
    slot.hasPrograms = false;
    slot.hasObjects = false;
    // The programs and state objects join at the answer's first reuse: a thread going through more
    // passes and keyword sets than it keeps answers for then pays little for writing them.
    remembered = nullptr;
    return slot.variants;
}

// There are two ways to hand over the parameters. A threadable device is given blocks of values
// prepared here from the material and global sheets; any other binds the programs with the global
// sheet first, and the material's properties are then laid over them.
__attribute__((always_inline)) inline void BindPassShaders(GfxDevice& device, GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                     const ShaderPropertySheet* materialSheet, const ShaderPropertySheet* global)
{
    if (IsThreadableDevice(device))
    {
        // The static_cast rests on IsThreadableDevice, which settled the question with a
        // dynamic_cast for this device class.
        GfxThreadableDevice* threadable = static_cast<GfxThreadableDevice*>(&device);
        thread_local dynamic_array<uint8_t> s_Block(kMemShader);
        // One block per thread, emptied for each bind, so that render threads do not write into
        // each other's values.
        s_Block.clear();
        GpuProgram* stagePrograms[kShaderTypeCount];
        const GpuProgramParameters* stageParameters[kShaderTypeCount];
        const uint8_t* data[kShaderTypeCount];
        PrepareShadersThreadableData(s_Block, stagePrograms, stageParameters, data, programs, parameters,
                                     materialSheet, global);
        threadable->SetShadersThreadable(stagePrograms, stageParameters, data);
    }
    else
    {
        // The device binds with the global values; the material's are applied over them.
        device.SetShadersMainThread(programs, parameters, global);
        if (materialSheet != nullptr && materialSheet->GetPropertyCount() > 0)
            device.SetShaderPropertiesCopied(*materialSheet);
    }
}

int32_t PassStencilRef(const ShaderFormPass& pass, const ShaderPropertySheet* materialSheet,
                       const ShaderPassContext& context)
{
    // Truncated but not clamped, as the reference is a number and not an enum entry.
    return TruncateInt(ResolveStateFloat(pass.m_State.stencilRef, materialSheet, &context.GetProperties()));
}

// The reference only reaches the device with the stencil state.
__attribute__((always_inline)) inline void BindPassStates(GfxDevice& device,
                                                          const ShaderFormPass::StateObjects& objects,
                                                          int32_t stencilRef, const ShaderPassContext& context,
                                                          const PassStateOverride* stateOverride)
{
    const DeviceBlendState* blend = objects.blend;
    const DeviceDepthState* depth = objects.depth;
    const DeviceRasterState* raster = objects.raster;
    const DeviceStencilState* stencil = objects.stencil;
    // Each object is replaced only where the override supplies one, so a caller can force a single
    // state and keep the pass's others. The reference has a switch of its own, since no integer
    // could stand for "not set".
    if (stateOverride != nullptr)
    {
        if (stateOverride->blend != nullptr)
            blend = stateOverride->blend;
        if (stateOverride->depth != nullptr)
            depth = stateOverride->depth;
        if (stateOverride->raster != nullptr)
            raster = stateOverride->raster;
        if (stateOverride->stencil != nullptr)
            stencil = stateOverride->stencil;
        if (stateOverride->overrideStencilRef)
            stencilRef = stateOverride->stencilRef;
    }
    device.SetBlendState(blend);
    device.SetDepthState(depth);
    device.SetRasterState(raster);
    // With stencil off in the context, nothing is sent, and the device keeps the stencil state it
    // had.
    if (context.stencilEnabled)
        device.SetStencilState(stencil, stencilRef);
}
} // namespace

// The form without memory: the answer goes straight into results, and whether it was clean is
// dropped. False means that even the error shader had no pass to offer, and then every entry is
// null.
bool SelectPassVariants(ShaderFormPass& pass, const ShaderKeywordSet& keywords, Shader* shader,
                        ShaderFormSubProgram* results[ShaderFormPass::kStageCount])
{
    bool clean = false;
    return SelectVariants(pass, keywords, shader, results, clean);
}

int32_t ApplyPass(ShaderFormPass& pass, uint32_t stateKey, const ShaderPropertySheet* materialSheet,
                  ShaderPassContext& context, Shader* shader, int passIndex, GrabPassMap* grabs,
                  ShaderFormSubProgram** outSubPrograms, const PassStateOverride* stateOverride)
{
    return ApplyPassForKeywords(pass, stateKey, materialSheet, context, context.keywords, shader, passIndex, grabs,
                                outSubPrograms, stateOverride, nullptr);
}

namespace
{
// Out of line, so a repeat of a complete answer does not pay for this frame.
__attribute__((noinline)) int32_t ApplyGrabPassForDraw(const ShaderFormPass& pass, ShaderPassContext& context,
                                                      GrabPassMap* grabs, ShaderFormSubProgram** outSubPrograms)
{
    ApplyGrabPass(pass, context, grabs);
    if (outSubPrograms != nullptr)
        for (int stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
            outSubPrograms[stage] = nullptr;
    // A grab pass binds no programs, so the caller gets null variants and the same -1 as for a
    // pass without a vertex variant.
    return -1;
}

// Pass application without a complete answer held: selects (or takes the held variants), finds the
// programs and state objects, binds them and completes the remembered answer where it may.
__attribute__((noinline)) int32_t ApplyPassSelecting(GfxDevice& device, ShaderFormPass& pass, uint32_t stateKey,
                                                    const ShaderPropertySheet* materialSheet,
                                                    ShaderPassContext& context, const ShaderKeywordSet& keywords,
                                                    Shader* shader, ShaderFormSubProgram** outSubPrograms,
                                                    const PassStateOverride* stateOverride, uint64_t epoch,
                                                    PassChoice* set, PassChoice* held)
{
    const ShaderPropertySheet* global = &context.GetProperties();
    ShaderFormSubProgram* scratch[ShaderFormPass::kStageCount];
    PassChoice* remembered = nullptr;
    // The result points either into this thread's table or at scratch, so the slot and scratch
    // must both stay unchanged until the end of the function. After a fresh selection remembered
    // is null, even though the variants were stored.
    ShaderFormSubProgram* const* variants =
        SelectPassVariantsRemembered(pass, keywords, shader, epoch, set, held, scratch, remembered);
    if (outSubPrograms != nullptr)
        for (int stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
            outSubPrograms[stage] = variants[stage];

    // Every entry is written below when these are used.
    GpuProgram* stageProgramList[kShaderTypeCount];
    const GpuProgramParameters* stageParameterList[kShaderTypeCount];
    GpuProgram* const* programs = stageProgramList;
    const GpuProgramParameters* const* parameters = stageParameterList;
    if (remembered != nullptr && remembered->hasPrograms)
    {
        programs = remembered->programs;
        parameters = remembered->parameters;
    }
    else
    {
        // Written where they are kept, as with the variants.
        GpuProgram** programList = remembered != nullptr ? remembered->programs : stageProgramList;
        const GpuProgramParameters** parameterList =
            remembered != nullptr ? remembered->parameters : stageParameterList;
        // One variant still without a GPU program keeps the lists from being marked as held, so
        // the next use asks for it again. A stage without a variant does not count against them.
        bool complete = true;
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
        {
            ShaderFormSubProgram* variant = stage > 0 ? variants[stage] : nullptr;
            programList[stage] = variant != nullptr ? variant->GetGpuProgram() : nullptr;
            parameterList[stage] = variant != nullptr ? &variant->GetParameters() : nullptr;
            complete = complete && (variant == nullptr || programList[stage] != nullptr);
        }
        if (remembered != nullptr)
            remembered->hasPrograms = complete;
        programs = programList;
        parameters = parameterList;
    }
    BindPassShaders(device, programs, parameters, materialSheet, global);

    const ShaderFormPass::StateObjects* objects = nullptr;
    ShaderFormPass::StateObjects local = {stateKey, nullptr, nullptr, nullptr, nullptr};
    if (StatePropertyMode(pass, shader) == 2)
    {
        // Some value is known only to the sheets, so objects are made for this application alone.
        // They never enter the remembered answer, which therefore cannot become complete below.
        local = CreateStateObjects(pass.m_State, materialSheet, global, stateKey);
        objects = &local;
    }
    else if (remembered != nullptr && remembered->hasObjects && remembered->objects.key == stateKey)
        objects = &remembered->objects;
    else
    {
        // Looked up into the remembered answer directly, as with the variants. The epoch was read
        // before: objects added meanwhile advance it past the remembered one.
        ShaderFormPass::StateObjects& found = remembered != nullptr ? remembered->objects : local;
        // Emptied first, since FindStateObjects leaves the record alone on a miss and the objects
        // of an earlier key would otherwise remain in it.
        found.key = stateKey;
        found.blend = nullptr;
        found.depth = nullptr;
        found.raster = nullptr;
        found.stencil = nullptr;
        // The exact key is tried first, then the pass's key-0 objects; if those are missing too,
        // they are made from the global sheet alone.
        if (!FindStateObjects(pass, stateKey, found) && !FindStateObjects(pass, 0, found))
        {
            EnsureStateObjects(pass, 0, nullptr, global);
            FindStateObjects(pass, 0, found);
        }
        if (remembered != nullptr)
        {
            // The lookup copied the entry's own key, which is 0 after a fallback. With the
            // requested key put back, the next draw with that key matches this answer.
            found.key = stateKey;
            remembered->hasObjects = true;
        }
        objects = &found;
    }
    // Resolving the reference can cost a property lookup, so it is left out while stencil is off;
    // BindPassStates does not use the 0 then.
    BindPassStates(device, *objects, context.stencilEnabled ? PassStencilRef(pass, materialSheet, context) : 0,
                   context, stateOverride);

    const ShaderFormSubProgram* vertex = variants[kShaderVertex];
    const int32_t channelMask = vertex != nullptr ? vertex->GetChannelMask() : -1;
    // Kept variants are never borrowed ones (those are not clean), and the objects stand for the key
    // only while the pass's state reads no value the sheets alone know.
    if (remembered != nullptr && remembered->hasPrograms && remembered->hasObjects && objects == &remembered->objects)
    {
        // From now on ApplyPassForKeywords can bind the slot directly. At the earliest, the first
        // application stores the variants, the second finds them held and gets here, and the third
        // takes the short way.
        remembered->complete = true;
        remembered->channelMask = channelMask;
        // A literal reference is the same for every draw. One that reads a property must be
        // resolved each time, and the 0 stored for it is not used.
        remembered->fixedStencilRef = pass.m_State.stencilRef.name.index == -1;
        remembered->stencilRef = remembered->fixedStencilRef ? TruncateInt(pass.m_State.stencilRef.val) : 0;
    }
    return channelMask;
}

} // namespace

// Returns the vertex variant's channel mask, or -1 for a grab pass or when there is no vertex
// variant. outSubPrograms, where given, needs room for kStageCount entries and is filled on every
// route. The hint is optional and only saves the search of the thread's table.
int32_t ApplyPassForKeywords(ShaderFormPass& pass, uint32_t stateKey, const ShaderPropertySheet* materialSheet,
                             ShaderPassContext& context, const ShaderKeywordSet& keywords, Shader* shader,
                             int passIndex, GrabPassMap* grabs, ShaderFormSubProgram** outSubPrograms,
                             const PassStateOverride* stateOverride, PassApplicationHint* hint)
{
    (void)passIndex;
    GfxDevice& device = GetGfxDevice();
    device.IncrementSetPassCount();
    if (pass.GetKind() == ShaderFormPass::kGrab)
        return ApplyGrabPassForDraw(pass, context, grabs, outSubPrograms);

    // Read once, before any lookup, so that whatever is stored under this number counts as old if
    // the variants or state objects change while the pass is being applied.
    const uint64_t epoch = GetVariantChoiceEpoch();
    PassChoice* set = nullptr;
    PassChoice* held = nullptr;
    if (!PluginMaySelect(keywords))
    {
        // A matching hint leaves set null, which is enough, as set matters only when nothing is
        // held. A hint that is null, stale or another thread's falls back to the search.
        PassChoice* hinted = hint != nullptr ? HintedChoice(*hint) : nullptr;
        held = hinted != nullptr && Holds(*hinted, pass, epoch, keywords) ? hinted
                                                                          : FindHeldChoice(pass, keywords, epoch, set);
    }
    // The comparison saves a store when the same answer is used again. With nothing held, the hint
    // becomes null.
    if (hint != nullptr && hint->choice != held)
        hint->choice = held;
    // A repeat of a complete answer binds it and does nothing else.
    if (held != nullptr && held->complete && held->objects.key == stateKey)
    {
        if (outSubPrograms != nullptr)
            std::copy(held->variants, held->variants + ShaderFormPass::kStageCount, outSubPrograms);
        // Only the choice of programs and state objects is remembered. The values in the material
        // and context sheets are read again for each draw, so they may change without a new epoch.
        BindPassShaders(device, held->programs, held->parameters, materialSheet, &context.GetProperties());
        const int32_t stencilRef = !context.stencilEnabled ? 0
                                   : held->fixedStencilRef ? held->stencilRef
                                                           : PassStencilRef(pass, materialSheet, context);
        BindPassStates(device, held->objects, stencilRef, context, stateOverride);
        return held->channelMask;
    }

    return ApplyPassSelecting(device, pass, stateKey, materialSheet, context, keywords, shader, outSubPrograms,
                              stateOverride, epoch, set, held);
}

int32_t ApplyPassWithExtraKeywords(ShaderFormPass& pass, uint32_t stateKey, const ShaderPropertySheet* materialSheet,
                                   ShaderPassContext& context, const ShaderKeywordSet& extraKeywords,
                                   Shader* shader, int passIndex, GrabPassMap* grabs,
                                   ShaderFormSubProgram** outSubPrograms, const PassStateOverride* stateOverride)
{
    // The extra keywords are joined into a copy, so the context's own set is the same after the
    // call.
    ShaderKeywordSet keywords = context.keywords;
    keywords.Union(extraKeywords);
    return ApplyPassForKeywords(pass, stateKey, materialSheet, context, keywords, shader, passIndex, grabs,
                                outSubPrograms, stateOverride, nullptr);
}

// Hashes the pass's address, the keyword words and the parameter block of each chosen variant. The
// address makes the result fit for comparison within one run of the process only. Selecting the
// variants goes through SelectPassVariants, so a call can also remove failed variants and queue
// work for the shader.
uint32_t ComputeParametersHash(ShaderFormPass& pass, const ShaderKeywordSet& keywords, const ShaderPropertySheet* sheet,
                               Shader* shader)
{
    XXH32_state_t* state = XXH32_createState();
    XXH32_reset(state, kHashSeed);
    const ShaderFormPass* identity = &pass;
    XXH32_update(state, &identity, sizeof(identity));
    XXH32_update(state, keywords.GetWords(), sizeof(ShaderKeywordSet));
    ShaderFormSubProgram* variants[ShaderFormPass::kStageCount];
    SelectPassVariants(pass, keywords, shader, variants);
    dynamic_array<uint8_t> block(kMemTempAlloc);
    for (int stage = 1; stage < ShaderFormPass::kStageCount; ++stage)
    {
        if (variants[stage] == nullptr)
            continue;
        // Emptied for each stage, so that one stage's bytes do not enter the hash again with the
        // next.
        block.clear();
        WriteShaderParamsBlock(variants[stage]->GetParameters(), sheet, block);
        if (!block.empty())
            XXH32_update(state, block.data(), block.size());
    }
    const uint32_t hash = XXH32_digest(state);
    XXH32_freeState(state);
    return hash;
}

// A negative time asks for the time manager's current time, or for 0 when there is no manager. The
// deltas are 0 without one, and the other overload then raises them to 0.005.
void SetShaderTimeValues(float time)
{
    TimeManager* timeManager = GetTimeManagerPtr();
    float dt = 0.0f;
    float sdt = 0.0f;
    if (timeManager != nullptr)
    {
        if (time < 0.0f)
            time = static_cast<float>(timeManager->GetCurTime());
        dt = timeManager->GetDeltaTime();
        sdt = timeManager->GetSmoothDeltaTime();
    }
    else if (time < 0.0f)
        time = 0.0f;
    SetShaderTimeValues(time, dt, sdt);
}

void SetShaderTimeValues(float t, float deltaTime, float smoothDeltaTime)
{
    if (!IsGfxDevice())
        return;
    const float kPi = 3.1415927f;
    // Held within 0.005 to 0.2, so a delta of zero does not divide by zero and the reciprocals
    // below stay between 5 and 200.
    const float dt = std::max(0.005f, std::min(0.2f, deltaTime));
    const float sdt = std::max(0.005f, std::min(0.2f, smoothDeltaTime));
    // Uses the delta as given and not the clamped one: t = 10 with a delta of 0.5 gives 9.5,
    // although dt is held at 0.2.
    const float last = t - deltaTime;
    DeviceBuiltinValues& values = GetGfxDevice().GetBuiltinValuesForUpdate();
    // For t = 20 this is (1, 20, 40, 60).
    values.vectors[kShaderVecTime] = Vector4f{t / 20.0f, t, 2.0f * t, 3.0f * t};
    values.vectors[kShaderVecLastTime] = Vector4f{last / 20.0f, last, 2.0f * last, 3.0f * last};
    values.vectors[kShaderVecSinTime] = Vector4f{std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)};
    values.vectors[kShaderVecCosTime] = Vector4f{std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)};
    // For a time of zero or more each part stays below pi, however long the program has been
    // running.
    values.vectors[kShaderVecPiTime] =
        Vector4f{std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)};
    values.vectors[kShaderVecDeltaTime] = Vector4f{dt, 1.0f / dt, sdt, 1.0f / sdt};
    values.dirty = true;
}

// Gives the map one record for the name, with a texture and a sheet that holds it, and puts the
// texture into the context. Copying the target into it is left to ApplyGrabPass, at the first pass
// that uses the name. Nothing is added when the name is already there, when the service reports no
// current camera, or when no texture is given.
void PrepareGrabPass(GrabPassMap& map, const ShaderFormPass& pass, ShaderPassContext& context)
{
    const FastPropertyName name = pass.m_GrabTextureName.IsValid() ? pass.m_GrabTextureName : GrabTextureName();
    if (map.count(name.index) != 0 || s_GrabServices.getGrabTexture == nullptr)
        return;
    if (s_GrabServices.hasCurrentCamera != nullptr && !s_GrabServices.hasCurrentCamera())
        return;
    bool alreadyGrabbed = false;
    GrabPassRecord record;
    record.texture = s_GrabServices.getGrabTexture(name, name == GrabTextureName(), alreadyGrabbed, record.rect);
    if (record.texture == nullptr)
        return;
    record.properties = CreatePropertySheet(kMemShader);
    TexturePropertyNames names(name);
    // A scale of 1 and an offset of 0 leave the texture coordinates as they are.
    record.properties->SetTextureAndScaleOffset(names, record.texture, Vector4f{1.0f, 1.0f, 0.0f, 0.0f});
    record.flags = name == GrabTextureName() ? GrabPassRecord::kDefaultName : 0;
    context.GetProperties().CopyTextureProperty(names, *record.properties);
    // Inserted last, so that each return above leaves the map as it was.
    map[name.index] = record;
}

void ReleaseGrabTextures()
{
    if (s_GrabServices.releaseGrabTextures != nullptr)
        s_GrabServices.releaseGrabTextures();
}

void ForgetGrabTextures()
{
    if (s_GrabServices.forgetGrabTextures != nullptr)
        s_GrabServices.forgetGrabTextures();
}

// Applies each listed variant to the passes of its type and draws a zeroed triangle with it, so
// that programs and the driver's own preparation are dealt with now and not at the first real
// draw. The passes use the shader's default properties and state key 0.
void WarmUpShaderVariants(const std::vector<ShaderVariantWarmUpEntry>& collection)
{
    if (collection.empty() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Only a frame begun here is ended here; a caller already inside one finds it still open
    // afterwards.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    if (!device.IsValidState())
    {
        if (beganFrame)
            device.EndFrame();
        return;
    }
    // The null device draws nothing, so there is nothing to prepare geometry for.
    DynamicVBO* vbo = device.GetRenderer() != kGfxRendererNone ? device.GetDynamicVBO() : nullptr;
    VertexDeclaration* declaration = nullptr;
    if (vbo != nullptr)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        // If no chunk is to be had, the passes are still applied, which chooses and binds the
        // variants; only the draws drop out.
        if (vbo->GetChunk(kDummyVertexStride, 3, 0, 0, kPrimitiveTriangles, &vertices, &indices) && vertices != nullptr)
        {
            // The three vertices hold the same zeros, so by their positions the triangle has no
            // area.
            std::memset(vertices, 0, kDummyVertexStride * 3);
            vbo->ReleaseChunk(3, 0);
            declaration = device.GetVertexDeclaration(DummyVertexLayout(), 0);
        }
        else
            vbo = nullptr;
    }
    {
        // Declared inside the braces so that its destructor runs before EndFrame.
        SavedDeviceMatrices savedMatrices(device);
        SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);

        const int32_t maximumLOD = GetGlobalMaximumShaderLOD();
        const int32_t instancingKeyword = GetShaderKeywordIndex("INSTANCING_ON");
        for (const ShaderVariantWarmUpEntry& entry : collection)
        {
            ShaderFormShader* form = entry.shader != nullptr ? entry.shader->GetShaderFormShader() : nullptr;
            if (form == nullptr)
                continue;
            for (const auto& variant : entry.variants)
            {
                // Pass types outside 0 to 14 are skipped before any pass is searched.
                if (variant.second < 0 || variant.second > 14)
                    continue;
                for (ShaderFormSubShader* subShader : form->m_SubShaders)
                {
                    if (subShader->m_LOD > maximumLOD)
                        continue;
                    for (size_t i = 0; i < subShader->m_Passes.size(); ++i)
                    {
                        ShaderFormPass& pass = *subShader->m_Passes[i];
                        if (pass.GetKind() != ShaderFormPass::kNormal || pass.m_PassType != variant.second)
                            continue;
                        // The context is made anew for each pass, so the keywords set on it do not
                        // reach the default context or the next pass.
                        ShaderPassContext context(GetDefaultPassContext());
                        context.keywords = variant.first;
                        ShaderFormSubProgram* chosen[ShaderFormPass::kStageCount] = {};
                        // -1 means there is no vertex variant to draw with. vbo is tested only
                        // after the application, which is wanted even when there is no geometry.
                        if (ApplyPass(pass, 0, form->m_DefaultProperties, context, entry.shader, static_cast<int>(i),
                                      nullptr, chosen, nullptr) == -1 ||
                            vbo == nullptr)
                            continue;
                        // The index is negative when the keyword is not known, so it is tested
                        // before IsEnabled is given it.
                        const bool instanced = instancingKeyword >= 0 && variant.first.IsEnabled(instancingKeyword) &&
                                               pass.m_HasInstancingVariant && Instancing::IsSupported();
                        if (instanced)
                            DrawDummyTriangleInstanced(device, *vbo, declaration, chosen);
                        else
                            vbo->DrawChunk(declaration);
                    }
                }
            }
        }

    }
    if (beganFrame)
        device.EndFrame();
}

void InitializePassApplication()
{
    CreateDefaultPassContext();
    // inner must be set before the wrapper is installed, because its methods forward at once. A
    // second call finds the wrapper already installed and leaves it; wrapping it around itself
    // would recurse without end.
    ShaderPropertyLookup* current = GetShaderPropertyLookup();
    if (current != nullptr && current != &s_CheckedLookup)
    {
        s_CheckedLookup.inner = current;
        SetShaderPropertyLookup(&s_CheckedLookup);
    }
    SetShaderTimeValues(0.0f);
}

// Puts the data layer's lookup back before inner is cleared, so that the installed lookup never
// forwards to null. If another lookup has been installed in the meantime, it is left in place.
void CleanupPassApplication()
{
    if (GetShaderPropertyLookup() == &s_CheckedLookup)
        SetShaderPropertyLookup(s_CheckedLookup.inner);
    s_CheckedLookup.inner = nullptr;
    DestroyDefaultPassContext();
}

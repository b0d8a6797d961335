#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PassApplicationHint.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

class Shader;
class ShaderFormShader;
class ShaderFormSubProgram;
class ShaderPassContext;
class ShaderPropertySheet;
class ShaderSheetTexture;
struct GfxTextureBinding;

// Replaces state objects or the stencil reference for one application; null members keep the pass's.
struct PassStateOverride
{
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;
    bool overrideStencilRef = false;
    int32_t stencilRef = 0;
};

// One render loop's grab of a named texture.
struct GrabPassRecord
{
    enum
    {
        kDefaultName = 1,
        kGrabbed = 2,
    };
    ShaderPropertySheet* properties = nullptr;
    ShaderSheetTexture* texture = nullptr;
    GfxRectInt rect = {0, 0, 0, 0};
    uint32_t flags = 0;
};

// The grabs of one render loop by texture name id; the loop releases them with ClearGrabPassMap.
typedef std::map<int32_t, GrabPassRecord> GrabPassMap;
void ClearGrabPassMap(GrabPassMap& map);

// What grabbing needs of cameras and temporary render textures, filled in by the camera code. With
// no current camera (hasCurrentCamera null or false) a grab does nothing.
struct GrabPassServices
{
    bool (*hasCurrentCamera)();
    // A temporary texture for the grab: for the default name a fresh one each time; for other names
    // the one of the current camera's list (alreadyGrabbed set) or a new one added to it. Null when
    // none can be made. rect: the area of the current target that the grab copies.
    ShaderSheetTexture* (*getGrabTexture)(FastPropertyName name, bool defaultName, bool& alreadyGrabbed,
                                          GfxRectInt& rect);
    // Copies the current render target's pixels in rect into the texture.
    void (*copyCurrentTarget)(ShaderSheetTexture* texture, const GfxRectInt& rect);
    // End of a camera: the grab textures go back to the temporary pool.
    void (*releaseGrabTextures)();
    // Graphics reset: the grab textures are forgotten without releasing them.
    void (*forgetGrabTextures)();
};
void SetGrabPassServices(const GrabPassServices& services);

// Binds one pass for a draw: variants for the context's keywords, their parameters from the material
// sheet and the global properties, and the render state. Answers the vertex variant's channel mask,
// or -1 with no vertex variant or for a grab pass. outSubPrograms (six entries, may be null) gets the
// chosen variants.
int32_t ApplyPass(ShaderFormPass& pass, uint32_t stateKey, const ShaderPropertySheet* materialSheet,
                  ShaderPassContext& context, Shader* shader, int passIndex, GrabPassMap* grabs,
                  ShaderFormSubProgram** outSubPrograms, const PassStateOverride* stateOverride);
// The same with the variants chosen for the given keywords in place of the context's (the context's
// keywords are neither read nor changed); hint may be null.
int32_t ApplyPassForKeywords(ShaderFormPass& pass, uint32_t stateKey, const ShaderPropertySheet* materialSheet,
                             ShaderPassContext& context, const ShaderKeywordSet& keywords, Shader* shader,
                             int passIndex, GrabPassMap* grabs, ShaderFormSubProgram** outSubPrograms,
                             const PassStateOverride* stateOverride, PassApplicationHint* hint);
// The same with extra keywords (a render node's) joined to the context's for the call.
int32_t ApplyPassWithExtraKeywords(ShaderFormPass& pass, uint32_t stateKey, const ShaderPropertySheet* materialSheet,
                                   ShaderPassContext& context, const ShaderKeywordSet& extraKeywords,
                                   Shader* shader, int passIndex, GrabPassMap* grabs,
                                   ShaderFormSubProgram** outSubPrograms, const PassStateOverride* stateOverride);

// The variants of the pass's stages (index = stage) for the keywords; the error shader's first
// variants when the pass cannot be drawn (the shader is then queued for a look at the next
// Shader::HandleErrors). False when not even those exist.
bool SelectPassVariants(ShaderFormPass& pass, const ShaderKeywordSet& keywords, Shader* shader,
                        ShaderFormSubProgram* results[ShaderFormPass::kStageCount]);

// The four render-state descriptions of a pass with property values from the two sheets, clamped.
void BuildPassStateDescriptions(const SerializedShaderState& state, const ShaderPropertySheet* first,
                                const ShaderPropertySheet* second, GfxBlendState& blend, GfxDepthState& depth,
                                GfxRasterState& raster, GfxStencilState& stencil);
// Adds the key's state objects to the pass's cache unless present; true when it added them.
bool EnsureStateObjects(ShaderFormPass& pass, uint32_t key, const ShaderPropertySheet* first,
                        const ShaderPropertySheet* second);
void EnsureStateObjectsForAllPasses(ShaderFormShader& shader, uint32_t key, const ShaderPropertySheet* first,
                                    const ShaderPropertySheet* second);
// The property names the render states of the shader's passes read, each once, in pass order.
void CollectStatePropertyNames(const ShaderFormShader& shader, std::vector<FastPropertyName>& names);
// Hash of the float values of those properties, in list order.
uint32_t ComputeStateValueHash(const ShaderFormShader& shader, const ShaderPropertySheet* first,
                               const ShaderPropertySheet* second);
// Hash of the pass, the keywords and the parameter blocks of the variants chosen for them.
uint32_t ComputeParametersHash(ShaderFormPass& pass, const ShaderKeywordSet& keywords, const ShaderPropertySheet* sheet,
                               Shader* shader);

// Value look-ups: first sheet, second sheet, the device's built-in values, then the default.
ShaderValueLookup LookupShaderFloat(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                    FastPropertyName name);
ShaderValueLookup LookupShaderVector(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                     FastPropertyName name);
ShaderValueLookup LookupShaderMatrix(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                     FastPropertyName name);
ShaderBufferLookup LookupShaderBuffer(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                      FastPropertyName name);
// dimension 1 accepts any.
ShaderTextureLookup LookupShaderTexture(const ShaderPropertySheet* first, const ShaderPropertySheet* second,
                                        FastPropertyName name, int32_t dimension);
// A state value: its own float, or its property's.
float ResolveStateFloat(const SerializedShaderFloatValue& value, const ShaderPropertySheet* first,
                        const ShaderPropertySheet* second);

// A binding of the texture at the units; a texture whose multisampling does not match the sampler's
// is refused with an error and the default texture of its dimension is bound instead.
void BindTextureWithSamplerCheck(const ShaderTextureValue& texture, int32_t textureUnit, int32_t samplerUnit,
                                 bool samplerMultisampled, GfxTextureBinding& binding);

// The built-in time vectors for time t (negative: the time manager's), with the frame's delta times.
void SetShaderTimeValues(float time);
void SetShaderTimeValues(float time, float deltaTime, float smoothDeltaTime);

// Render-loop grab helpers: before drawing, at the end of a camera, at graphics reset.
void PrepareGrabPass(GrabPassMap& map, const ShaderFormPass& pass, ShaderPassContext& context);
void ReleaseGrabTextures();
void ForgetGrabTextures();

// A shader with the variants (keywords, pass type) to prepare before they are first drawn.
struct ShaderVariantWarmUpEntry
{
    Shader* shader;
    std::vector<std::pair<ShaderKeywordSet, int32_t>> variants;
};
// Applies every listed variant's passes once, inside a frame, so their GPU programs exist.
void WarmUpShaderVariants(const std::vector<ShaderVariantWarmUpEntry>& collection);

// Graphics start-up: the default pass context, the time values and the sampler check of texture
// bindings; undone at graphics shutdown.
void InitializePassApplication();
void CleanupPassApplication();

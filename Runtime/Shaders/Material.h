#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialSavedProperties.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/PassApplicationHint.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/CoreString.h"

class Texture;
class ShaderPassContext;
class ShaderFormShader;
class RendererMaterialSlots;
class ShaderFormPass;

// A shader with the values of its properties, enabled keywords and render settings. The saved state
// (shader reference, keyword text, saved maps) is what assets store; the built state is the shared
// snapshot that render code reads. Every change to the snapshot goes to a copy the material alone
// holds, so holders on other threads keep what they took. Main thread only.
class Material : public NamedObject
{
public:
    Material(MemLabelId label, ObjectCreationMode mode);
    ~Material() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // The five transfers of the stored form (version 6).
    DECLARE_OBJECT_TRANSFER()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // The object model's reset right after creation.
    void ResetFields() override;
    int64_t GetRuntimeMemorySize() const override;

    // --- Creation ---
    static Material* CreateMaterial(Shader* shader, int32_t hideFlags);
    static Material* CreateCopy(const Material& source, int32_t hideFlags);
    void CopySettings(const Material& other);
    void CopyPropertiesFromMaterial(Material& other);

    // --- Shader and passes ---
    // The shader of m_Shader, or the error shader when there is none (may be null without one).
    Shader* GetShader() const;
    void SetShader(Shader* shader);
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    // Stores the reference only (writers of stored materials); the next load or build applies it.
    void SetShaderReference(PPtr<Shader> shader) { m_Shader = shader; }
    int GetPassCount() const;
    // Applies one pass for drawing; the channel assignment pass application returns.
    uint32_t SetPass(int passIndex, ShaderPassContext& context, int subShaderIndex, int flags);

    // --- Render settings ---
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }
    bool GetEnableInstancingVariants() const { return m_EnableInstancingVariants; }
    void SetEnableInstancingVariants(bool enable);
    bool GetDoubleSidedGI() const { return m_DoubleSidedGI; }
    void SetDoubleSidedGI(bool value) { m_DoubleSidedGI = value; }
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }
    void SetOverrideTag(ShaderTagID tag, ShaderTagID value);
    void SetDisabledPassTags(const std::vector<ShaderTagID>& tags);

    // --- Built state ---
    int BuildProperties();
    void UnshareMaterialData();
    // With a reference added for the caller, built and with its hashes up to date.
    SharedMaterialData* GetSharedMaterialData();
    // With a reference added, or null while not built or the hashes are pending.
    SharedMaterialData* AcquireSharedMaterialDataIfReady() const;
    bool IsReadyForRendering() const;
    bool IsPropertiesBuilt() const;
    void ClearProperties();
    void UpdateStateHashes();
    // The snapshot without taking a reference (may be null): for inspection by its owner.
    const SharedMaterialData* PeekSharedMaterialData() const { return m_SharedMaterialData; }
    void CollectDependencies(std::vector<int32_t>& instanceIDs) const;
    uint32_t ComputeCRC() const;

    // --- Per-renderer instances ---
    static Material* GetInstanceForRenderer(Material* material, const RendererMaterialSlots& renderer, bool quiet);
    int32_t GetOwnerRenderer() const { return m_OwnerRenderer; }

    // --- Properties ---
    void SetFloat(FastPropertyName name, float value);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    void SetVector(FastPropertyName name, const Vector4f& value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value);
    void SetFloatArray(FastPropertyName name, const float* values, int count);
    void SetVectorArray(FastPropertyName name, const Vector4f* values, int count);
    void SetMatrixArray(FastPropertyName name, const Matrix4x4f* values, int count);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset);
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(FastPropertyName name, const Vector2f& scale);
    float GetFloat(FastPropertyName name);
    ColorRGBAf GetColor(FastPropertyName name);
    Texture* GetTexture(FastPropertyName name);
    // (scale x, scale y, offset x, offset y)
    Vector4f GetTextureScaleAndOffset(FastPropertyName name);
    bool HasProperty(FastPropertyName name);

    // --- Keywords ---
    void EnableKeyword(const core::string& name);
    void DisableKeyword(const core::string& name);
    bool IsKeywordEnabled(const core::string& name);
    void SetShaderKeywords(const ShaderKeywordSet& keywords);
    void SetShaderKeywordNames(const std::vector<core::string>& names);
    std::vector<core::string> GetShaderKeywordNames() const;
    const core::string& GetShaderKeywordsText() const { return m_ShaderKeywords; }

    // --- Saved state ---
    const VuruzPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    VuruzPropertySheet& GetSavedPropertiesForUpdate() { return m_SavedProperties; }

    // What the shader objects call on every loaded material (installed at start-up).
    static void RebuildAllMaterials(bool loadShaders = true);
    static void ShaderCleanedUp(const Shader* shader);
    // Engine shutdown: every loaded material forgets its built properties.
    static void ClearAllMaterialProperties();

private:
    template <class TransferFunction> void TransferTagsAndPasses(TransferFunction& transfer);
    void EnsureSharedData();
    void ApplyShader();
    void EnsureBuilt();
    void MarkHashesPendingIfStateProperty(FastPropertyName name);
    bool IsStatePropertyOf(const ShaderFormShader& form, FastPropertyName name);
    void RewriteKeywordText();
    // Shared data of the material being read, without the checks of a built one.
    SharedMaterialData& SharedData();
    // Reports a getter's missing property when the shader could have had it.
    void ReportMissingProperty(const char* format, FastPropertyName name) const;

    PPtr<Shader> m_Shader;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerRenderer = 0;
    VuruzPropertySheet m_SavedProperties;
    core::string m_ShaderKeywords;
    bool m_EnableInstancingVariants = false;
    bool m_DoubleSidedGI = false;
    uint32_t m_LightmapFlags = 4;
    SharedMaterialData* m_SharedMaterialData = nullptr;
    // The properties the render states of m_StateNamesForm read: setters consult them on every call.
    const ShaderFormShader* m_StateNamesForm = nullptr;
    std::vector<FastPropertyName> m_StateNames;
    // The shader and pass SetPass last resolved. The variant choice epoch moves whenever a shader is
    // destroyed, parsed or changes its form, and the reference is compared, so a held answer is what
    // resolving again would give. Epoch 0 is never current.
    struct ResolvedPass
    {
        uint64_t epoch = 0;
        int32_t shaderID = 0;
        int32_t subShaderIndex = 0;
        int32_t passIndex = 0;
        Shader* shader = nullptr;
        ShaderFormPass* pass = nullptr;
        PassApplicationHint hint;
    };
    ResolvedPass m_ResolvedPass;
};

Material* GetStandardMaterial();
Material* GetBuiltinDefaultMaterial();
// A process-wide material over the named shader (the error shader when the name is unknown), hidden
// and never saved; made on first use and again once it was destroyed.
Material* KeptMaterial(PPtr<Material>& kept, const char* shaderName);
Material* GetStencilWriteMaterial();

// Mip streaming rebuilds the texture list of the renderer owning a material whose texture changed;
// null while it is not there.
void SetMaterialTextureChangedHook(void (*hook)(Material& material));

#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Shaders/SerializedShaderObject.h"
#include "Runtime/Shaders/ShaderObjectInterface.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class ShaderFormShader;
class ShaderFormPass;
struct SerializedShader;

// What the shader objects need from the materials, filled in by the material code at start-up.
// Either entry may be null (no materials linked).
struct ShaderMaterialHooks
{
    // Every loaded material drops its cached shader data (the runtime forms changed). Without
    // loading, a material whose shader is not in memory is left as it is: a clean-up runs under
    // the object lock, and a load from there would take the loader's lock after it.
    void (*rebuildAllMaterials)(bool loadShaders);
    // The shader is being cleaned up: every material whose built data points at it moves to the
    // cached error shader.
    void (*shaderCleanedUp)(const class Shader* shader);
};
void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks);

// The loaded shader asset (class 48): holds the runtime form built from the stored form, or the
// shared runtime form of the built-in error shader when nothing of its own can run.
class Shader : public NamedObject, public ShaderObjectInterface
{
public:
    Shader(MemLabelId label, ObjectCreationMode mode);
    ~Shader() override;

    const Vuruz::Type* GetType() const override;
    // Inline: the typed shader look-up behind every material pass asks for it.
    static const Vuruz::Type* GetStaticType() { return &TypeRecords::Shader; }
    DECLARE_OBJECT_TRANSFER()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    const char* GetName() const override;
    // Replaces the shader's own name; the object name stays.
    void SetName(const char* name) override;

    // The stored "m_Name" of the parsed form when there is one and it is not empty, else the name.
    const char* GetShaderName() const override;

    void ParseIfNeeded();
    // Builds the runtime form from the parsed form and frees the parsed form and the blob.
    void Parse();
    bool NeedsParse() const { return m_NeedsParse; }

    // The shader a use-pass or fallback names: among the dependencies when baked, else by the name
    // map (then recorded as a dependency). Null when none.
    static Shader* FindReferencedShader(const core::string& name, std::vector<ShaderReference>& dependencies,
                                        bool isBaked);

    ShaderFormShader* GetShaderFormShader() const { return m_ShaderForm; }
    int GetActiveSubShaderIndex() const;
    // False while the shader runs on the error shader's runtime form.
    bool IsSupported() const;
    int FindSubShaderWithTagValue(ShaderTagID tag, ShaderTagID value) const;
    // The shadow-caster pass to draw for a subshader, or null (pass index 0).
    ShaderFormPass* GetShadowCasterPassForSubShader(int subShaderIndex, int& passIndex) const;
    ShaderFormPass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    void UpdateShadowCasterPass();

    // Property name -> texture instance ID; materials set these textures when they build.
    const std::vector<std::pair<core::string, TextureReference>>& GetNonModifiableTextures() const
    {
        return m_Data.m_NonModifiableTextures;
    }
    const std::vector<ShaderReference>& GetDependencies() const { return m_Data.m_Dependencies; }
    bool IsBaked() const { return m_Data.m_ShaderIsBaked; }
    // Null once parsed.
    const SerializedShader* GetParsedForm() const { return m_Data.m_ParsedForm.get(); }
    // For shaders made in code before parsing; null once parsed.
    SerializedShader* GetParsedFormForEditing() { return m_Data.m_ParsedForm.get(); }
    // The renderer whose blob a read keeps (-1: the real device's). Tests read other platforms' blobs.
    void SetBlobRenderer(int32_t renderer) { m_Data.m_BlobRenderer = renderer; }

    bool GetSubProgramBlob(uint32_t index, const uint8_t*& data, uint32_t& length) const override;
    ShaderObjectInterface* FindReferencedShader(const char* name) const override;
    ShaderFormShader* GetShaderForm() const override;

    // The built-in error shader, loaded on first use; null when the built-in resources lack it.
    static Shader* GetDefault();
    static Shader* GetDefaultIfLoaded();
    static Shader* GetClearShader();
    // The runtime form every unusable shader shares; null before the error shader was found.
    static ShaderFormShader* GetErrorShaderForm();

    // Called by pass application when a draw had to borrow the error shader's programs.
    static void QueueReplaceWithErrorShader(const Shader* shader);
    static void QueueReevaluate(const Shader* shader);
    // Settles both queues once per frame ("ShaderHandleErrors") and after each camera.
    static void HandleErrors();
    // Graphics shutdown: frees the error runtime form and forgets the built-in shaders.
    static void CleanupGraphics();

private:
    template <class TransferFunction> void TransferBody(TransferFunction& transfer);
    void FindShadowCasterPass();
    void SwitchToErrorForm();

    ShaderFormShader* m_ShaderForm = nullptr;
    ShaderFormPass* m_ShadowCasterPass = nullptr;
    int m_ShadowCasterPassIndex = 0;
    core::string m_ShaderName;
    // The stored fields: parsed form, blob, dependencies, non-modifiable textures, baked flag.
    SerializedShaderObject m_Data;
    bool m_NeedsParse = false;
};

// Installs "PostLateUpdate/ShaderHandleErrors" in the player loop; removed again by the second call.
void RegisterShaderHandleErrorsStep();
void UnregisterShaderHandleErrorsStep();

#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"

class ShaderFormProgram;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;

// One pass of a subshader, shared between subshaders and shaders through use passes and fallbacks.
class ShaderFormPass : public ThreadSharedObject
{
public:
    enum Kind
    {
        kNormal = 0,
        kGrab = 2,
    };
    enum Options
    {
        kRequiresSoftVegetation = 1,
        kOnlyDirectional = 2,
    };
    enum
    {
        kStageCount = 6
    };

    static ShaderFormPass* Create(Kind kind);
    void AddReference() { AddRef(); }

    Kind GetKind() const { return m_Kind; }
    ShaderFormProgram* GetProgram(int stage) const { return m_Programs[stage]; }
    // Stores a valid program with a new reference and takes its failed keywords; one without
    // variants marks the pass broken instead.
    void AttachProgram(int stage, ShaderFormProgram* program);
    // Removes, from every stage, the variants whose keywords failed in any stage.
    void RemoveFailedVariants();
    // From the tags: pass type and options.
    void UpdateTypeAndOptions();
    bool HasLightMode() const { return m_Tags.count(kLightModeTagID) != 0; }
    ShaderTagID GetLightMode() const;

    core::string m_Name;
    ShaderTagMap m_Tags;
    ShaderPassType m_PassType = kPassAlways;
    int32_t m_Options = 0;
    // -1 stands for "_GrabTexture".
    FastPropertyName m_GrabTextureName;
    bool m_HasInstancingVariant = false;
    bool m_HasProceduralInstancingVariant = false;
    ShaderUsedPropertyNames m_UsedNames;
    SerializedShaderState m_State;
    bool m_Broken = false;

    // Device state objects per state key, filled by pass application (the device owns them).
    struct StateObjects
    {
        uint32_t key;
        const DeviceBlendState* blend;
        const DeviceDepthState* depth;
        const DeviceRasterState* raster;
        const DeviceStencilState* stencil;
    };
    std::vector<StateObjects> m_StateObjects;
    mutable ReadWriteSpinLock m_StateObjectsLock;
    // 0 not known yet; 1 the state reads literals and default properties only; 2 it reads other
    // properties, so its objects are built at every application.
    std::atomic<int32_t> m_StatePropertyMode{0};

private:
    explicit ShaderFormPass(Kind kind);
    ~ShaderFormPass() override;

    Kind m_Kind;
    ShaderFormProgram* m_Programs[kStageCount] = {};
    std::vector<ShaderKeywordSet> m_FailedKeywords;
    ReadWriteSpinLock m_FailedLock;
};

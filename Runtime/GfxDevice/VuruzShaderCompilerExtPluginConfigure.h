#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

// What a shader-compiler extension plug-in is given to configure the engine with.
class IVuruzShaderCompilerExtPluginConfigure
{
public:
    virtual ~IVuruzShaderCompilerExtPluginConfigure() {}
    virtual void ReserveKeyword(const char* keywordName) = 0;
    virtual void AddFirstMask(uint32_t mask) = 0;
    virtual void AddSecondMask(uint32_t mask) = 0;
};

// A 256-bit shader keyword set: bit n is keyword index n of the keyword registry.
struct ShaderKeywordSet
{
    uint64_t words[4];
};

// The shader layer's keyword registry (GetOrCreate with the keyword type); installed by its owner.
// Until then reserved names cannot be resolved and are ignored.
typedef int32_t (*ShaderKeywordGetOrCreateFunction)(const char* name, int32_t keywordType);
void SetShaderKeywordGetOrCreateFunction(ShaderKeywordGetOrCreateFunction function);

class VuruzShaderCompilerExtPluginConfigure : public IVuruzShaderCompilerExtPluginConfigure
{
public:
    VuruzShaderCompilerExtPluginConfigure() : m_ReservedKeywords{}, m_FirstMask(0), m_SecondMask(0) {}

    void ReserveKeyword(const char* keywordName) override;
    void AddFirstMask(uint32_t mask) override { m_FirstMask |= mask; }
    void AddSecondMask(uint32_t mask) override { m_SecondMask |= mask; }

    const ShaderKeywordSet& GetReservedKeywords() const { return m_ReservedKeywords; }
    uint32_t GetFirstMask() const { return m_FirstMask; }
    uint32_t GetSecondMask() const { return m_SecondMask; }

private:
    ShaderKeywordSet m_ReservedKeywords;
    uint32_t m_FirstMask;
    uint32_t m_SecondMask;
};

// One loaded shader-compiler extension plug-in; only the two masks are read here.
struct ShaderCompilerExtPlugin
{
    uint32_t reserved[4];
    uint32_t firstMask;
    uint32_t secondMask;
};

VuruzShaderCompilerExtPluginConfigure& GetShaderCompilerExtPluginConfigure();
// Empty unless a loader adds plug-ins; nothing in this program does.
dynamic_array<ShaderCompilerExtPlugin>& GetShaderCompilerExtPluginList();

// True when the set shares a keyword with the keywords plug-ins reserved.
bool AnyReservedKeywordUsed(const ShaderKeywordSet& keywords);
// True when a plug-in claims the type: bit (type mod 32) of its second (variant) or first
// (program) mask.
bool AnyPluginClaimsVariantType(int32_t type);
bool AnyPluginClaimsProgramType(int32_t type);

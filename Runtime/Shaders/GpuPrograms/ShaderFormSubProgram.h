#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class ShaderObjectInterface;

// The property names the programs of one pass read; appended to while variants are built and while
// their GPU programs are created, from any thread.
class ShaderUsedPropertyNames
{
public:
    void Append(const GpuProgramParameters::NameList& names);
    GpuProgramParameters::NameList Get();

private:
    Mutex m_Lock;
    GpuProgramParameters::NameList m_Names{kMemShader};
};

// One compiled variant of one stage; its GPU program is created on first use.
class ShaderFormSubProgram
{
public:
    ShaderFormSubProgram(const char* shaderName, int32_t programType, const uint8_t* code, size_t codeLength,
                         ShaderUsedPropertyNames* usedNames, const ShaderKeywordSet& keywords);
    ~ShaderFormSubProgram();
    ShaderFormSubProgram(const ShaderFormSubProgram&) = delete;
    ShaderFormSubProgram& operator=(const ShaderFormSubProgram&) = delete;

    // Creates the GPU program when there is none; safe from several threads.
    void EnsureGpuProgram();
    GpuProgram* GetGpuProgram() const { return m_GpuProgram.load(std::memory_order_acquire); }

    GpuProgramParameters& GetParameters() { return *m_Params; }
    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    int32_t GetProgramType() const { return m_ProgramType; }
    int32_t GetChannelMask() const { return m_ChannelMask; }
    void SetChannelMask(int32_t mask) { m_ChannelMask = mask; }
    const int32_t* GetInputBindings() const { return m_InputBindings; }
    int32_t* GetInputBindingsForUpdate() { return m_InputBindings; }
    ShaderUsedPropertyNames* GetUsedNames() const { return m_UsedNames; }

private:
    std::unique_ptr<GpuProgramParameters> m_Params;
    int32_t m_ChannelMask;
    std::atomic<GpuProgram*> m_GpuProgram;
    int32_t m_InputBindings[GpuProgram::kVertexChannelCount];
    ShaderKeywordSet m_Keywords;
    int32_t m_ProgramType;
    dynamic_array<uint8_t> m_Code;
    core::string m_ShaderName;
    ShaderUsedPropertyNames* m_UsedNames;
    Mutex m_CreateLock;
};

// A variant ready for the current device, or null when it cannot run here (tier, requirements,
// program type, parameter limits). Code in the shader's blob is read from there.
ShaderFormSubProgram* CreateShaderSubProgram(const SerializedSubProgram& program, ShaderUsedPropertyNames* usedNames,
                                             const ShaderObjectInterface* shader);

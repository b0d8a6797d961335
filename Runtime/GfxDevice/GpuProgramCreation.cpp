/*
 * Decides whether a program type can run on the current renderer and has the matching back end
 * build it. Classify sorts the numeric type into a family; CreateGpuProgram and
 * CheckGpuProgramUsable both switch on that family, so a new type has to be placed there first.
 * Back ends join in by registering a factory, and until then their pointer is null. Results travel
 * back through CreateGpuProgramOutput.
 */
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include <atomic>
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramDummyMetal.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Stored with release and loaded with acquire, so registration may happen on a different thread
// from creation.
std::atomic<GLSLGpuProgramFactory> s_GLSLFactory{nullptr};
std::atomic<MetalGpuProgramFactory> s_MetalFactory{nullptr};

enum ProgramClass
{
    kProgramUnrecognised,
    kProgramNeverCreated,
    kProgramGLSL,
    kProgramMetal,
    // Refused by the factory as unknown, but reported as not usable.
    kProgramRetired,
};

// For example, 4 is GLSL, 24 is Metal, 13 is retired and 10 is known but never created; 0 and 26
// fall through as unrecognised.
ProgramClass Classify(int32_t type)
{
    if (type >= 2 && type <= 8)
        return kProgramGLSL;
    if (type == 23 || type == 24)
        return kProgramMetal;
    if (type == 13 || type == 14)
        return kProgramRetired;
    if (type == 1 || (type >= 9 && type <= 12) || (type >= 15 && type <= 22) || type == 25)
        return kProgramNeverCreated;
    return kProgramUnrecognised;
}

bool IsGLESRenderer(int32_t renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
           renderer == kGfxRendererOpenGLESOther;
}

bool IsListedInCaps(int32_t type)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Reads at most ten entries, whatever count the caps report.
    const int32_t count = caps.supportedProgramTypeCount < 10 ? caps.supportedProgramTypeCount : 10;
    for (int32_t i = 0; i < count; ++i)
        if (caps.supportedProgramTypes[i] == type)
            return true;
    return false;
}

// Without a device nothing restricts the program types, as on the null device.
int32_t RendererOf(GfxDevice* device)
{
    return device != nullptr ? static_cast<int32_t>(device->GetRenderer()) : static_cast<int32_t>(kGfxRendererNone);
}
} // namespace

CreateGpuProgramOutput::CreateGpuProgramOutput()
    : newParams(nullptr), names(nullptr), shaderName(nullptr), vertexChannelMask(-1), pluginFlag(0)
{
    for (int32_t& binding : inputBindings)
        binding = -1;
    std::memset(keywords, 0, sizeof(keywords));
}

CreateGpuProgramOutput::~CreateGpuProgramOutput()
{
    delete newParams;
}

// Replaces any earlier description, so a pointer from a previous call is dead afterwards.
GpuProgramParameters* CreateGpuProgramOutput::CreateParams()
{
    delete newParams;
    newParams = new GpuProgramParameters();
    return newParams;
}

void SetGLSLGpuProgramFactory(GLSLGpuProgramFactory factory)
{
    s_GLSLFactory.store(factory, std::memory_order_release);
}

void SetMetalGpuProgramFactory(MetalGpuProgramFactory factory)
{
    s_MetalFactory.store(factory, std::memory_order_release);
}

GpuProgram* CreateGpuProgram(int32_t programType, const dynamic_array<uint8_t>& blob, CreateGpuProgramOutput& output)
{
    const int32_t renderer = RendererOf(GetUncheckedRealGfxDevice());
    switch (Classify(programType))
    {
    case kProgramGLSL:
    {
        const GLSLGpuProgramFactory factory = s_GLSLFactory.load(std::memory_order_acquire);
        // Wrong renderer, unlisted type and absent factory all give null without a message.
        if (!IsGLESRenderer(renderer) || !IsListedInCaps(programType) || factory == nullptr)
            return nullptr;
        return factory(programType, blob, output);
    }
    case kProgramMetal:
    {
        if (renderer != kGfxRendererMetal)
            return nullptr;
        GpuProgram* program = nullptr;
        // Only type 23 with an empty blob gets the dummy, and it needs no registered factory. Type
        // 24 goes to the factory even when its blob is empty.
        if (programType == 23 && blob.empty())
            program = new GpuProgramDummyMetal();
        else
        {
            const MetalGpuProgramFactory factory = s_MetalFactory.load(std::memory_order_acquire);
            program = factory != nullptr ? factory(programType, blob, output) : nullptr;
        }
        if (program == nullptr)
            return nullptr;
        // Copied after the factory call so that values it wrote into output are used; the dummy
        // takes whatever output already held, -1 by default. GLSL programs are returned without
        // this step.
        program->SetVertexChannelMask(output.vertexChannelMask);
        program->SetInputBindings(output.inputBindings);
        return program;
    }
    case kProgramNeverCreated:
        return nullptr;
    // Both leave the switch to reach the warning below, unlike the never-created types, which fail
    // silently.
    case kProgramRetired:
    case kProgramUnrecognised:
        break;
    }
    WarningString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
                  "shader asset from an old Vuruz version.");
    return nullptr;
}

int32_t CheckGpuProgramUsable(int32_t programType)
{
    const int32_t renderer = RendererOf(IsGfxDevice() ? &GetGfxDevice() : nullptr);
    // With no device or a null one, every type counts as usable.
    if (renderer == kGfxRendererNone)
        return 0;
    switch (Classify(programType))
    {
    case kProgramGLSL:
        return IsGLESRenderer(renderer) && IsListedInCaps(programType) ? 0 : 1;
    case kProgramMetal:
        return renderer == kGfxRendererMetal ? 0 : 1;
    case kProgramNeverCreated:
    case kProgramRetired:
        return 1;
    case kProgramUnrecognised:
        break;
    }
    // Let creation proceed so that the factory reports the unknown type.
    return 0;
}

/*
 * Forwards each operation listed in GfxDeviceOperations.inc to one owned recording device, so that
 * device gives the result and keeps the log. The forwarding bodies come from expanding the list
 * with a macro. SetShadersThreadable is written by hand, because it turns raw parameter bytes into
 * text before recording the call.
 */
#include "Tests/Fixtures/GfxDevice/RecordingThreadableGfxDevice.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

RecordingThreadableGfxDevice::RecordingThreadableGfxDevice(GfxDeviceRenderer renderer, MemLabelId label)
    : GfxThreadableDevice(label), m_Recording(VZ_NEW(RecordingGfxDevice, label)(renderer, label))
{
    SetRenderer(renderer);
}

RecordingThreadableGfxDevice::~RecordingThreadableGfxDevice()
{
    VZ_DELETE(m_Recording, GetMemoryLabel());
}

// The return also serves operations whose result is void, as C++ lets a void function return a
// void call.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    result RecordingThreadableGfxDevice::name parameters                                                               \
    {                                                                                                                  \
        return m_Recording->name arguments;                                                                            \
    }
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION

void RecordingThreadableGfxDevice::SetShadersThreadable(GpuProgram* const* programs,
                                                        const GpuProgramParameters* const* parameters,
                                                        const uint8_t* const* parameterData)
{
    std::string text;
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        if (programs[stage] == nullptr)
            continue;
        if (!text.empty())
            text += ",";
        // Written even for a stage without parameter data, so its program still shows, and the
        // comma test above can rely on non-empty text.
        text += std::to_string(stage) + ":";
        const uint32_t size = parameters[stage] != nullptr ? parameters[stage]->GetBlockSize() : 0u;
        // Whole words only: a size of 10 logs the words at 0 and 4 and leaves out the last two
        // bytes.
        for (uint32_t at = 0; parameterData[stage] != nullptr && at + 4 <= size; at += 4)
        {
            uint32_t word;
            std::memcpy(&word, parameterData[stage] + at, 4);
            char hex[12];
            // No leading zeros: words 1 and 0x3f800000 of stage 0 give "0:1 3f800000". The longest
            // piece, a space, eight digits and the terminator, takes 10 bytes.
            std::snprintf(hex, sizeof(hex), at == 0 ? "%x" : " %x", word);
            text += hex;
        }
    }
    m_Recording->RecordCall("SetShadersThreadable", text);
}

#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"
#include "Runtime/Utilities/CoreStringRef.h"

class ApiGLES;
class GpuProgramDeviceGLES;

// The attribute names a vertex stage may declare, each standing for one vertex channel. Locations are
// handed out in this order at link time and in channel order at draw time, so a program declares at
// most one name per channel for the two to agree.
struct VertexAttributeNameGLES
{
    const char* name;
    int channel;
};
enum
{
    kVertexAttributeNameCount = 30
};
extern const VertexAttributeNameGLES kVertexAttributeNames[kVertexAttributeNameCount];

// Binds every listed name that occurs in the vertex text to the next location and sets its channel's bit
// in channelMask. False, with channelMask untouched, when the names outnumber the device's attributes.
bool BindVertexAttributeLocations(ApiGLES& api, core::string_ref vertexText, GLuint program, int32_t& channelMask);

struct VertexStreamGLES
{
    GLuint buffer;
    uint32_t stride;
};

// Points the attributes of the channels in channelMask at their streams. A channel whose stream index
// equals streamCount reads the device's default vertex data of defaultStreamSize bytes. Unused
// attributes other than 0 are disabled. False when an attribute was dropped with a warning.
bool BindVertexAttributes(GpuProgramDeviceGLES& device, uint32_t channelMask, const VertexChannelsInfo& layout,
                          const VertexStreamGLES* streams, int streamCount, int firstVertex,
                          uint32_t defaultStreamSize);

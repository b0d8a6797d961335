/*
 * Ties shader attribute names to vertex streams in two steps that never exchange locations.
 * BindVertexAttributeLocations numbers the names found in the vertex text and leaves a channel
 * mask; BindVertexAttributes later derives the same numbers by counting the set bits of that mask.
 * The two agree only while the name table stays sorted by channel and both sides count from 0
 * without gaps.
 */
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

const VertexAttributeNameGLES kVertexAttributeNames[kVertexAttributeNameCount] = {
    {"_glesVertex", 0},          {"in_POSITION0", 0},        {"_glesInternalTessPos", 0},
    {"in_INTERNALTESSPOS0", 0},  {"_glesNormal", 1},         {"in_NORMAL0", 1},
    {"_glesTANGENT", 2},         {"in_TANGENT0", 2},         {"_glesColor", 3},
    {"in_COLOR0", 3},            {"_glesMultiTexCoord0", 4}, {"in_TEXCOORD0", 4},
    {"_glesMultiTexCoord1", 5},  {"in_TEXCOORD1", 5},        {"_glesMultiTexCoord2", 6},
    {"in_TEXCOORD2", 6},         {"_glesMultiTexCoord3", 7}, {"in_TEXCOORD3", 7},
    {"_glesMultiTexCoord4", 8},  {"in_TEXCOORD4", 8},        {"_glesMultiTexCoord5", 9},
    {"in_TEXCOORD5", 9},         {"_glesMultiTexCoord6", 10}, {"in_TEXCOORD6", 10},
    {"_glesMultiTexCoord7", 11}, {"in_TEXCOORD7", 11},       {"_glesBLENDWEIGHT", 12},
    {"in_BLENDWEIGHT0", 12},     {"_glesBLENDINDICES", 13},  {"in_BLENDINDICES0", 13},
};

namespace
{
bool Contains(core::string_ref text, const char* name)
{
    const size_t length = std::strlen(name);
    return std::search(text.begin(), text.end(), name, name + length) != text.end();
}

bool IsAbsent(const ChannelInfo& channel)
{
    // A channel in stream 0 at offset 0 with format 0 still counts as present, as long as its
    // dimension is not 0.
    return channel.stream == 0 && channel.offset == 0 && channel.format == 0 && channel.dimension == 0;
}
} // namespace

bool BindVertexAttributeLocations(ApiGLES& api, core::string_ref vertexText, GLuint program, int32_t& channelMask)
{
    const int maxAttributes = GetGraphicsCaps().gles.maxVertexAttributes;
    uint32_t mask = 0;
    int location = 0;
    for (const VertexAttributeNameGLES& attribute : kVertexAttributeNames)
    {
        if (!Contains(vertexText, attribute.name))
            continue;
        if (location >= maxAttributes)
        {
            ErrorString(
                Format("Shader uses too many vertex attributes for this platform (max is %i)", maxAttributes).c_str());
            return false;
        }
        // GL applies this binding at the next link of the program, so the call has to come before
        // linking.
        api.gl.glBindAttribLocation(program, GLuint(location), attribute.name);
        ++location;
        mask |= 1u << attribute.channel;
    }
    channelMask = int32_t(mask);
    return true;
}

bool BindVertexAttributes(GpuProgramDeviceGLES& device, uint32_t channelMask, const VertexChannelsInfo& layout,
                          const VertexStreamGLES* streams, int streamCount, int firstVertex,
                          uint32_t defaultStreamSize)
{
    ApiGLES& api = device.GetApi();
    const int maxAttributes = std::min<int>(GetGraphicsCaps().gles.maxVertexAttributes, kGLESMaxVertexAttributes);
    uint32_t used = 0;
    bool complete = true;
    int nextLocation = 0;
    // The loop ends after the highest set bit. With a mask of 0b1011, channels 0, 1 and 3 get
    // locations 0, 1 and 2.
    for (int channel = 0; channel < kShaderChannelCount && (1u << channel) <= channelMask; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        // Every set channel bit takes a location, whether or not the channel gets bound.
        const int location = nextLocation++;
        const ChannelInfo& entry = layout.channels[channel];
        if (IsAbsent(entry) || entry.stream > streamCount)
            continue;
        GLuint buffer = 0;
        uint32_t stride = 0;
        if (entry.stream == streamCount)
        {
            if (defaultStreamSize == 0 || !device.GetDefaultVertexStream(defaultStreamSize, buffer, stride))
                continue;
        }
        else
        {
            buffer = streams[entry.stream].buffer;
            stride = streams[entry.stream].stride;
        }
        // Tested before the location limit, so a channel without a buffer is skipped silently and
        // doesn't make the result false.
        if (buffer == 0)
            continue;
        if (location >= maxAttributes)
        {
            PrintfConsole("OpenGL warning: Trying to bind too many vertex attributes (got %i max is %i).\n",
                          location + 1, maxAttributes);
            complete = false;
            continue;
        }
        // The first vertex is folded into the byte offset: offset 12, first vertex 100 and stride
        // 32 give 3212. The 64-bit casts keep the product from wrapping.
        api.SetVertexAttrib(location, buffer, entry.format, entry.dimension & 0xF, stride,
                            uint64_t(entry.offset) + uint64_t(firstVertex) * stride);
        used |= 1u << location;
    }
    // Locations whose channel was skipped above are disabled here too, so they don't keep reading
    // the buffer of an earlier draw.
    for (int attribute = 1; attribute < maxAttributes; ++attribute)
        if ((used & (1u << attribute)) == 0)
            api.DisableVertexAttrib(attribute);
    return complete;
}

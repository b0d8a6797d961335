/*
 * Keeps a CPU copy of a program's plain uniforms and turns block-style source data into what GL
 * expects. Init lays the values out one after another, Write converts and stores a value and
 * stamps it when needed, and Upload sends the entries stamped since the last upload.
 * WriteConstantBufferValue does the matching conversion for values that live in a uniform buffer.
 * Both paths read the same source layout: 64-byte matrices, 16-byte vectors and 4-byte scalars.
 */
#include "Runtime/GfxDevice/opengles/UniformShadowGLES.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/UniformBufferCacheGLES.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
typedef GpuProgramParameters Params;
typedef Params::ValueParam ValueParam;

// Initial fill of the shadow. Its bits differ from ordinary values, zero included, so the first
// write of a value is seen as a change.
const uint32_t kQuietNaN = 0x7FC00000u;
// Values up to this many words are compared before they are copied; longer ones are always copied.
const size_t kCompareWords = 16;
// Conversions up to this size stay on the stack.
const size_t kStackBytes = 2048;

bool IsVectorised(const ValueParam& param)
{
    return (param.flags & Params::kFlagVectorized) != 0;
}

// An array size of 0 marks a plain value, which counts as one element.
uint32_t ElementCount(const ValueParam& param)
{
    return param.arraySize > 0 ? uint32_t(param.arraySize) : 1u;
}

// Block values are floats; integer parameters take them truncated (clamped to the type, NaN as 0).
uint32_t ToIntegerBits(float value, int type)
{
    if (std::isnan(value))
        return 0;
    // Done in double, as a float cannot hold 4294967295 or 2147483647 exactly and the clamp would
    // round past the type's range. -3.7 becomes -3 for a signed parameter and 0 for an unsigned
    // one; converting an out-of-range value without the clamp would be undefined.
    const double truncated = std::trunc(double(value));
    if (type == Params::kValueUInt)
        return uint32_t(std::fmax(std::fmin(truncated, 4294967295.0), 0.0));
    return uint32_t(int32_t(std::fmax(std::fmin(truncated, 2147483647.0), -2147483648.0)));
}

// Goes through memcpy because the source is a byte pointer with no promised alignment. Float bits
// are returned unchanged; other types are converted by value.
uint32_t ConvertWord(const uint8_t* source, int type)
{
    uint32_t word;
    std::memcpy(&word, source, 4);
    if (type == Params::kValueFloat)
        return word;
    float value;
    std::memcpy(&value, &word, 4);
    return ToIntegerBits(value, type);
}

// A conversion buffer: on the stack when small, from the temporary allocator otherwise.
class ScratchWords
{
public:
    explicit ScratchWords(size_t words) : m_Heap(kMemTempAlloc)
    {
        // 512 words still fit on the stack; 513 go to the heap.
        if (words * 4 > kStackBytes)
        {
            m_Heap.resize_uninitialized(words);
            m_Data = m_Heap.data();
        }
        else
            m_Data = m_Stack;
        // Cleared because callers leave padding words unwritten; leftovers there would reach the
        // buffer and defeat the comparison with the stored value.
        std::memset(m_Data, 0, words * 4);
    }
    uint32_t* Data() { return m_Data; }

private:
    uint32_t m_Stack[kStackBytes / 4];
    dynamic_array<uint32_t> m_Heap;
    // May point into this very object, so a scratch buffer must not be copied.
    uint32_t* m_Data;
};

void UploadMatrix(const GLESEntryPoints& gl, int columns, int rows, GLint location, GLsizei count, const GLfloat* data)
{
    // Columns are the tens digit and rows the units, in the order of GL's own names: 23 is a
    // mat2x3, two columns of three rows. The data is already column by column, hence no
    // transposing.
    switch (columns * 10 + rows)
    {
        case 22: gl.glUniformMatrix2fv(location, count, GL_FALSE, data); break;
        case 23: gl.glUniformMatrix2x3fv(location, count, GL_FALSE, data); break;
        case 24: gl.glUniformMatrix2x4fv(location, count, GL_FALSE, data); break;
        case 32: gl.glUniformMatrix3x2fv(location, count, GL_FALSE, data); break;
        case 33: gl.glUniformMatrix3fv(location, count, GL_FALSE, data); break;
        case 34: gl.glUniformMatrix3x4fv(location, count, GL_FALSE, data); break;
        case 42: gl.glUniformMatrix4x2fv(location, count, GL_FALSE, data); break;
        case 43: gl.glUniformMatrix4x3fv(location, count, GL_FALSE, data); break;
        case 44: gl.glUniformMatrix4fv(location, count, GL_FALSE, data); break;
        default: break;
    }
}

// The words already hold the bits of the target type, so the casts only choose the pointer type of
// the GL call. Types other than float and unsigned are sent as signed integers.
void UploadVector(const GLESEntryPoints& gl, int type, int columns, GLint location, GLsizei count, const uint32_t* data)
{
    const GLfloat* floats = reinterpret_cast<const GLfloat*>(data);
    const GLint* ints = reinterpret_cast<const GLint*>(data);
    const GLuint* uints = data;
    if (type == Params::kValueFloat)
    {
        switch (columns)
        {
            case 1: gl.glUniform1fv(location, count, floats); break;
            case 2: gl.glUniform2fv(location, count, floats); break;
            case 3: gl.glUniform3fv(location, count, floats); break;
            case 4: gl.glUniform4fv(location, count, floats); break;
            default: break;
        }
    }
    else if (type == Params::kValueUInt)
    {
        switch (columns)
        {
            case 1: gl.glUniform1uiv(location, count, uints); break;
            case 2: gl.glUniform2uiv(location, count, uints); break;
            case 3: gl.glUniform3uiv(location, count, uints); break;
            case 4: gl.glUniform4uiv(location, count, uints); break;
            default: break;
        }
    }
    else
    {
        switch (columns)
        {
            case 1: gl.glUniform1iv(location, count, ints); break;
            case 2: gl.glUniform2iv(location, count, ints); break;
            case 3: gl.glUniform3iv(location, count, ints); break;
            case 4: gl.glUniform4iv(location, count, ints); break;
            default: break;
        }
    }
}
} // namespace

// Size of one element in the shadow, which is tightly packed: a 3x3 matrix takes 9 words, or 12
// when vectorised into vec4 columns, and a vec3 takes 3.
uint32_t ShadowWordsPerElement(const ValueParam& param)
{
    if (param.isMatrix != 0)
        return IsVectorised(param) ? uint32_t(param.columns) * 4u : uint32_t(param.rows) * param.columns;
    return param.columns;
}

// Stride of one element in the source data, which unlike the shadow pads a two- or three-component
// vector to 16 bytes and any matrix to 64.
uint32_t BlockBytesPerElement(const ValueParam& param)
{
    if (param.isMatrix != 0)
        return 64;
    return param.columns == 1 ? 4 : 16;
}

// Entry order follows params, so Write and Upload must be given the same parameters at the same
// positions. firstLocations receives each parameter's index in that order.
void UniformShadowGLES::Init(const dynamic_array<ValueParam>& params, std::vector<int>& firstLocations)
{
    m_Entries.clear();
    firstLocations.clear();
    uint32_t words = 0;
    for (const ValueParam& param : params)
    {
        m_Entries.push_back(Entry{param.name, words, 0});
        words += ShadowWordsPerElement(param) * ElementCount(param);
        firstLocations.push_back(param.index);
    }
    m_Values.assign(words, kQuietNaN);
}

void UniformShadowGLES::Write(size_t index, const ValueParam& param, const uint8_t* data, uint32_t count,
                              uint32_t stamp)
{
    if (index >= m_Entries.size())
        return;
    // Extra elements are cut off, as they would overwrite the next parameter's words.
    if (count > ElementCount(param))
        count = ElementCount(param);
    const uint32_t perElement = ShadowWordsPerElement(param);
    const size_t words = size_t(perElement) * count;
    if (words == 0)
        return;
    uint32_t* stored = m_Values.data() + m_Entries[index].offset;
    // Float vectors laid out in the block as in the shadow (one element, scalars, four columns) are compared
    // and copied in place: most writes repeat the value already there.
    if (param.isMatrix == 0 && param.type == Params::kValueFloat &&
        (count == 1 || param.columns == 1 || param.columns == 4))
    {
        if (words <= kCompareWords && std::memcmp(stored, data, words * 4) == 0)
            return;
        std::memcpy(stored, data, words * 4);
        // The stamp moves only when a value is stored, so a repeated short value causes no new
        // upload.
        m_Entries[index].stamp = stamp;
        return;
    }
    ScratchWords scratch(words);
    uint32_t* out = scratch.Data();
    const uint32_t sourceBytes = BlockBytesPerElement(param);
    for (uint32_t e = 0; e < count; ++e)
    {
        const uint8_t* element = data + size_t(e) * sourceBytes;
        uint32_t* target = out + size_t(e) * perElement;
        if (param.isMatrix != 0)
        {
            // The block holds full 4x4 matrices, column by column; vectorised ones keep whole vec4 columns.
            const uint32_t rows = IsVectorised(param) ? 4u : param.rows;
            // Source columns are 16 bytes apart and the target keeps only the used rows. For a 3x3
            // matrix column 1 goes from byte 16 to word 3; when vectorised it goes to word 4 with
            // its fourth value.
            for (uint32_t c = 0; c < param.columns; ++c)
                std::memcpy(target + c * rows, element + c * 16, rows * 4);
        }
        else
        {
            for (uint32_t k = 0; k < param.columns; ++k)
                target[k] = ConvertWord(element + k * 4, param.type);
        }
    }
    if (words <= kCompareWords && std::memcmp(stored, out, words * 4) == 0)
        return;
    std::memcpy(stored, out, words * 4);
    m_Entries[index].stamp = stamp;
}

// The locations are passed in rather than stored, so one shadow can serve programs whose locations
// differ.
void UniformShadowGLES::Upload(ApiGLES& api, uint32_t lastUploadStamp, const dynamic_array<ValueParam>& params,
                               const std::vector<int>& locations) const
{
    const size_t count = std::min(std::min(params.size(), m_Entries.size()), locations.size());
    for (size_t i = 0; i < count; ++i)
    {
        const Entry& entry = m_Entries[i];
        const int location = locations[i];
        // An entry stamped exactly at the last upload is sent again, which may repeat a value but
        // never loses one written under the same stamp. Location -1 means the uniform is not
        // active in this program.
        if (entry.stamp < lastUploadStamp || location == -1)
            continue;
        const ValueParam& param = params[i];
        // The full array is sent, even if the last write covered only its first elements.
        const GLsizei elements = GLsizei(ElementCount(param));
        const uint32_t* data = m_Values.data() + entry.offset;
        if (param.isMatrix != 0)
        {
            // Each column is one vec4, so two vectorised 4x4 matrices are sent as 8 vectors.
            if (IsVectorised(param))
                api.gl.glUniform4fv(location, elements * param.columns, reinterpret_cast<const GLfloat*>(data));
            else
                UploadMatrix(api.gl, param.columns, param.rows, location, elements,
                             reinterpret_cast<const GLfloat*>(data));
        }
        else if (param.rows == 1)
            UploadVector(api.gl, param.type, param.columns, location, elements, data);
    }
}

// Here param.index is a byte offset inside the block, not a uniform location, and a negative one
// means there is nothing to write. SetValue does the bounds check and the comparison with the old
// contents.
void WriteConstantBufferValue(UniformBufferCacheGLES& buffers, int bufferIndex, const ValueParam& param,
                              const uint8_t* data, uint32_t count)
{
    if (count == 0 || param.index < 0)
        return;
    const uint32_t offset = uint32_t(param.index);
    if (param.isMatrix != 0)
    {
        if (param.rows == 4 && param.columns == 4)
            buffers.SetValue(bufferIndex, offset, data, count * 64);
        else if (param.rows == 3 && param.columns == 3)
        {
            ScratchWords scratch(size_t(count) * 9);
            for (uint32_t e = 0; e < count; ++e)
                for (uint32_t c = 0; c < 3; ++c)
                    std::memcpy(scratch.Data() + e * 9 + c * 3, data + size_t(e) * 64 + c * 16, 12);
            buffers.SetValue(bufferIndex, offset, scratch.Data(), count * 36);
        }
        return;
    }
    const bool isFloat = param.type == Params::kValueFloat;
    if (param.columns == 1)
    {
        if (count == 1)
        {
            // A lone scalar writes just its 4 bytes, because other members may share its 16-byte
            // slot.
            const uint32_t word = ConvertWord(data, param.type);
            buffers.SetValue(bufferIndex, offset, &word, 4);
            return;
        }
        // Scalar arrays of a block keep one 16-byte slot per element.
        ScratchWords scratch(size_t(count) * 4);
        // Three scalars at source bytes 0, 4 and 8 land at bytes 0, 16 and 32; the padding between
        // them is written as zero.
        for (uint32_t e = 0; e < count; ++e)
            scratch.Data()[e * 4] = ConvertWord(data + e * 4, param.type);
        buffers.SetValue(bufferIndex, offset, scratch.Data(), count * 16);
        return;
    }
    // A single vec3 writes 12 bytes, so a scalar packed behind it survives. In an array each
    // element fills 16 bytes, so two vec3 write 32.
    const uint32_t length = count == 1 ? uint32_t(param.columns) * 4 : count * 16;
    // Float vectors already have the block's 16-byte stride in the source and need no conversion.
    if (isFloat)
    {
        buffers.SetValue(bufferIndex, offset, data, length);
        return;
    }
    ScratchWords scratch(size_t(count) * 4);
    // Converts only the components in use; the rest of each 16-byte element stays zero from the
    // scratch buffer.
    for (uint32_t e = 0; e < count; ++e)
        for (uint32_t k = 0; k < param.columns; ++k)
            scratch.Data()[e * 4 + k] = ConvertWord(data + e * 16 + k * 4, param.type);
    buffers.SetValue(bufferIndex, offset, scratch.Data(), length);
}

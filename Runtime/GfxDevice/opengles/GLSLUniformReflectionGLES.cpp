/*
 * Walks the active resources of a linked GL program and turns them into parameter records. One
 * reflector object does the work in a fixed order: uniform blocks and atomic buffers first,
 * because uniforms refer to them by index, then the uniforms, then the storage buffers, which pick
 * up counters found among the uniforms. A uniform outside a block is recorded by its GL location,
 * a block member by its byte offset, and both travel in the same location argument, told apart by
 * the block index. The optional remap is filled last, from the finished parameter lists and a map
 * from location to uniform index.
 */
#include "Runtime/GfxDevice/opengles/GLSLUniformReflectionGLES.h"
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GLSLProgramText.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/opengles/UniformRemapGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
typedef GpuProgramParameters Params;

// GL cuts a longer name to 1023 characters and a terminator, so the buffers below cannot overflow.
const int kNameBufferSize = 1024;
// Storage-buffer bindings beyond this come from a broken driver, not from a shader.
const int kMaxStorageBinding = 256;

// A text shorter than the prefix already differs at its terminator, so the comparison never reads
// past its end.
bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void RemovePrefix(char* name, size_t length)
{
    // Source and target overlap, hence memmove; the extra byte carries the terminator along. The
    // name must be at least length characters long.
    std::memmove(name, name + length, std::strlen(name + length) + 1);
}

GLenum FloatMatrixType(int columns, int rows)
{
    // GL names these types columns first, so the outer index is the column count. Four columns and
    // three rows give kTypes[2][1], GL_FLOAT_MAT4x3. Both counts must lie in 2 to 4; ReflectPlain
    // checks that before it calls.
    static const GLenum kTypes[3][3] = {
        {GL_FLOAT_MAT2, GL_FLOAT_MAT2x3, GL_FLOAT_MAT2x4},
        {GL_FLOAT_MAT3x2, GL_FLOAT_MAT3, GL_FLOAT_MAT3x4},
        {GL_FLOAT_MAT4x2, GL_FLOAT_MAT4x3, GL_FLOAT_MAT4},
    };
    return kTypes[columns - 2][rows - 2];
}

// Rows and columns of a float matrix type; false for other types.
bool MatrixShape(GLenum type, int& rows, int& columns)
{
    struct Shape
    {
        GLenum type;
        int rows, columns;
    };
    // Rows come before columns here, the reverse of the order in the GL names: GL_FLOAT_MAT2x3 has
    // two columns of three rows and is listed as 3, 2.
    static const Shape kShapes[] = {
        {GL_FLOAT_MAT2, 2, 2},   {GL_FLOAT_MAT3, 3, 3},   {GL_FLOAT_MAT4, 4, 4},   {GL_FLOAT_MAT2x3, 3, 2},
        {GL_FLOAT_MAT2x4, 4, 2}, {GL_FLOAT_MAT3x2, 2, 3}, {GL_FLOAT_MAT3x4, 4, 3}, {GL_FLOAT_MAT4x2, 2, 4},
        {GL_FLOAT_MAT4x3, 3, 4},
    };
    for (const Shape& shape : kShapes)
        if (shape.type == type)
        {
            rows = shape.rows;
            columns = shape.columns;
            return true;
        }
    return false;
}

// Base type and component count of a scalar or vector type; false for other types.
bool ValueShape(GLenum type, int& baseType, int& columns)
{
    struct Shape
    {
        GLenum type;
        int baseType, columns;
    };
    static const Shape kShapes[] = {
        {GL_INT, Params::kValueInt, 1},
        {GL_UNSIGNED_INT, Params::kValueUInt, 1},
        {GL_FLOAT, Params::kValueFloat, 1},
        {GL_FLOAT_VEC2, Params::kValueFloat, 2},
        {GL_FLOAT_VEC3, Params::kValueFloat, 3},
        {GL_FLOAT_VEC4, Params::kValueFloat, 4},
        {GL_INT_VEC2, Params::kValueInt, 2},
        {GL_INT_VEC3, Params::kValueInt, 3},
        {GL_INT_VEC4, Params::kValueInt, 4},
        {GL_BOOL, Params::kValueBool, 1},
        {GL_BOOL_VEC2, Params::kValueBool, 2},
        {GL_BOOL_VEC3, Params::kValueBool, 3},
        {GL_BOOL_VEC4, Params::kValueBool, 4},
        {GL_UNSIGNED_INT_VEC2, Params::kValueUInt, 2},
        {GL_UNSIGNED_INT_VEC3, Params::kValueUInt, 3},
        {GL_UNSIGNED_INT_VEC4, Params::kValueUInt, 4},
    };
    for (const Shape& shape : kShapes)
        if (shape.type == type)
        {
            baseType = shape.baseType;
            columns = shape.columns;
            return true;
        }
    return false;
}

// Texture dimension of a sampler type (7 for buffer textures); 0 for types that are no sampler.
int SamplerDimension(const GLESTables& tables, GLenum type)
{
    // The shared table answers first; the switch supplies the sampler types for which it gives no
    // dimension. Shadow and integer variants share the dimension of their plain form, since they
    // differ in what a lookup returns and not in the kind of texture bound.
    const int dimension = tables.GetSamplerDimension(type);
    if (dimension > 0)
        return dimension;
    switch (type)
    {
        case GL_SAMPLER_EXTERNAL_OES: return 2;
        case GL_SAMPLER_2D_ARRAY_SHADOW:
        case GL_INT_SAMPLER_2D_ARRAY:
        case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
        case GL_SAMPLER_2D_MULTISAMPLE_ARRAY:
        case GL_INT_SAMPLER_2D_MULTISAMPLE_ARRAY:
        case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE_ARRAY: return 5;
        case GL_SAMPLER_CUBE_MAP_ARRAY_SHADOW:
        case GL_INT_SAMPLER_CUBE_MAP_ARRAY:
        case GL_UNSIGNED_INT_SAMPLER_CUBE_MAP_ARRAY: return 6;
        default: return 0;
    }
}

bool IsMultisampleSampler(GLenum type)
{
    return type == GL_SAMPLER_2D_MULTISAMPLE || type == GL_INT_SAMPLER_2D_MULTISAMPLE ||
           type == GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE || type == GL_SAMPLER_2D_MULTISAMPLE_ARRAY ||
           type == GL_INT_SAMPLER_2D_MULTISAMPLE_ARRAY || type == GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE_ARRAY;
}

// 0 for types that are no image, 1 for images, 2 for buffer images.
int ImageKind(GLenum type)
{
    // Buffer images get a kind of their own because ReflectPlain marks their binding with an extra
    // bit.
    switch (type)
    {
        case GL_IMAGE_2D:
        case GL_IMAGE_3D:
        case GL_IMAGE_CUBE:
        case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D:
        case GL_INT_IMAGE_3D:
        case GL_INT_IMAGE_CUBE:
        case GL_INT_IMAGE_2D_ARRAY:
        case GL_UNSIGNED_INT_IMAGE_2D:
        case GL_UNSIGNED_INT_IMAGE_3D:
        case GL_UNSIGNED_INT_IMAGE_CUBE:
        case GL_UNSIGNED_INT_IMAGE_2D_ARRAY: return 1;
        case GL_IMAGE_BUFFER:
        case GL_INT_IMAGE_BUFFER:
        case GL_UNSIGNED_INT_IMAGE_BUFFER: return 2;
        default: return 0;
    }
}

// State for reflecting one program. The texture unit count, the pending counters and the location
// map build up during Run, so an object serves for a single run.
class UniformReflector
{
public:
    UniformReflector(ApiGLES& api, GLuint program, Params& params, Params::NameList* names, UniformRemapGLES* remap)
        : m_Api(api), gl(api.gl), m_Program(program), m_Params(params), m_Names(names), m_Remap(remap),
          m_Caps(GetGraphicsCaps().gles), m_Compute((GetGraphicsCaps().shaderCaps & kShaderCapCompute) != 0)
    {
    }

    // The order matters: struct members look up the constant buffers, counters look up the atomic
    // bindings, and storage buffers consume the counters gathered from the uniforms. The size is
    // computed once the lists are complete.
    void Run()
    {
        // The index lists are appended to, so entries left from an earlier program would shift
        // every later position.
        if (m_Remap != nullptr)
            *m_Remap = UniformRemapGLES();
        if (m_Caps.hasUniformBuffers)
            ReflectBlocks();
        if (m_Compute)
            ReflectAtomicBuffers();
        GLint count = 0;
        gl.glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
            ReflectUniform(GLuint(i));
        if (m_Compute)
            ReflectStorageBuffers();
        m_Params.ComputeShaderParamsSize();
        if (m_Remap != nullptr)
            FillRemap();
    }

private:
    // An atomic counter waiting to be joined with the storage block of the same name. The binding
    // is that of its atomic buffer, and the offset is its byte position inside that buffer.
    struct Counter
    {
        std::string name;
        int binding;
        int offset;
    };

    GLint UniformProperty(GLuint index, GLenum property)
    {
        // The value stays -1 when the query fails, which is also GL's answer for a uniform that
        // belongs to no block.
        GLint value = -1;
        gl.glGetActiveUniformsiv(m_Program, 1, &index, property, &value);
        return value;
    }

    void ReflectBlocks()
    {
        GLint blocks = 0;
        gl.glGetProgramiv(m_Program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        // Starting from an empty list keeps GL's block index usable as an index into the constant
        // buffers, which ReflectStructMember relies on.
        m_Params.GetConstantBuffers().clear();
        for (GLint i = 0; i < blocks; ++i)
        {
            // Block i is bound to binding point i, so the index recorded for the constant buffer
            // is also the place to bind it.
            gl.glUniformBlockBinding(m_Program, GLuint(i), GLuint(i));
            char name[kNameBufferSize] = {0};
            GLsizei length = 0;
            gl.glGetActiveUniformBlockName(m_Program, GLuint(i), kNameBufferSize, &length, name);
            GLint size = 0;
            gl.glGetActiveUniformBlockiv(m_Program, GLuint(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            const int kind = StartsWith(name, "VuruzInstancing") ? Params::kConstantBufferInstancing
                                                                 : Params::kConstantBufferOrdinary;
            m_Params.AddConstantBuffer(name, size, i, kind);
        }
    }

    void ReflectAtomicBuffers()
    {
        GLint buffers = 0;
        gl.glGetProgramInterfaceiv(m_Program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &buffers);
        // Positions follow GL's atomic buffer index. A buffer whose query fails still gets an
        // entry of -1, so that the later ones keep their places.
        m_AtomicBindings.clear();
        for (GLint i = 0; i < buffers; ++i)
        {
            const GLenum property = GL_BUFFER_BINDING;
            GLint binding = -1;
            gl.glGetProgramResourceiv(m_Program, GL_ATOMIC_COUNTER_BUFFER, GLuint(i), 1, &property, 1, nullptr,
                                      &binding);
            m_AtomicBindings.push_back(binding);
        }
    }

    void ReflectUniform(GLuint index)
    {
        char name[kNameBufferSize] = {0};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gl.glGetActiveUniform(m_Program, index, kNameBufferSize, &length, &size, &type, name);
        // Built-in uniforms are fed by GL itself and have no parameter to set.
        if (StartsWith(name, "gl_"))
            return;

        // GL gives location -1 to members of uniform blocks and to atomic counters, so -1 leads to
        // the offset queries below and is not yet an error.
        GLint location = gl.glGetUniformLocation(m_Program, name);
        int block = -1;
        if (location == -1 && m_Caps.hasUniformBuffers)
        {
            // From here on, location holds a byte offset and block says what it is relative to: a
            // uniform block or, failing that on compute-capable devices, an atomic counter buffer.
            location = UniformProperty(index, GL_UNIFORM_OFFSET);
            block = UniformProperty(index, GL_UNIFORM_BLOCK_INDEX);
            if (block < 0 && m_Compute)
                block = UniformProperty(index, GL_ATOMIC_COUNTER_BUFFER_INDEX);
        }
        // Offsets are kept out of the map, since a member at offset 4 would otherwise pass for the
        // uniform at location 4.
        if (m_Remap != nullptr && block == -1 && location != -1)
            m_UniformIndexByLocation[location] = int(index);

        core::string base, member, refusal;
        int arrayIndex = 0;
        if (ParseStructArrayParameterName(name, base, member, arrayIndex, refusal))
        {
            ReflectStructMember(name, base, member, arrayIndex, refusal, location, block, size, type);
            return;
        }
        // The final -1 says that the value belongs to no struct.
        ReflectPlain(index, name, size, type, location, block, -1);
    }

    // Records one uniform or struct member according to its GL type. The name is edited in place
    // to drop prefixes and suffixes, so the caller must pass a writable buffer. A type that fits
    // none of the groups below is dropped without a message.
    void ReflectPlain(GLuint index, char* name, GLint size, GLenum type, GLint location, int block, int structIndex)
    {
        int matrixFlags = Params::kFlagMatrix;
        bool vectorised = false;
        // A vectorised matrix arrives as a vec4 array with its shape in the name.
        // "hlslcc_mtx4x4Foo[0]" with size 4 has rows 4 and columns 4; it becomes a GL_FLOAT_MAT4
        // of size 4 / 4 = 1 named "Foo".
        if (StartsWith(name, "hlslcc_mtx"))
        {
            if (type != GL_FLOAT_VEC4)
            {
                ErrorString("GLSL: Invalid type in hlslcc vectorized matrix");
                return;
            }
            const int rows = name[10] - '0';
            // A name that ends after the row digit has no column digit to read; the zero makes the
            // range check below reject it.
            const int columns = name[11] == 0 ? 0 : name[12] - '0';
            if (rows < 2 || rows > 4 || columns < 2 || columns > 4)
            {
                ErrorString("GLSL: Invalid matrix dimensions in shader!");
                return;
            }
            type = FloatMatrixType(columns, rows);
            // GL counted vec4 columns, while the parameter counts matrices: 12 vectors of a
            // four-column matrix are an array of 3.
            size /= columns;
            RemovePrefix(name, 13);
            matrixFlags = Params::kFlagMatrix | Params::kFlagVectorized;
            vectorised = true;
            const size_t length = std::strlen(name);
            // A single matrix loses its "[0]" here, since that suffix only came from the vec4
            // array. A real array keeps it for the general array handling below.
            if (size == 1 && length >= 3 && name[length - 3] == '[')
                name[length - 3] = 0;
        }

        const size_t length = std::strlen(name);
        bool endsWithFirstElement = false;
        // Array names are stored without "[0]". A plain value gets size 0, which sets it apart
        // from an array of one element.
        if (!IsArrayParameterName(name, length, size, endsWithFirstElement))
        {
            // A single vectorised matrix keeps its count of one.
            if (!vectorised)
                size = 0;
            if (StartsWith(name, "hlslcc_zcmp"))
                RemovePrefix(name, 11);
        }
        else if (endsWithFirstElement)
            name[length - 3] = 0;
        else if (!m_Caps.allowArraysWithoutSuffix)
        {
            ErrorString(Format("GLSL: unsupported array parameter '%s'", name).c_str());
            return;
        }

        int baseType = 0, columns = 0, rows = 0;
        // For these records, location is a GL location when block is -1 and a byte offset
        // otherwise. Inside a struct it counts from the start of the struct.
        if (ValueShape(type, baseType, columns))
        {
            m_Params.AddValueParam(name, location, size, baseType, columns, block, structIndex, m_Names);
            return;
        }
        if (MatrixShape(type, rows, columns))
        {
            m_Params.AddValueParamWithFlags(name, location, size, Params::kValueFloat, rows, columns, block,
                                            structIndex, matrixFlags, m_Names);
            return;
        }
        if (type == GL_UNSIGNED_INT_ATOMIC_COUNTER)
        {
            if (!m_Compute)
                return;
            const size_t nameLength = std::strlen(name);
            // "Foo_counter" becomes "Foo", the name under which ReflectStorageBuffers looks for
            // it. The minimum of 9 leaves at least one character of the name.
            if (nameLength >= 9 && std::strcmp(name + nameLength - 8, "_counter") == 0)
                name[nameLength - 8] = 0;
            // For a counter, block is an index into the atomic buffers and must be translated to
            // the binding point. An index out of range gives -1.
            const int binding = block >= 0 && size_t(block) < m_AtomicBindings.size() ? m_AtomicBindings[block] : -1;
            m_Counters.push_back(Counter{name, binding, location});
            return;
        }
        if (const int dimension = SamplerDimension(m_Api.GetTables(), type))
        {
            // Units are handed out from 0 in the order of the active uniforms. The call writes to
            // the current program, so the one being reflected has to be in use.
            gl.glUniform1i(location, m_NextTextureUnit);
            // The top bit marks a buffer read through a texture unit, as opposed to a storage
            // buffer binding: unit 3 is stored as 0x80000003. The unsigned cast keeps the bit
            // operation well defined.
            if (dimension == 7)
                m_Params.AddBufferParam(name, int32_t(uint32_t(m_NextTextureUnit) | 0x80000000u), m_Names);
            else
                m_Params.AddTextureParam(name, m_NextTextureUnit, -1, IsMultisampleSampler(type), dimension, m_Names);
            ++m_NextTextureUnit;
            // Pushed once for each unit handed out, so position n in this list belongs to texture
            // unit n.
            if (m_Remap != nullptr)
                m_Remap->samplerUniformIndices.push_back(int(index));
            return;
        }
        if (const int kind = ImageKind(type))
        {
            GLint unit = 0;
            // An image keeps the unit that the program already holds, so it is read here and not
            // assigned. Bit 30 marks buffer images: unit 2 becomes 0x40000002, while the plain
            // unit is passed beside it.
            gl.glGetUniformiv(m_Program, location, &unit);
            const int32_t binding = kind == 2 ? int32_t(uint32_t(unit) | 0x40000000u) : unit;
            m_Params.AddUAVParam(name, binding, unit, m_Names);
        }
    }

    // Handles names of the form base[i].member. Element 0 creates the struct record and its
    // members; higher elements merely raise the array size. The location passed in is a byte
    // offset within the block.
    void ReflectStructMember(char* name, const core::string& base, const core::string& member, int arrayIndex,
                             const core::string& refusal, GLint location, int block, GLint size, GLenum type)
    {
        if (!Instancing::IsSupported())
        {
            WarningString(Format("GLSL: ignoring struct parameter '%s'.", name).c_str());
            return;
        }
        if (block == -1)
        {
            ErrorString(Format("GLSL: struct parameter '%s' resides outside of a uniform block.", name).c_str());
            return;
        }
        if (!refusal.empty())
        {
            ErrorString(Format("GLSL: %s. Ignoring.", refusal.c_str()).c_str());
            return;
        }
        std::vector<Params::ConstantBufferParam>& buffers = m_Params.GetConstantBuffers();
        if (size_t(block) >= buffers.size())
            return;
        std::vector<Params::StructParam>& structs = buffers[block].structs;
        // Structs are matched by property name identifier within this block, so blocks that use
        // the same base name keep separate records.
        const int32_t baseName = ResolvePropertyName(base.c_str());
        int structIndex = -1;
        for (size_t i = 0; i < structs.size(); ++i)
            if (structs[i].name == baseName)
                structIndex = int(i);

        // Seeing element 7 raises the array size to 8. Element 0 must have been met before, as it
        // alone creates the record; otherwise the element is reported and skipped.
        if (arrayIndex >= 1)
        {
            if (structIndex < 0)
                ErrorString(Format("GLSL: unexpected struct parameter '%s'.", name).c_str());
            else if (arrayIndex >= structs[structIndex].arraySize)
                structs[structIndex].arraySize = arrayIndex + 1;
            return;
        }

        // The stride is the distance to the same member of the next element, which a one-element array lacks.
        const core::string next = base + "[1]." + member;
        const char* nextName = next.c_str();
        GLuint nextIndex = GL_INVALID_INDEX;
        // GL leaves the index invalid when the next element has no such active member, and then no
        // stride can be worked out.
        gl.glGetUniformIndices(m_Program, 1, &nextName, &nextIndex);
        if (nextIndex == GL_INVALID_INDEX)
        {
            ErrorString(Format("GLSL: Cannot determine the struct size for '%s'.", base.c_str()).c_str());
            return;
        }
        const GLint nextOffset = UniformProperty(nextIndex, GL_UNIFORM_OFFSET);
        // With base[0].member at offset 16 and base[1].member at 48, the stride is 32. The array
        // size starts at 1 and grows as higher elements appear.
        if (structIndex < 0)
            structIndex = m_Params.AddStructParam(block, base.c_str(), location, nextOffset - location, 1);
        if (structIndex < 0)
            return;
        // Fetched only after the add, because a vector that grows would leave an earlier reference
        // dangling.
        Params::StructParam& record = buffers[block].structs[structIndex];
        // The record starts at the lowest member offset seen, and members are stored relative to
        // it. If the first member sat at 48 and this one is at 32, the start moves down by 16, the
        // first member's offset goes from 0 to 16, and this one gets 0.
        if (location < record.index)
        {
            const int32_t decrease = record.index - location;
            for (Params::StructMember& existing : record.members)
                existing.offset += decrease;
            record.index = location;
        }
        // ReflectPlain shortens names in place, so it gets a writable copy.
        char memberName[kNameBufferSize];
        std::snprintf(memberName, sizeof(memberName), "%s", member.c_str());
        // The uniform index matters for samplers alone, and GLSL allows no samplers inside a
        // uniform block, so an invalid one will do.
        ReflectPlain(GL_INVALID_INDEX, memberName, size, type, location - record.index, block, structIndex);
    }

    // Collects the blocks in a list indexed by binding and then adds them in that order. Bindings
    // 0 and 2 give three entries, the middle one filled with -1. Each block takes the counter of
    // its own name with it.
    void ReflectStorageBuffers()
    {
        struct Storage
        {
            std::string name;
            int binding = -1;
            int counterBinding = -1;
            int counterOffset = -1;
            bool used = false;
        };
        std::vector<Storage> storage;
        GLint blocks = 0;
        gl.glGetProgramInterfaceiv(m_Program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
        for (GLint i = 0; i < blocks; ++i)
        {
            char name[kNameBufferSize] = {0};
            GLsizei length = 0;
            gl.glGetProgramResourceName(m_Program, GL_SHADER_STORAGE_BLOCK, GLuint(i), kNameBufferSize, &length,
                                        name);
            const GLenum property = GL_BUFFER_BINDING;
            GLint binding = -1;
            gl.glGetProgramResourceiv(m_Program, GL_SHADER_STORAGE_BLOCK, GLuint(i), 1, &property, 1, nullptr,
                                      &binding);
            // The limit also bounds the list, which grows to the highest binding accepted.
            if (binding < 0 || binding >= kMaxStorageBinding)
                continue;
            Storage entry;
            entry.name = name;
            entry.binding = binding;
            entry.used = true;
            for (size_t c = 0; c < m_Counters.size(); ++c)
                if (m_Counters[c].name == entry.name)
                {
                    entry.counterBinding = m_Counters[c].binding;
                    entry.counterOffset = m_Counters[c].offset;
                    // A matched counter is removed so that the last loop does not add it again.
                    // The erase shifts the remaining elements, so the search stops at once.
                    m_Counters.erase(m_Counters.begin() + long(c));
                    break;
                }
            // The slots added in between stay unused until a block claims them. Two blocks with
            // the same binding share a slot, and the later one replaces the earlier.
            if (size_t(binding) >= storage.size())
                storage.resize(size_t(binding) + 1);
            storage[binding] = entry;
        }
        for (const Storage& entry : storage)
        {
            if (entry.used)
                m_Params.AddBufferParam(entry.name.c_str(), entry.binding, m_Names, entry.counterBinding,
                                        entry.counterOffset);
            else
                m_Params.GetBufferParams().push_back(Params::BufferParam{-1, -1, -1, -1});
        }
        // Counters that matched no storage block get an entry of their own, with -1 as the buffer
        // binding.
        for (const Counter& counter : m_Counters)
            m_Params.AddBufferParam(counter.name.c_str(), -1, m_Names, counter.binding, counter.offset);
    }

    int UniformIndexAt(GLint location) const
    {
        auto found = m_UniformIndexByLocation.find(location);
        return found != m_UniformIndexByLocation.end() ? found->second : -1;
    }

    void FillRemap()
    {
        // One index is pushed for each value parameter, in list order, so positions in both lists
        // agree. A value whose location is not in the map gets index 0 to hold its place.
        for (const Params::ValueParam& value : m_Params.GetValueParams())
        {
            const int index = UniformIndexAt(value.index);
            m_Remap->valueUniformIndices.push_back(index >= 0 ? index : 0);
        }
        for (int slot = 0; slot < Params::kBuiltinMatrixCount; ++slot)
        {
            // A matrix slot the program does not use has location -1 and stays -1, and so does one
            // whose location is not in the map.
            const int32_t location = m_Params.GetBuiltinMatrixSlot(slot).index;
            m_Remap->builtinMatrixUniformIndices[slot] = location == -1 ? -1 : UniformIndexAt(location);
        }
    }

    ApiGLES& m_Api;
    const GLESEntryPoints& gl;
    GLuint m_Program;
    Params& m_Params;
    Params::NameList* m_Names;
    UniformRemapGLES* m_Remap;
    const GraphicsCapsGLES& m_Caps;
    bool m_Compute;
    // The next free texture unit, which is also the number of samplers assigned so far.
    int m_NextTextureUnit = 0;
    // Holds uniforms outside blocks and is filled only when a remap was asked for.
    std::map<GLint, int> m_UniformIndexByLocation;
    std::vector<int> m_AtomicBindings;
    // Filled while the uniforms are read and emptied of matches by ReflectStorageBuffers.
    std::vector<Counter> m_Counters;
};
} // namespace

void ReflectProgramUniforms(ApiGLES& api, GLuint program, GpuProgramParameters& params,
                            GpuProgramParameters::NameList* names, UniformRemapGLES* remap)
{
    UniformReflector(api, program, params, names, remap).Run();
}

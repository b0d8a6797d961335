/*
 * Skins vertices on the GPU by drawing them as points and capturing the vertex shader's outputs
 * into a destination buffer. UpdateSkinPoseBufferGLES has to fill the pose first, since
 * SkinOnGPUGLES queues nothing for a pose without a method. SkinOnGPUGLES validates a request,
 * finds or builds the program for its key and queues the request; FlushSkinOnGPUGLES draws the
 * queue and empties it. The program cache, the shared fragment shader and the queue are file-wide
 * state. Queued requests point into the cache, so the queue is emptied whenever the cache is.
 */
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include <iterator>
#include <map>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLSLCompileGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinPoseBuffer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
const int kVertexStage = 0;
const int kFragmentStage = 4;

// vertexShader is kept next to the program because ReleaseTransformFeedbackPrograms deletes both.
struct SkinProgramGLES
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    // Uniform location of the bones, or the block index when the method is a uniform buffer; the
    // flush hands it to the method's Bind.
    GLint bones = -1;
};

// What the flush needs, copied at queue time. The buffers and the pose are borrowed, so
// CancelSkinRequestsUsing must run before one of them is destroyed.
struct SkinRequestGLES
{
    SkinStreamGLES streams[4];
    int streamCount;
    GfxBuffer* destination;
    TransformFeedbackSkinPoseBuffer* pose;
    uint32_t vertexCount;
    int bonesPerVertex;
    VertexChannelsInfo layout;
    uint32_t flags;
    // Points into a ProgramCache node. Map nodes do not move on insertion, so it stays valid until
    // the cache is cleared.
    const SkinProgramGLES* program;
};

std::map<uint64_t, SkinProgramGLES>& ProgramCache()
{
    static std::map<uint64_t, SkinProgramGLES> cache;
    return cache;
}
// Shared by all skinning programs; 0 means not compiled, and the next BuildProgram then compiles
// it.
GLuint s_FragmentShader = 0;
// Keyed by program name, so the flush draws the requests of one program back to back. Requests of
// the same program keep their queueing order, but those of different programs do not, so no
// request may depend on the output of another one in the queue.
std::multimap<GLuint, SkinRequestGLES>& Requests()
{
    static std::multimap<GLuint, SkinRequestGLES> requests;
    return requests;
}

// Packs what the generated text depends on into separate bit ranges: flags in the low 16 bits,
// bones per vertex from bit 16, the method kind from bit 19 and the bone count from bit 25. The
// sum is unique only while no field outgrows its range: 4 bones per vertex sets bit 18, just below
// the kind.
uint64_t MakeKey(uint32_t boneCount, int kind, int bonesPerVertex, uint32_t flags)
{
    return (uint64_t(boneCount) << 25) + (uint64_t(kind) << 19) + (uint64_t(bonesPerVertex) << 16) + flags;
}

// Rasterisation is discarded while skinning, so this colour is never written; the shader only
// completes the program.
std::string FragmentText(bool es)
{
    std::string text = "#version ";
    text += es ? "300 es" : "150";
    text += "\n\n";
    if (es)
        text += "precision lowp float;\n";
    text += "out vec4 outcol;\n";
    text += "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
    return text;
}

// Attribute locations of the generated text, in declaration order.
struct SkinLocations
{
    int normal = -1, boneIndices = -1, boneWeights = -1, tangent = -1;
};

// Position is fixed at 0 and the others are numbered without gaps. With normal, four bones and
// tangent the result is normal 1, indices 2, weights 3, tangent 4; with one bone and neither
// normal nor tangent, indices get 1 and the rest stay -1. Both the text generator and the flush
// call this, so a change here keeps them in step.
SkinLocations LocationsFor(int bonesPerVertex, uint32_t flags)
{
    SkinLocations at;
    int next = 1;
    if ((flags & kSkinHasNormal) != 0)
        at.normal = next++;
    at.boneIndices = next++;
    if (bonesPerVertex >= 2)
        at.boneWeights = next++;
    if ((flags & kSkinHasTangent) != 0)
        at.tangent = next++;
    return at;
}

// Returns the program name, or 0 on failure with nothing added to the cache. On success the bones
// location goes to the reference and the entry is stored under the same key that SkinOnGPUGLES
// looks up afterwards.
GLuint BuildProgram(ApiGLES& api, uint32_t boneCount, int kind, int bonesPerVertex, uint32_t flags, GLint& bones)
{
    const bool es = GetGraphicsCaps().gles.isESLevel;
    if (s_FragmentShader == 0)
    {
        GLuint fragment = CompileGLShader(api, kFragmentStage, FragmentText(es).c_str());
        // The static is set only after a successful check, so a failed compile leaves it at 0 and
        // the next build tries again.
        if (!CheckGLShader(api, fragment))
        {
            PrintfConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n");
            DeleteGLShader(api, fragment);
            return 0;
        }
        s_FragmentShader = fragment;
    }
    GLuint vertex =
        CompileGLShader(api, kVertexStage, MakeSkinningVertexText(boneCount, kind, bonesPerVertex, flags, es).c_str());
    if (!CheckGLShader(api, vertex))
    {
        PrintfConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        DeleteGLShader(api, vertex);
        return 0;
    }
    GLuint program = api.gl.glCreateProgram();
    api.gl.glAttachShader(program, vertex);
    api.gl.glAttachShader(program, s_FragmentShader);
    // The order here is the layout of a destination vertex: position, normal, tangent, without
    // padding. With all three the normal starts at byte 12 and the tangent at byte 24, 40 bytes in
    // total; CapturedBytes must agree with it.
    std::vector<const char*> varyings;
    if ((flags & kSkinCapturePosition) != 0)
        varyings.push_back("out_pos");
    if ((flags & kSkinHasNormal) != 0)
        varyings.push_back("out_normal");
    if ((flags & kSkinHasTangent) != 0)
        varyings.push_back("out_tangent");
    // Varyings take effect at link time, so they have to be named before glLinkProgram.
    api.gl.glTransformFeedbackVaryings(program, GLsizei(varyings.size()), varyings.data(), GL_INTERLEAVED_ATTRIBS);
    api.gl.glLinkProgram(program);
    if (!CheckGLProgram(api, program))
    {
        PrintfConsole("ERROR: Unable to link Transform Feedback shader!\n");
        DeleteGLProgram(api, program);
        DeleteGLShader(api, vertex);
        return 0;
    }
    // The block is tied to binding point 0, where UniformBufferTFMethod::Bind puts its buffer.
    if (kind == TFMethod::kUniformBuffer)
    {
        bones = GLint(api.gl.glGetUniformBlockIndex(program, "MtxBlock"));
        api.gl.glUniformBlockBinding(program, GLuint(bones), 0);
    }
    else
    {
        bones = api.gl.glGetUniformLocation(program, "bones");
        if (kind == TFMethod::kTexture)
        {
            // glUniform1i writes to the program in use, so the program is made current before its
            // sampler is pointed at texture unit 0.
            api.UseProgram(program, false);
            api.gl.glUniform1i(bones, 0);
        }
    }
    ProgramCache()[MakeKey(boneCount, kind, bonesPerVertex, flags)] = SkinProgramGLES{program, vertex, bones};
    return program;
}

// Bytes of one component of each vertex format (float, half, 8-bit, 16-bit and 32-bit kinds).
int VertexFormatBytes(int format)
{
    static const int kBytes[13] = {4, 2, 1, 1, 1, 2, 2, 1, 1, 2, 2, 4, 4};
    // A format outside the table gives 0, which ChannelFits treats as unreadable.
    return format >= 0 && format < 13 ? kBytes[format] : 0;
}

// Every channel the request reads must lie inside its stream for all vertices: the GPU would read
// past the buffer otherwise.
bool ChannelFits(const ChannelInfo& channel, const SkinStreamGLES* streams, int streamCount, uint32_t vertexCount)
{
    // The low four bits of dimension are the component count. An absent channel reads nothing and
    // passes here; IsValidRequest separately insists on the ones that cannot be missing.
    const int components = channel.dimension & 0xF;
    if (components == 0)
        return true;
    const int bytes = VertexFormatBytes(channel.format);
    if (bytes == 0 || channel.stream >= streamCount || streams[channel.stream].buffer == nullptr)
        return false;
    const SkinStreamGLES& stream = streams[channel.stream];
    // End of the last vertex's data, not vertexCount times stride, as the last vertex needs no
    // trailing padding. For 100 vertices, stride 32, offset 12 and three 4-byte components it is
    // 99 * 32 + 12 + 12 = 3192. The 64-bit arithmetic cannot wrap, but vertexCount must not be 0,
    // which IsValidRequest rules out first.
    const uint64_t end =
        uint64_t(vertexCount - 1) * stream.stride + channel.offset + uint64_t(bytes) * uint64_t(components);
    return end <= stream.buffer->GetDesc().size;
}

// Bytes that one skinned vertex takes in the destination: the captured outputs, interleaved.
uint32_t CapturedBytes(uint32_t flags)
{
    return ((flags & kSkinCapturePosition) != 0 ? 12u : 0u) + ((flags & kSkinHasNormal) != 0 ? 12u : 0u) +
           ((flags & kSkinHasTangent) != 0 ? 16u : 0u);
}

// Runs before anything is built or queued, because the flush does not repeat these checks. The
// cheap pointer and range tests come first, as the later ones index the streams and subtract one
// from vertexCount.
bool IsValidRequest(const SkinStreamGLES* streams, int streamCount, GfxBuffer* destination, uint32_t vertexCount,
                    int bonesPerVertex, const VertexChannelsInfo& layout, uint32_t flags)
{
    if (destination == nullptr || streams == nullptr || streamCount < 1 || streamCount > 4 || vertexCount == 0)
        return false;
    // The generated text knows one, two and four bones per vertex, and nothing is captured without outputs.
    if ((bonesPerVertex != 1 && bonesPerVertex != 2 && bonesPerVertex != 4) || (flags & ~7u) != 0 ||
        CapturedBytes(flags) == 0)
        return false;
    // Compared in 64 bits so a huge vertex count cannot wrap to a small size. 1000 vertices with
    // position and normal need 24000 bytes.
    if (uint64_t(vertexCount) * CapturedBytes(flags) > destination->GetDesc().size)
        return false;
    // Channel numbers the program reads, with -1 for those it does not. Position and bone indices
    // are always read.
    const int used[5] = {0, (flags & kSkinHasNormal) != 0 ? 1 : -1, (flags & kSkinHasTangent) != 0 ? 2 : -1, 5,
                         bonesPerVertex >= 2 ? 6 : -1};
    for (int channel : used)
        if (channel >= 0 && !ChannelFits(layout.channels[channel], streams, streamCount, vertexCount))
            return false;
    // Position and bone indices must be present. A missing normal, tangent or weight channel is
    // accepted, and BindChannel then disables its attribute.
    return (layout.channels[0].dimension & 0xF) != 0 && (layout.channels[5].dimension & 0xF) != 0;
}

// A negative location means the generated text has no such input. When the channel has no data the
// attribute array is switched off, so the shader reads the attribute's constant value instead of
// whatever array an earlier draw left enabled.
void BindChannel(ApiGLES& api, int location, const ChannelInfo& channel, const SkinRequestGLES& request)
{
    if (location < 0)
        return;
    const int components = channel.dimension & 0xF;
    if (components == 0 || channel.stream >= request.streamCount)
    {
        api.DisableVertexAttrib(location);
        return;
    }
    const SkinStreamGLES& stream = request.streams[channel.stream];
    DataBufferGLES* data = stream.buffer != nullptr ? static_cast<BufferGLES*>(stream.buffer)->GetDataBuffer() : nullptr;
    if (data == nullptr)
    {
        api.DisableVertexAttrib(location);
        return;
    }
    // Every input of the generated text is a float, bone indices included.
    api.SetVertexAttrib(location, data->GetName(), channel.format, components, stream.stride, channel.offset, true);
}
} // namespace

// Builds the whole shader from the values in the program key plus the GLSL dialect, so anything
// new that changes the text must also go into MakeKey. The output names must match the varyings in
// BuildProgram, and "bones" and "MtxBlock" the names it looks up.
std::string MakeSkinningVertexText(uint32_t boneCount, int kind, int bonesPerVertex, uint32_t flags, bool es)
{
    const SkinLocations at = LocationsFor(bonesPerVertex, flags);
    const char* precise = es ? " highp " : " ";
    std::string t = "#version ";
    t += es ? "300 es\n" : "150\n";
    t += "\n";
    if (!es)
        t += "#extension GL_ARB_explicit_attrib_location : enable\n";
    // The bone count is a constant of the text, which is why poses of different rounded counts use
    // different programs.
    t += "const int max_bone_count = " + std::to_string(boneCount) + ";\nconst";
    t += precise;
    t += "float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst";
    t += precise;
    t += "float half_texel = 0.5 * max_bone_count_inv; \nlayout(location=0) in vec3 in_vertex;\n";
    if (at.normal >= 0)
        t += "layout(location=" + std::to_string(at.normal) + ") in vec3 in_normal;\n";
    const std::string indices = "layout(location=" + std::to_string(at.boneIndices) + ") in ";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        const char* type = bonesPerVertex == 2 ? "vec2" : "vec4";
        t += indices + type + " in_boneIndices;\n";
        t += "layout(location=" + std::to_string(at.boneWeights) + ") in " + type + " in_boneWeights;\n";
    }
    else
        t += indices + (es ? "highp float" : "float") + " in_boneIndices;\n";
    // Every input has its location written out, so the attributes are bound by the same numbers.
    if (at.tangent >= 0)
        t += "layout(location=" + std::to_string(at.tangent) + ") in vec4 in_tangent;\n";
    // Declared even when position is not captured, because main always computes it and derives
    // gl_Position from it.
    t += "out vec3 out_pos;\n";
    if ((flags & kSkinHasNormal) != 0)
        t += "out vec3 out_normal;\n";
    if ((flags & kSkinHasTangent) != 0)
        t += "out vec4 out_tangent;\n";
    t += "\n";
    if (kind == TFMethod::kUniforms)
        t += "uniform vec4 bones[max_bone_count*3];\n";
    else if (kind == TFMethod::kUniformBuffer)
        t += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else
        t += "uniform sampler2D bones;\n";
    // The three stored vec4 are matrix rows, but mat4() takes columns, so the result is the
    // transpose of the bone matrix. That is why the vectors below are multiplied from the left:
    // each result component is the dot product with one row.
    t += "#define GET_MATRIX(idx) ";
    if (kind == TFMethod::kUniforms)
        t += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    else if (kind == TFMethod::kUniformBuffer)
        t += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else
        t += "mat4(textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    t += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2)
    {
        // Two weights are rescaled to sum to 1, so 0.3 and 0.1 become 0.75 and 0.25. The four-bone
        // path below uses its weights as they are, so they must already sum to 1.
        t += " vec2 normWeights = in_boneWeights / (in_boneWeights.x + in_boneWeights.y);\n";
        t += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * normWeights.x;\n";
        t += "\tif(normWeights.y > 0.0)\n";
        t += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * normWeights.y;\n";
    }
    else if (bonesPerVertex == 4)
    {
        t += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights.x;\n";
        // The first bone is always applied; the others are fetched only when their weight is
        // positive, which saves reads for vertices with fewer influences.
        for (const char* c : {"y", "z", "w"})
        {
            t += std::string("\tif(in_boneWeights.") + c + " > 0.0)\n";
            t += std::string("\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.") + c + ") * in_boneWeights." + c +
                 ";\n";
        }
    }
    else
        t += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    t += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w = 0 the normal and the tangent direction take the rotation and scale of the blended
    // matrix but not its translation. They are not renormalised.
    if ((flags & kSkinHasNormal) != 0)
        t += "\tout_normal = ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix).xyz;\n";
    // The tangent's own w is passed through unchanged and never multiplied by the matrix.
    if ((flags & kSkinHasTangent) != 0)
        t += "\tout_tangent = vec4( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix).xyz, in_tangent.w);\n";
    t += "}\n";
    return t;
}

// Replaces the method only when the rounded count changed and the current one cannot hold it;
// otherwise the method and its GL objects are reused. Matrices already queued for drawing are not
// snapshotted: the flush reads whatever the pose holds at that time.
void UpdateSkinPoseBufferGLES(ApiGLES& api, TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* matrices,
                              uint32_t count)
{
    // Rounds up to a multiple of 8, so 9 bones become 16 and 16 stay 16. As the count is part of
    // the program key, renderers with 9 to 16 bones can share programs.
    const uint32_t rounded = (count + 7u) & ~7u;
    if (rounded != pose.GetBoneCount() && pose.GetMethod() != nullptr && !pose.GetMethod()->CanHandle(rounded))
        pose.SetMethod(nullptr);
    pose.SetBoneCount(rounded);
    if (pose.GetMethod() == nullptr)
        pose.SetMethod(CreateTFMethod(api, rounded));
    // Twelve floats per bone: three rows of four. On null nothing was made available to write, so
    // Commit is skipped as well.
    float* out = pose.GetMethod()->GetWriteBuffer(size_t(rounded) * 12);
    if (out == nullptr)
        return;
    for (uint32_t bone = 0; bone < count && matrices != nullptr; ++bone)
    {
        const float* m = matrices[bone].m_Data;
        float* row = out + size_t(bone) * 12;
        // The source is column-major, so row r gathers m[r], m[r + 4], m[r + 8], m[r + 12]. The
        // translation ends up as the fourth value of each row, and the constant fourth row is left
        // out because the shader supplies it.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                row[r * 4 + c] = m[r + 4 * c];
    }
    pose.GetMethod()->Commit();
}

// An invalid request or a failed build drops only this request; the flush at the end still runs
// when asked for, so requests queued earlier are drawn.
void SkinOnGPUGLES(ApiGLES& api, const SkinStreamGLES* streams, int streamCount, TransformFeedbackSkinPoseBuffer& pose,
                   GfxBuffer* destination, uint32_t vertexCount, int bonesPerVertex, const VertexChannelsInfo& layout,
                   uint32_t flags, bool flush)
{
    TFMethod* method = pose.GetMethod();
    if (method != nullptr &&
        IsValidRequest(streams, streamCount, destination, vertexCount, bonesPerVertex, layout, flags))
    {
        // Uses the pose's rounded count and its current method, so the pose has to be updated
        // before this call.
        const uint64_t key = MakeKey(pose.GetBoneCount(), method->GetKind(), bonesPerVertex, flags);
        auto found = ProgramCache().find(key);
        if (found == ProgramCache().end())
        {
            GLint bones = -1;
            // BuildProgram stores its result in the cache, so a second lookup finds the entry and
            // its stable address.
            if (BuildProgram(api, pose.GetBoneCount(), method->GetKind(), bonesPerVertex, flags, bones) != 0)
                found = ProgramCache().find(key);
        }
        // A key whose program did not build is tried again next time; nothing is queued for it.
        if (found != ProgramCache().end())
        {
            SkinRequestGLES request = {};
            for (int i = 0; i < streamCount; ++i)
                request.streams[i] = streams[i];
            request.streamCount = streamCount;
            request.destination = destination;
            request.pose = &pose;
            request.vertexCount = vertexCount;
            request.bonesPerVertex = bonesPerVertex;
            request.layout = layout;
            request.flags = flags;
            request.program = &found->second;
            Requests().emplace(found->second.program, request);
        }
    }
    if (flush)
        FlushSkinOnGPUGLES(api);
}

void FlushSkinOnGPUGLES(ApiGLES& api)
{
    // Only the captured vertex outputs matter, so primitives are thrown away before rasterisation.
    api.Enable(kGLESCapRasterizerDiscard);
    for (const auto& entry : Requests())
    {
        const SkinRequestGLES& request = entry.second;
        BufferGLES* target = static_cast<BufferGLES*>(request.destination);
        DataBufferGLES* output = target->GetDataBuffer();
        if (output == nullptr)
            continue;
        // Called before the name is bound, with the full size that IsValidRequest checked the
        // capture against.
        output->EnsureAllocated(target->GetDesc().size);
        api.BindTransformFeedbackBuffer(0, output->GetName());
        api.UseProgram(request.program->program, false);
        // The generated text writes no clip distances.
        api.SetClipDistances(0);
        TFMethod* poseMethod = request.pose->GetMethod();
        poseMethod->Bind(request.program->bones);
        // Recomputed from the same inputs that produced the text, so each channel lands on the
        // location its input declares.
        const SkinLocations at = LocationsFor(request.bonesPerVertex, request.flags);
        BindChannel(api, 0, request.layout.channels[0], request);
        BindChannel(api, at.normal, request.layout.channels[1], request);
        BindChannel(api, at.boneIndices, request.layout.channels[5], request);
        BindChannel(api, at.boneWeights, request.layout.channels[6], request);
        BindChannel(api, at.tangent, request.layout.channels[2], request);
        api.DrawWithTransformFeedback(5, int(request.vertexCount)); // points
        // Bind and EndDraw bracket each draw, so a method can note that its storage was used;
        // requests that share a pose repeat the pair.
        poseMethod->EndDraw();
        output->RecordWrite();
    }
    Requests().clear();
    api.Disable(kGLESCapRasterizerDiscard);
    // Unbinds what the draws left at slot 0, so that neither the bones nor the skinned output stay
    // attached for later work. The output in particular has to leave the feedback binding before
    // it is read as vertex data.
    if (GetGraphicsCaps().gles.hasUniformBuffers)
        api.BindUniformBuffer(0, 0);
    api.BindTransformFeedbackBuffer(0, 0);
}

// The object is compared by address only and never dereferenced, so a pose and a buffer can both
// be passed as a plain pointer.
void CancelSkinRequestsUsing(const void* object)
{
    for (auto it = Requests().begin(); it != Requests().end();)
    {
        const SkinRequestGLES& request = it->second;
        bool uses = request.pose == object || request.destination == object;
        for (int i = 0; i < request.streamCount; ++i)
            uses = uses || request.streams[i].buffer == object;
        // erase returns the following iterator; advancing an erased one would be undefined.
        it = uses ? Requests().erase(it) : std::next(it);
    }
}

// Needs the context that created the programs to be current. Requests go first, as they hold
// pointers into the cache.
void ReleaseTransformFeedbackPrograms(ApiGLES& api)
{
    Requests().clear();
    for (auto& entry : ProgramCache())
    {
        DeleteGLProgram(api, entry.second.program);
        DeleteGLShader(api, entry.second.vertexShader);
    }
    ProgramCache().clear();
    DeleteGLShader(api, s_FragmentShader);
    // Zero makes the next BuildProgram compile the fragment shader again.
    s_FragmentShader = 0;
}

// The names died with their context, and in a new one the same numbers could belong to other
// objects, so nothing is deleted here.
void ForgetTransformFeedbackPrograms()
{
    Requests().clear();
    ProgramCache().clear();
    s_FragmentShader = 0;
}

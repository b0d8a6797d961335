/*
 * Reads a JSON shader description into a serialized shader and builds its program blobs on the
 * way. Read walks from the root through properties, dependencies and subshaders to the passes,
 * while a Builder encodes each program variant once per platform and gives the sub-program the
 * index of its entry. Only after the walk are each platform's entries packed, compressed and
 * stored in the shader's tables. The small helpers fetch typed values and carry the JSON path
 * along, so any mistake is thrown as a JsonError that names its place, and ReadShaderJson reports
 * it as an error message.
 */
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"
#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <rapidjson/document.h>
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Tools/DataTool/JsonReading.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

namespace
{
using rapidjson::Value;

// The message starts with the place, as in "$.subShaders[0].passes[1].type: expected normal, use
// or grab".
struct JsonError : std::runtime_error
{
    JsonError(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

std::string Key(const std::string& path, const char* key)
{
    return path + "." + key;
}

// A value that is not an object looks the same as a missing key here, so readers that need an
// object call RequireObject first.
const Value* Find(const Value& json, const char* key)
{
    if (!json.IsObject())
        return nullptr;
    const Value::ConstMemberIterator member = json.FindMember(key);
    return member != json.MemberEnd() ? &member->value : nullptr;
}

void RequireObject(const Value& json, const std::string& path)
{
    if (!json.IsObject())
        throw JsonError(path, "expected an object");
}

// The fallback stands in for a missing key only. A key with a value of another type, null
// included, is an error.
std::string String(const Value& json, const char* key, const std::string& path, const char* fallback = "")
{
    const Value* value = Find(json, key);
    if (value == nullptr)
        return fallback;
    if (!value->IsString())
        throw JsonError(Key(path, key), "expected a string");
    return std::string(value->GetString(), value->GetStringLength());
}

// Both bounds are inclusive, and the fallback is returned without being checked against them. A
// number written with a fraction, such as 3.0, is not taken as an integer.
int64_t Integer(const Value& json, const char* key, const std::string& path, int64_t fallback, int64_t low,
                int64_t high)
{
    const Value* value = Find(json, key);
    if (value == nullptr)
        return fallback;
    if (!value->IsInt64() || value->GetInt64() < low || value->GetInt64() > high)
        throw JsonError(Key(path, key), "expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
    return value->GetInt64();
}

// Takes the value itself rather than a key, so array elements can use it too; path is then already
// the element's own.
float Number(const Value& json, const std::string& path)
{
    if (!json.IsNumber())
        throw JsonError(path, "expected a number");
    return static_cast<float>(json.GetDouble());
}

bool Bool(const Value& json, const char* key, const std::string& path, bool fallback)
{
    const Value* value = Find(json, key);
    if (value == nullptr)
        return fallback;
    if (!value->IsBool())
        throw JsonError(Key(path, key), "expected true or false");
    return value->GetBool();
}

// Null means the key is missing. An empty array comes back as an array, and some callers treat the
// two differently: an empty "platforms" is an error, a missing one selects the defaults.
const Value* Array(const Value& json, const char* key, const std::string& path)
{
    const Value* value = Find(json, key);
    if (value != nullptr && !value->IsArray())
        throw JsonError(Key(path, key), "expected an array");
    return value;
}

void ReadTags(const Value& json, const char* key, const std::string& path, ShaderTagMap& tags)
{
    const Value* value = Find(json, key);
    if (value == nullptr)
        return;
    RequireObject(*value, Key(path, key));
    for (Value::ConstMemberIterator tag = value->MemberBegin(); tag != value->MemberEnd(); ++tag)
    {
        if (!tag->value.IsString())
            throw JsonError(Key(Key(path, key), tag->name.GetString()), "expected a string");
        // Names and values are both stored as tag IDs. Tags already in the map stay unless the
        // same name comes again, and then the later value wins.
        tags[ShaderTagNameToID(tag->name.GetString())] = ShaderTagNameToID(tag->value.GetString());
    }
}

// A literal number, or the name of the material property that supplies it.
void ReadStateValue(const Value& state, const char* key, const std::string& path, SerializedShaderFloatValue& out)
{
    const Value* value = Find(state, key);
    if (value == nullptr)
        return;
    // Only one half of the pair is written: a string sets the property name and leaves the number
    // at its default, a number leaves the name alone.
    if (value->IsString())
        out.name.Init(value->GetString());
    else
        out.val = Number(*value, Key(path, key));
}

void ReadState(const Value& json, const std::string& path, SerializedShaderState& state)
{
    RequireObject(json, path);
    struct Field
    {
        const char* key;
        SerializedShaderFloatValue* value;
    };
    // Maps each JSON key to the member it fills. The blend and colour mask keys reach the first
    // render target only; the others keep the defaults of the state.
    const Field fields[] = {{"zTest", &state.zTest},       {"zWrite", &state.zWrite},
                            {"culling", &state.culling},   {"offsetFactor", &state.offsetFactor},
                            {"offsetUnits", &state.offsetUnits}, {"alphaToMask", &state.alphaToMask},
                            {"srcBlend", &state.rtBlend[0].srcBlend}, {"destBlend", &state.rtBlend[0].destBlend},
                            {"srcBlendAlpha", &state.rtBlend[0].srcBlendAlpha},
                            {"destBlendAlpha", &state.rtBlend[0].destBlendAlpha},
                            {"blendOp", &state.rtBlend[0].blendOp}, {"blendOpAlpha", &state.rtBlend[0].blendOpAlpha},
                            {"colMask", &state.rtBlend[0].colMask}, {"stencilRef", &state.stencilRef},
                            {"stencilReadMask", &state.stencilReadMask}, {"stencilWriteMask", &state.stencilWriteMask},
                            {"stencilComp", &state.stencilOp.comp}, {"stencilPass", &state.stencilOp.pass},
                            {"stencilFail", &state.stencilOp.fail}, {"stencilZFail", &state.stencilOp.zFail}};
    for (const Field& field : fields)
        ReadStateValue(json, field.key, path, *field.value);
    // Unlike the table's fields these two are assigned even when their keys are missing, to false
    // and -1.
    state.lighting = Bool(json, "lighting", path, false);
    state.gpuProgramID = static_cast<int32_t>(Integer(json, "gpuProgramID", path, -1, -1, 0x7FFFFFFF));
    ReadTags(json, "tags", path, state.m_Tags.tags);
}

// Program types by platform and stage: GLSL ES 2 for 5, GLSL ES 3 for 9, desktop GLSL for 15, Metal
// vertex and fragment for 14.
uint32_t DefaultProgramType(uint32_t platform, int stage)
{
    switch (platform)
    {
    case 5:
        return 5;
    case 9:
        return 4;
    case 15:
        return 6;
    case 14:
        // The one platform here whose type depends on the stage; every stage but vertex gets the
        // fragment type.
        return stage == SerializedPass::kStageVertex ? 23u : 24u;
    // For a platform not listed, the description has to give "programType" itself if it needs
    // anything but 0.
    default:
        return 0;
    }
}

// "defines": ["POINT"] makes one program file serve several variants: each name is defined, as
// "#define POINT 1", after the file's "#version" line (or at its start when it has none).
void Define(const Value& names, const std::string& path, std::vector<uint8_t>& code)
{
    std::string lines;
    for (rapidjson::SizeType i = 0; i < names.Size(); ++i)
    {
        const Value& name = names[i];
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!name.IsString() || name.GetStringLength() == 0)
            throw JsonError(at, "expected a name");
        // A space or line break in a name would change the meaning of the line: "A B" would define
        // A as "B 1".
        for (const char* c = name.GetString(); *c != '\0'; ++c)
            if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
                throw JsonError(at, "expected a name of letters, digits and _");
        lines += std::string("#define ") + name.GetString() + " 1\n";
    }
    const char kVersion[] = "#version";
    size_t at = 0;
    // The directive is recognised only at the very first byte. GLSL requires it ahead of other
    // code, so the defines must not be put before it.
    if (code.size() >= sizeof(kVersion) - 1 && std::equal(kVersion, kVersion + sizeof(kVersion) - 1, code.begin()))
    {
        const auto end = std::find(code.begin(), code.end(), uint8_t('\n'));
        // For "#version 300 es" and a line break, the break is at index 15 and the defines go in
        // at 16. If the file ends without a break, one is put before the defines so that the first
        // does not run into the version line.
        at = end == code.end() ? code.size() : size_t(end - code.begin()) + 1;
        if (end == code.end())
            lines.insert(0, "\n");
    }
    code.insert(code.begin() + long(at), lines.begin(), lines.end());
}

// Lives for one description and is shared by all its passes. Each variant is added to the list of
// every platform, so the lists grow in step and one index finds the same variant in all of them,
// provided that no platform is listed twice. The loader is held by reference and must outlive the
// builder.
struct Builder
{
    const ShaderProgramFileLoader& loader;
    std::vector<uint32_t> platforms;
    std::map<uint32_t, std::vector<std::vector<uint8_t>>> entries;

    void ReadVariant(const Value& json, const std::string& path, int stage, SerializedSubProgram& program)
    {
        RequireObject(json, path);
        ShaderBlobEntryDescription entry;
        if (const Value* keywords = Array(json, "keywords", path))
            for (rapidjson::SizeType i = 0; i < keywords->Size(); ++i)
            {
                if (!(*keywords)[i].IsString())
                    throw JsonError(Key(path, "keywords") + "[" + std::to_string(i) + "]", "expected a string");
                entry.keywords.push_back((*keywords)[i].GetString());
                // The keyword goes to both the blob entry and the sub-program's set, so that the
                // two describe the same variant.
                program.m_KeywordSet.Enable(GetShaderKeywordIndex((*keywords)[i].GetString()));
            }
        const std::string file = String(json, "file", path);
        if (file.empty())
            throw JsonError(Key(path, "file"), "missing");
        if (!loader(file, entry.code))
            throw JsonError(Key(path, "file"), "cannot read '" + file + "'");
        // Has to follow the loading, as the defines are inserted into the loaded text.
        if (const Value* defines = Array(json, "defines", path))
            Define(*defines, Key(path, "defines"), entry.code);
        program.m_ShaderHardwareTier = static_cast<int32_t>(Integer(json, "tier", path, 3, 0, 127));
        program.m_ShaderRequirements = static_cast<int32_t>(Integer(json, "requirements", path, 0, 0, 0x7FFFFFFF));
        // Position, normal and the first texture coordinates feed the program's first inputs.
        entry.bindings = {{0, 0}, {1, 1}, {4, 2}};
        entry.sourceMask = (1u << 0) | (1u << 1) | (1u << 4);
        // Taken before the loop appends, so it is the position the new entry will get: with two
        // variants already stored, this one gets 2. Read makes sure that there is a first
        // platform.
        const uint32_t index = static_cast<uint32_t>(entries[platforms.front()].size());
        for (uint32_t platform : platforms)
        {
            // The same code goes to every platform and only the type differs. Without
            // "programType" platforms 5 and 9 get 5 and 4; when given, its one value applies to
            // all of them.
            entry.programType = static_cast<uint32_t>(Integer(json, "programType", path, DefaultProgramType(platform, stage), 0, 255));
            entries[platform].push_back(WriteShaderBlobEntry(entry));
        }
        program.m_BlobIndex = index;
    }

    // Use and grab passes return early, so a "state" or "programs" in them is ignored, and so are
    // a use pass's tags. A normal pass without programs is accepted and keeps an empty program
    // mask.
    void ReadPass(const Value& json, const std::string& path, SerializedPass& pass)
    {
        RequireObject(json, path);
        const std::string type = String(json, "type", path, "normal");
        pass.m_Name = String(json, "name", path).c_str();
        if (type == "use")
        {
            pass.m_Type = SerializedPass::kPassUse;
            pass.m_UseName = String(json, "useName", path).c_str();
            return;
        }
        if (type == "grab")
        {
            pass.m_Type = SerializedPass::kPassGrab;
            pass.m_TextureName = String(json, "textureName", path).c_str();
            ReadTags(json, "tags", path, pass.m_Tags.tags);
            return;
        }
        if (type != "normal")
            throw JsonError(Key(path, "type"), "expected normal, use or grab");
        pass.m_State.m_Name = pass.m_Name;
        if (const Value* state = Find(json, "state"))
            ReadState(*state, Key(path, "state"), pass.m_State);
        // Written to the same map as the tags inside "state", and after them, so the pass's own
        // tag wins where both set one.
        ReadTags(json, "tags", path, pass.m_State.m_Tags.tags);
        const Value* programs = Find(json, "programs");
        if (programs == nullptr)
            return;
        RequireObject(*programs, Key(path, "programs"));
        // Indexed by the stage constant; the null entry only fills the place below the vertex
        // stage.
        const char* const stages[] = {nullptr, "vertex", "fragment", "geometry", "hull", "domain"};
        for (int stage = SerializedPass::kStageVertex; stage <= SerializedPass::kStageDomain; ++stage)
        {
            const std::string stagePath = Key(Key(path, "programs"), stages[stage]);
            const Value* variants = Array(*programs, stages[stage], Key(path, "programs"));
            if (variants == nullptr)
                continue;
            // Set as soon as the stage's array exists, even an empty one. A pass with vertex and
            // fragment programs gets bits 1 and 2, a mask of 6.
            pass.m_ProgramMask |= 1u << stage;
            for (rapidjson::SizeType i = 0; i < variants->Size(); ++i)
            {
                SerializedSubProgram program;
                ReadVariant((*variants)[i], stagePath + "[" + std::to_string(i) + "]", stage, program);
                pass.GetProgram(stage)->m_SubPrograms.push_back(program);
            }
        }
    }
};

SerializedProperty ReadProperty(const Value& json, const std::string& path)
{
    RequireObject(json, path);
    SerializedProperty property;
    property.m_Name = String(json, "name", path).c_str();
    property.m_Description = String(json, "description", path).c_str();
    const std::string type = String(json, "type", path, "float");
    const char* const types[] = {"color", "vector", "float", "range", "texture"};
    // The stored type is the name's position in the list, so "color" is 0 and "texture" is 4, and
    // the order of the names must not change. The -1 remains when no name matches.
    property.m_Type = -1;
    for (int i = 0; i < 5; ++i)
        if (type == types[i])
            property.m_Type = i;
    if (property.m_Type < 0)
        throw JsonError(Key(path, "type"), "expected color, vector, float, range or texture");
    property.m_Flags = static_cast<uint32_t>(Integer(json, "flags", path, 0, 0, 0xFFFFFFFFll));
    // Missing components keep the property's defaults, so [0.5] sets only the first. Elements past
    // the fourth are ignored without a check.
    if (const Value* values = Array(json, "default", path))
        for (rapidjson::SizeType i = 0; i < values->Size() && i < 4; ++i)
            property.m_DefValue[i] = Number((*values)[i], Key(path, "default") + "[" + std::to_string(i) + "]");
    // Read for every property type, not just textures; without the keys the name is empty and the
    // dimension 2.
    property.m_DefTexture.m_DefaultName = String(json, "texture", path).c_str();
    property.m_DefTexture.m_TexDim = static_cast<int32_t>(Integer(json, "dimension", path, 2, 0, 6));
    return property;
}

void Read(const Value& root, const ShaderProgramFileLoader& loader, SerializedShaderObject& shader)
{
    const std::string path = "$";
    RequireObject(root, path);
    // The platforms used when the description lists none. A "platforms" array replaces this list
    // as a whole and does not add to it.
    Builder builder{loader, {5, 9, 14, 15}, {}};
    if (const Value* platforms = Array(root, "platforms", path))
    {
        builder.platforms.clear();
        for (rapidjson::SizeType i = 0; i < platforms->Size(); ++i)
        {
            if (!(*platforms)[i].IsUint())
                throw JsonError(Key(path, "platforms") + "[" + std::to_string(i) + "]", "expected a platform code");
            builder.platforms.push_back((*platforms)[i].GetUint());
        }
        // ReadVariant takes its index from the first platform's list, so there must be at least
        // one.
        if (builder.platforms.empty())
            throw JsonError(Key(path, "platforms"), "expected at least one platform");
    }
    // The parsed form must already exist. Properties, dependencies and subshaders are appended to
    // it, so the caller should pass a shader whose form is still empty.
    SerializedShader& form = *shader.m_ParsedForm;
    shader.m_Name = String(root, "name", path).c_str();
    form.m_Name = shader.m_Name;
    form.m_FallbackName = String(root, "fallback", path).c_str();
    form.m_CustomEditorName = String(root, "customEditor", path).c_str();
    form.m_DisableNoSubshadersMessage = Bool(root, "disableNoSubshadersMessage", path, false);
    if (const Value* properties = Array(root, "properties", path))
        for (rapidjson::SizeType i = 0; i < properties->Size(); ++i)
            form.m_PropInfo.m_Props.push_back(
                ReadProperty((*properties)[i], Key(path, "properties") + "[" + std::to_string(i) + "]"));
    if (const Value* dependencies = Array(root, "dependencies", path))
        for (rapidjson::SizeType i = 0; i < dependencies->Size(); ++i)
        {
            const std::string itemPath = Key(path, "dependencies") + "[" + std::to_string(i) + "]";
            SerializedShaderDependency dependency;
            dependency.from = String((*dependencies)[i], "from", itemPath).c_str();
            dependency.to = String((*dependencies)[i], "to", itemPath).c_str();
            form.m_Dependencies.push_back(dependency);
        }
    if (const Value* subShaders = Array(root, "subShaders", path))
        for (rapidjson::SizeType i = 0; i < subShaders->Size(); ++i)
        {
            const std::string subPath = Key(path, "subShaders") + "[" + std::to_string(i) + "]";
            const Value& json = (*subShaders)[i];
            RequireObject(json, subPath);
            SerializedSubShader subShader;
            subShader.m_LOD = static_cast<int32_t>(Integer(json, "lod", subPath, 0, 0, 0x7FFFFFFF));
            ReadTags(json, "tags", subPath, subShader.m_Tags.tags);
            if (const Value* passes = Array(json, "passes", subPath))
                for (rapidjson::SizeType p = 0; p < passes->Size(); ++p)
                {
                    SerializedPass pass;
                    builder.ReadPass((*passes)[p], Key(subPath, "passes") + "[" + std::to_string(p) + "]", pass);
                    subShader.m_Passes.push_back(pass);
                }
            form.m_SubShaders.push_back(subShader);
        }
    // The blobs come last because the entries are complete only when every pass has been read. The
    // old tables are dropped first, as AddShaderPlatformBlob only appends.
    shader.m_Tables = ShaderBlobTables();
    // Platforms are stored in the order they were listed. One without any variants still gets a
    // blob, which holds just the count 0.
    for (uint32_t platform : builder.platforms)
        if (!AddShaderPlatformBlob(shader.m_Tables, platform, PackShaderBlob(builder.entries[platform])))
            throw JsonError(path, "cannot compress the blob of platform " + std::to_string(platform));
}
} // namespace

// The shader is filled while the text is being read, so after a false result it may hold part of
// the description and should not be used.
bool ReadShaderJson(const std::string& text, const ShaderProgramFileLoader& loader, SerializedShaderObject& shader,
                    std::string& error)
{
    return JsonReading::ReadDocument<JsonError>(text, JsonReading::ParseErrorWording::kReasonFirst,
                                                [&](const Value& root) { Read(root, loader, shader); }, error);
}

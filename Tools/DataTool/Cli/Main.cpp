#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "Game/LevelLiterals.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Animation/AnimationClipJson.h"
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerJson.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"
#include "Tools/DataTool/AssetBundle/AssetBundleArchiveJson.h"
#include "Tools/DataTool/AssetBundle/AssetBundleArchiveWriter.h"
#include "Tools/DataTool/Bundle/BundleWriter.h"
#include "Tools/DataTool/Bundle/GameContentValidator.h"
#include "Tools/DataTool/Bundle/PlaceholderAssets.h"
#include "Tools/DataTool/Cli/JsonDescription.h"
#include "Tools/DataTool/GameManagers/GlobalGameManagersWriter.h"
#include "Tools/DataTool/ManagedMetadataWriter.h"
#include "Tools/DataTool/Meshes/MeshFilterWriter.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"
#include "Tools/DataTool/PreloadData/PreloadDataWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"
#include "Tools/DataTool/SoundBankWriter.h"
#include "Tools/DataTool/Textures/FramePixelHash.h"
#include "Tools/DataTool/Textures/LayeredTextureWriter.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

namespace
{
// A command's end: exit code 0, or 1 with the error on standard error.
int Finish(bool succeeded, const std::string& error)
{
    if (succeeded)
        return 0;
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
}

// Commands that build objects start the engine's object world as the player does at start-up.
void StartObjectUnit()
{
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
}

// vuruzdata metadata <managed folder> <image>...: the managed runtime's metadata file.
int WriteMetadata(int argc, char** argv)
{
    std::vector<std::string> images(argv + 3, argv + argc);
    if (images.empty())
        return Finish(false, "no image named");
    std::string error;
    const bool written = WriteManagedMetadata(argv[2], images, error);
    return Finish(written, error);
}

// vuruzdata soundbank <output> <wav>...: the audio kit's container of several sounds.
int WriteBank(int argc, char** argv)
{
    std::vector<std::string> wavs(argv + 3, argv + argc);
    std::string error;
    const bool written = WriteSoundBank(argv[2], wavs, error);
    return Finish(written, error);
}

// vuruzdata globalgamemanagers <output file> [scene path]...: the project-wide managers with their
// reset values and the scenes in build order.
int WriteGameManagers(int argc, char** argv)
{
    StartObjectUnit();
    std::string error;
    bool written = false;
    {
        GlobalGameManagersWriter writer;
        for (int i = 3; i < argc; ++i)
            writer.GetBuildSettings().scenes.push_back(core::string(argv[i]));
        written = writer.WriteFile(argv[2], &error);
    }
    CleanupObjectUnit();
    return Finish(written, error);
}

bool ReadTextFile(const char* path, std::string& text)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return false;
    std::stringstream contents;
    contents << input.rdbuf();
    text = contents.str();
    return true;
}

// "<file ID>:<path ID>", both whole decimal numbers.
bool ParseStoredReference(const std::string& text, LocalSerializedObjectIdentifier& reference)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    char* end = nullptr;
    const long long fileID = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + colon || fileID < INT32_MIN || fileID > INT32_MAX)
        return false;
    const long long pathID = std::strtoll(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0')
        return false;
    reference = LocalSerializedObjectIdentifier{static_cast<int32_t>(fileID), static_cast<int64_t>(pathID)};
    return true;
}

// vuruzdata sharedassets <output file> [--objects <description.json>] [--dependency <bundle>]...
// [--explicit-layout] [<file ID>:<path ID>]...: a scene's shared-assets file, whose PreloadData at local
// file ID 1 lists the given references; the description adds the file's other objects.
int WriteSharedAssets(int argc, char** argv)
{
    StartObjectUnit();
    SerializedFileWriter writer;
    PreloadDataDescription preload;
    std::string error;
    for (int i = 3; i < argc && error.empty(); ++i)
    {
        const std::string argument = argv[i];
        LocalSerializedObjectIdentifier reference;
        if (argument == "--explicit-layout")
            preload.explicitDataLayout = true;
        else if (argument == "--dependency" && i + 1 < argc)
            preload.dependencies.push_back(argv[++i]);
        else if (argument == "--objects" && i + 1 < argc)
        {
            std::string text;
            const char* description = argv[++i];
            if (!ReadTextFile(description, text))
                error = std::string("cannot read '") + description + "'";
            else if (!ReadJsonDescription(text, writer, error))
                error = std::string(description) + ": " + error;
        }
        else if (ParseStoredReference(argument, reference))
            preload.assets.push_back(reference);
        else
            error = "bad argument '" + argument + "'";
    }
    const bool written = error.empty() && AddPreloadData(writer, preload, &error) && writer.WriteFile(argv[2], &error);
    CleanupObjectUnit();
    return Finish(written, error);
}

// vuruzdata shader <output file> <shader.json>: a serialized file whose object at local file ID 1 is
// the described shader; program files are named relative to the description's folder.
int WriteShader(int argc, char** argv)
{
    RunStaticInitializers();
    std::string text, error;
    const std::string description = argv[3];
    if (argc != 4)
        error = "expected one shader description";
    else if (!ReadTextFile(description.c_str(), text))
        error = "cannot read '" + description + "'";
    if (!error.empty())
        return Finish(false, error);
    const size_t slash = description.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : description.substr(0, slash + 1);
    const ShaderProgramFileLoader loader = [&folder](const std::string& file, std::vector<uint8_t>& bytes) {
        std::string contents;
        if (!ReadTextFile((folder + file).c_str(), contents))
            return false;
        bytes.assign(contents.begin(), contents.end());
        return true;
    };
    SerializedShaderObject shader;
    SerializedFileWriter writer;
    const bool written = ReadShaderJson(text, loader, shader, error) && AddShaderObject(writer, 1, shader, &error) &&
                         writer.WriteFile(argv[2], &error);
    return Finish(written, description + ": " + error);
}

// A whole decimal number of [low, high].
bool ParseNumber(const char* text, long low, long high, int32_t& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// "<W>x<H>" for raw pixels; "<u>,<v>,<w>" for the wrap modes.
bool ParsePair(const std::string& text, char separator, int32_t& first, int32_t& second)
{
    const size_t at = text.find(separator);
    return at != std::string::npos && ParseNumber(text.substr(0, at).c_str(), 0, 16384, first) &&
           ParseNumber(text.substr(at + 1).c_str(), 0, 16384, second);
}

bool ParseWraps(const std::string& text, GLTextureSettings& settings)
{
    const size_t first = text.find(',');
    const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    return second != std::string::npos && ParseNumber(text.substr(0, first).c_str(), 0, 4, settings.m_WrapU) &&
           ParseNumber(text.substr(first + 1, second - first - 1).c_str(), 0, 4, settings.m_WrapV) &&
           ParseNumber(text.substr(second + 1).c_str(), 0, 4, settings.m_WrapW);
}

// The options texture2d and layeredtexture share. True when argv[i] is one of them; i then stands on
// its last word.
template <class Description>
bool ParseTextureOption(int argc, char** argv, int& i, Description& description, int32_t& format, std::string& error)
{
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--mipmaps")
        description.mipChain = true;
    else if (argument == "--not-readable")
        description.readable = false;
    else if (argument == "--name" && hasValue)
        description.name = argv[++i];
    else if (argument == "--resource-file" && hasValue)
        description.resourcePath = argv[++i];
    else if (argument == "--format" && hasValue)
    {
        if (!ParseNumber(argv[++i], 1, 1000, format))
            error = std::string("bad format '") + argv[i] + "'";
    }
    else
        return false;
    return true;
}

// The pixels of a --raw file, as they are.
void ReadRawPixels(const std::string& raw, std::vector<uint8_t>& pixels, std::string& error)
{
    std::string bytes;
    if (!ReadTextFile(raw.c_str(), bytes))
        error = "cannot read '" + raw + "'";
    pixels.assign(bytes.begin(), bytes.end());
}

// vuruzdata texture2d <output file> (<image.png> | --raw <pixels file> <W>x<H>) [--format <n>] [--mipmaps]
// [--not-readable] [--name <name>] [--filter <n>] [--aniso <n>] [--wrap <u>,<v>,<w>] [--resource-file <file>]
// [--streaming-mipmaps <priority>]: a serialized file whose object at local file ID 1 is the 2D texture. A PNG is
// converted to the format; raw pixels are the format's bytes, rows bottom first, of level 0 or of the whole chain. With
// a resource file (only with --not-readable) the images are appended to it and the texture names them there.
int WriteTexture2D(int argc, char** argv)
{
    StartObjectUnit();
    AllowEveryTextureOnWrite();
    Texture2DDescription description;
    description.name = "Texture2D";
    std::string png, raw, error;
    int32_t format = description.format;
    for (int i = 3; i < argc && error.empty(); ++i)
    {
        if (ParseTextureOption(argc, argv, i, description, format, error))
            continue;
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--filter" && hasValue)
        {
            if (!ParseNumber(argv[++i], 0, 2, description.settings.m_FilterMode))
                error = std::string("bad filter mode '") + argv[i] + "'";
        }
        else if (argument == "--aniso" && hasValue)
        {
            if (!ParseNumber(argv[++i], 0, 16, description.settings.m_Aniso))
                error = std::string("bad anisotropy '") + argv[i] + "'";
        }
        else if (argument == "--wrap" && hasValue)
        {
            if (!ParseWraps(argv[++i], description.settings))
                error = std::string("bad wrap modes '") + argv[i] + "'";
        }
        else if (argument == "--streaming-mipmaps" && hasValue)
        {
            description.streamingMipmaps = true;
            if (!ParseNumber(argv[++i], -128, 127, description.streamingMipmapsPriority))
                error = std::string("bad streaming priority '") + argv[i] + "'";
        }
        else if (argument == "--raw" && i + 2 < argc && png.empty() && raw.empty())
        {
            raw = argv[++i];
            if (!ParsePair(argv[++i], 'x', description.width, description.height))
                error = std::string("bad size '") + argv[i] + "'";
        }
        else if (argument[0] != '-' && png.empty() && raw.empty())
            png = argument;
        else
            error = "bad argument '" + argument + "'";
    }
    description.format = static_cast<TextureFormat>(format);
    if (error.empty() && png.empty() && raw.empty())
        error = "no image named";
    else if (error.empty() && !png.empty())
        ReadPNGIntoDescription(png, description, error);
    else if (error.empty())
        ReadRawPixels(raw, description.pixels, error);
    SerializedFileWriter writer;
    const bool written = error.empty() && AddTexture2DObject(writer, 1, description, &error) &&
                         writer.WriteFile(argv[2], &error);
    CleanupObjectUnit();
    return Finish(written, error);
}

// vuruzdata animatorcontroller <output file> <description.json>: a file whose object at
// local file ID 1 is the described controller.
template <class Description>
int WriteDescribedObject(char** argv, bool (*read)(const std::string&, Description&, std::string&),
                         bool (*add)(SerializedFileWriter&, int64_t, const Description&, std::string*))
{
    std::string text;
    if (!ReadTextFile(argv[3], text))
        return Finish(false, std::string("cannot read '") + argv[3] + "'");
    Description description;
    std::string error;
    if (!read(text, description, error))
        return Finish(false, std::string(argv[3]) + ": " + error);
    StartObjectUnit();
    SerializedFileWriter writer;
    const bool written = add(writer, 1, description, &error) && writer.WriteFile(argv[2], &error);
    CleanupObjectUnit();
    return Finish(written, error);
}

// vuruzdata animationclip <output file> <clip.json> [--objects <description.json>]: a file whose object
// at local file ID 1 is the described clip; the description's objects (as for a serialized file's
// description) join it, so that the clip's object keys may name them.
int WriteAnimationClipFile(int argc, char** argv)
{
    std::string text, objects, error;
    if (argc == 6 && std::string(argv[4]) != "--objects")
        return Finish(false, std::string("bad argument '") + argv[4] + "'");
    if (argc == 5)
        return Finish(false, "expected a description after --objects");
    if (!ReadTextFile(argv[3], text))
        return Finish(false, std::string("cannot read '") + argv[3] + "'");
    if (argc == 6 && !ReadTextFile(argv[5], objects))
        return Finish(false, std::string("cannot read '") + argv[5] + "'");
    AnimationClipDescription description;
    if (!ReadAnimationClipJson(text, description, error))
        return Finish(false, std::string(argv[3]) + ": " + error);
    StartObjectUnit();
    SerializedFileWriter writer;
    bool written = true;
    if (argc == 6 && !ReadJsonDescription(objects, writer, error))
    {
        error = std::string(argv[5]) + ": " + error;
        written = false;
    }
    written = written && AddAnimationClipObject(writer, 1, description, &error) && writer.WriteFile(argv[2], &error);
    CleanupObjectUnit();
    return Finish(written, error);
}

// vuruzdata meshfilter <output file> [--mesh <file index>:<path ID>]: a file whose object at local
// file ID 1 is a mesh filter. Without --mesh the file also holds a quad mesh at ID 2, which the filter names.
int WriteMeshFilter(int argc, char** argv)
{
    StartObjectUnit();
    MeshFilterDescription description;
    bool named = false;
    std::string error;
    for (int i = 3; i < argc && error.empty(); ++i)
    {
        const std::string argument = argv[i];
        int32_t fileIndex = 0, pathID = 0;
        if (argument == "--mesh" && i + 1 < argc && !named)
        {
            const std::string text = argv[++i];
            const size_t at = text.find(':');
            if (at == std::string::npos || !ParseNumber(text.substr(0, at).c_str(), 0, 0x7FFFFFFF, fileIndex) ||
                !ParseNumber(text.substr(at + 1).c_str(), 1, 0x7FFFFFFF, pathID))
                error = std::string("bad mesh reference '") + argv[i] + "'";
            description.mesh = LocalSerializedObjectIdentifier{fileIndex, pathID};
            named = true;
        }
        else
            error = "bad argument '" + argument + "'";
    }
    SerializedFileWriter writer;
    if (error.empty() && !named)
    {
        MeshDescription quad;
        quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        quad.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        if (AddMeshObject(writer, 2, quad, &error))
            description.mesh = LocalSerializedObjectIdentifier{0, 2};
    }
    const bool written = error.empty() && AddMeshFilterObject(writer, 1, description, &error) &&
                         writer.WriteFile(argv[2], &error);
    CleanupObjectUnit();
    return Finish(written, error);
}

// vuruzdata layeredtexture <output file> <kind> --raw <pixels file> <W>x<H>x<D> [--format <n>] [--mipmaps]
// [--not-readable] [--name <name>] [--resource-file <file>]: a serialized file whose object at local file
// ID 1 is the cube map, cube array, volume or 2D array (kind as ParseLayeredTextureKind reads it). The raw
// pixels are the elements one after the other, each of every level or of level 0 alone; a resource file
// takes them as for texture2d.
int WriteLayeredTexture(int argc, char** argv)
{
    StartObjectUnit();
    // As for 2D textures, the tool writes for every platform: every kind and size a device may take.
    AllowEveryTextureOnWrite();
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.maxTextureSize = 16384;
    caps.maxTextureArraySlices = 2048;
    caps.shaderCaps |= 0x2000;
    LayeredTextureDescription description;
    std::string raw, error;
    int32_t format = description.format;
    if (!ParseLayeredTextureKind(argv[3], description.kind))
        error = std::string("bad texture kind '") + argv[3] + "'";
    description.name = argv[3];
    for (int i = 4; i < argc && error.empty(); ++i)
    {
        if (ParseTextureOption(argc, argv, i, description, format, error))
            continue;
        const std::string argument = argv[i];
        if (argument == "--raw" && i + 2 < argc && raw.empty())
        {
            raw = argv[++i];
            const std::string size = argv[++i];
            const size_t last = size.rfind('x');
            if (last == std::string::npos || !ParsePair(size.substr(0, last), 'x', description.width, description.height) ||
                !ParseNumber(size.substr(last + 1).c_str(), 0, 16384, description.depth))
                error = "bad size '" + size + "'";
        }
        else
            error = "bad argument '" + argument + "'";
    }
    description.format = static_cast<TextureFormat>(format);
    if (error.empty() && raw.empty())
        error = "no pixels named";
    else if (error.empty())
        ReadRawPixels(raw, description.pixels, error);
    SerializedFileWriter writer;
    const bool written = error.empty() && AddLayeredTextureObject(writer, 1, description, &error) &&
                         writer.WriteFile(argv[2], &error);
    CleanupObjectUnit();
    return Finish(written, error);
}

// The engine's start-up inside the tool reports every class this build lacks; the bundle's own
// faults come back as the command's message.
template <class Build> void WithEngineLogQuiet(Build build)
{
    FILE* quiet = std::fopen("/dev/null", "w");
    SetLogOutputStream(quiet);
    build();
    SetLogOutputStream(nullptr);
    if (quiet != nullptr)
        std::fclose(quiet);
}

// vuruzdata bundle [--force] [--generated <folder>] <bundle folder> <bundle.json>: the bundle's whole
// "Data" folder; with a generated folder, the placeholder files the description names under
// "Generated/" are first drawn there.
int WriteBundleFolder(int argc, char** argv)
{
    std::vector<std::string> operands;
    bool force = false;
    std::string generated;
    for (int i = 2; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--force")
            force = true;
        else if (std::string(argv[i]) == "--generated" && i + 1 < argc)
            generated = std::string(argv[++i]) + "/";
        else
            operands.push_back(argv[i]);
    }
    std::string text, error;
    const std::string description = operands.size() == 2 ? operands[1] : "";
    BundleDescription bundle;
    if (operands.size() != 2)
        error = "expected a bundle folder and one bundle description";
    else if (!ReadTextFile(description.c_str(), text))
        error = "cannot read '" + description + "'";
    else if (ReadBundleDescription(text, description.substr(0, description.find_last_of('/') + 1), bundle, error))
    {
        bundle.generatedFolder = generated;
        WithEngineLogQuiet([&] {
            if (generated.empty() || WritePlaceholderAssets(bundle, error))
                WriteBundle(operands[0], bundle, force, error);
        });
    }
    // Description faults start with their JSON path.
    return Finish(error.empty(), error);
}

// vuruzdata validate <bundle.json>: the game's content checked against the scripts compiled in here,
// every problem on its own line on standard error; then the bundle is built as "bundle --generated"
// builds it, nowhere kept, and its first fault ends the check as it ends that command.
int ValidateContent(int, char** argv)
{
    const std::string path = argv[2];
    std::string text, error;
    BundleDescription bundle;
    if (!ReadTextFile(path.c_str(), text))
        return Finish(false, "cannot read '" + path + "'");
    if (!ReadBundleDescription(text, path.substr(0, path.find_last_of('/') + 1), bundle, error))
        return Finish(false, error);
    if (!ClassRegistry::Get().Link(error))
        return Finish(false, error);
    std::vector<ScriptLiteralTable> literals;
    for (const LevelLiteralTable* table : LevelLiteralTables())
    {
        literals.push_back({table->Owner(), {}});
        for (size_t row = 0; row < table->Count(); ++row)
            literals.back().rows.emplace_back(table->Role(row), table->Text(row));
    }
    const std::vector<std::string> problems = ValidateGameContent(bundle, literals);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    // The description is read by the bundle command's rules whatever the game's checks found: what
    // that command refuses, a script field it lacks among them, is refused here with its message.
    bool built = false;
    WithEngineLogQuiet([&] { built = CheckBundle(bundle, error); });
    if (!built)
        return Finish(false, error);
    std::printf("%zu problems\n", problems.size());
    return problems.empty() ? 0 : 1;
}

// vuruzdata assetbundle <archive> <bundle.json>: a bundle archive; prints the CRC-32 a load checks.
int WriteAssetBundleArchiveFile(int, char** argv)
{
    std::string text, error;
    AssetBundleArchiveDescription description;
    if (!ReadTextFile(argv[3], text))
        return Finish(false, std::string("cannot read '") + argv[3] + "'");
    if (!ReadAssetBundleArchiveJson(text, description, error))
        return Finish(false, std::string(argv[3]) + ": " + error);
    StartObjectUnit();
    // The archive creator writes through the engine's file system.
    CreateFileSystem(kMemFile);
    uint32_t crc = 0;
    if (!WriteAssetBundleArchive(argv[2], description, crc, error))
        return Finish(false, error);
    std::printf("%u\n", crc);
    return 0;
}

// vuruzdata <description.json> <output file>: the serialized file the description gives.
int WriteDescribedFile(int, char** argv)
{
    // The common type-tree strings are looked up through a table built at static initialisation.
    RunStaticInitializers();

    std::string text;
    if (!ReadTextFile(argv[1], text))
        return Finish(false, std::string("cannot read '") + argv[1] + "'");

    SerializedFileWriter writer;
    std::string error;
    const bool written = ReadJsonDescription(text, writer, error) && writer.WriteFile(argv[2], &error);
    return Finish(written, std::string(argv[1]) + ": " + error);
}

// vuruzdata frame-hash <frame.png>: prints the hash of a frame's decoded pixels.
int PrintFrameHash(int, char** argv)
{
    const uint64_t hash = FramePixelHash(argv[2]);
    if (hash == 0)
        return Finish(false, std::string("'") + argv[2] + "' is not a PNG file that decodes");
    std::printf("%s\n", HashText(hash).c_str());
    return 0;
}

const char kSerializedFileExample[] =
    R"({"objects": [{"localId": 1, "classId": 114, "tree": {"type": "Counter", "children": )"
    R"([{"type": "string", "name": "m_Name"}, {"type": "int", "name": "m_Count"}]}, )"
    R"("value": {"m_Name": "counter", "m_Count": 3}}]})";

struct Command
{
    const char* name;
    const char* arguments;
    // One line: what the command writes.
    const char* writes;
    // More for the command's own help, or nullptr.
    const char* details;
    // A short description the command reads, or nullptr.
    const char* example;
    // Words after the command's name; most 0 for any number.
    int leastArguments;
    int mostArguments;
    int (*run)(int argc, char** argv);
    // What its exit status says, when that is not whether it wrote.
    const char* exitStatus = nullptr;
};

const char kWrittenExitStatus[] = "0 when written, 1 when not (the reason on standard error)";

const Command kCommands[] = {
    {"metadata", "<managed folder> <image>...", "the managed runtime's metadata file for the named images",
     "Writes <managed folder>/Metadata/global-metadata.dat; each image must be compiled into this program.",
     nullptr, 1, 0, &WriteMetadata},
    {"soundbank", "<output file> <wav>...", "a sound bank holding the WAV files", nullptr, nullptr, 1, 0,
     &WriteBank},
    {"globalgamemanagers", "<output file> [scene path]...",
     "the project-wide managers with their reset values and the scenes in build order", nullptr, nullptr, 1, 0,
     &WriteGameManagers},
    {"sharedassets",
     "<output file> [--objects <description.json>] [--dependency <bundle>]...\n"
     "                [--explicit-layout] [<file ID>:<path ID>]...",
     "a scene's shared-assets file whose preload data lists the references",
     "Its PreloadData at local file ID 1 lists the references; --objects adds the objects of a serialized\n"
     "file's description (as for \"vuruzdata <description.json> <output file>\").",
     kSerializedFileExample, 1, 0, &WriteSharedAssets},
    {"shader", "<output file> <shader.json>", "a serialized file whose object 1 is the described shader",
     "Program files are named relative to the description's folder.",
     R"({"name": "Custom/Flat", "subShaders": [{"passes": [{"programs": )"
     R"({"vertex": [{"file": "flat.vert"}], "fragment": [{"file": "flat.frag"}]}}]}]})",
     2, 0, &WriteShader},
    {"bundle", "[--force] [--generated <folder>] <bundle folder> <bundle.json>",
     "a player's whole Data folder from a bundle description",
     "Writes <bundle folder>/Data beside the earlier one and swaps it in whole. A bundle folder that holds\n"
     "anything but an earlier bundle of this tool's is refused; --force replaces its Data folder and keeps\n"
     "the rest. Files the description names are relative to its folder; a scene entry {\"include\": <file>}\n"
     "reads the scene from that file. With --generated, images and sounds named \"Generated/...\" are drawn\n"
     "into that folder first and read from there.\n"
     "Besides its textures, sprites, shaders, clips, controllers and audio clips, a scene's shared assets hold\n"
     "what its components, clips and script fields name by name (a prefab by its root's name):\n"
     "  \"materials\": [{\"name\": \"Glow\", \"shader\": \"Vuruz/Particles Unlit\", \"keywords\": [\"SOFT\"],\n"
     "    \"renderQueue\": 3000, \"floats\": {\"_Cutoff\": 0.5}, \"colors\": {\"_TintColor\": [1, 1, 1, 1]},\n"
     "    \"vectors\": {\"_Wind\": [1, 0, 0, 0]}, \"textures\": {\"_MainTex\": {\"texture\": \"Spark\",\n"
     "    \"scale\": [1, 1], \"offset\": [0, 0]}}}]\n"
     "  \"meshes\": [{\"name\": \"Tri\", \"vertices\": {\"position\": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],\n"
     "    \"normal\", \"tangent\", \"color\" (bytes), \"uv0\" to \"uv7\", \"boneWeights\", \"boneIndices\"}, \"indices\": [0, 1, 2],\n"
     "    \"subMeshes\": [{\"firstIndex\": 0, \"indexCount\": 3, \"topology\": 0}], \"indexFormat\": 0,\n"
     "    \"bounds\": {\"center\": [0, 0, 0], \"extent\": [1, 1, 0]}}]\n"
     "  \"computeShaders\": [{\"name\": \"Fill\", \"variants\": [{\"renderer\": 11, \"level\": 0, \"kernels\":\n"
     "    [{\"name\": \"CSMain\", \"code\": \"fill.comp\", \"threadGroupSize\": [8, 8, 1], \"textures\": [{\"name\":\n"
     "    \"Result\", \"bindPoint\": 0}]}], \"constantBuffers\": [{\"name\": \"Params\", \"byteSize\": 16,\n"
     "    \"params\": [{\"name\": \"Size\", \"offset\": 0, \"rows\": 1, \"columns\": 4}]}]}]}]\n"
     "  \"spriteAtlases\": [{\"name\": \"Pieces\", \"tag\": \"Pieces\", \"sprites\": [\"Box\", \"Ball\"]}]\n"
     "  \"audioMixers\": [{\"name\": \"Music\", \"groups\": [{\"name\": \"Master\", \"volume\": 0, \"pitch\": 1}],\n"
     "    \"snapshots\": [{\"name\": \"Snapshot\", \"values\": [0, 1]}]}]\n"
     "  \"prefabs\": [{\"name\": \"Spark\", \"components\": [{\"particleSystem\": {}},\n"
     "    {\"particleSystemRenderer\": {\"material\": \"Glow\", \"mesh\": \"Tri\"}}]}]\n"
     "and a clip's object curve names its keys' \"sprites\", \"materials\", \"meshes\" or \"textures\", one per time.\n"
     "A game object draws a mesh with {\"meshFilter\": {\"mesh\": \"Floor\"}} and {\"meshRenderer\": {\"material\":\n"
     "\"Stone\", \"castShadows\": 1, \"receiveShadows\": true}}. \"graphicsSettings\": {\"deferredShader\": <name>,\n"
     "\"screenSpaceShadowsShader\": <name>} gives the deferred lighting and the shadow collector a scene's shaders\n"
     "(Content/Shaders holds both, and \"Vuruz/Deferred Diffuse\" for the surfaces).",
     R"({"graphicsAPIs": [11], "managedImages": ["PlayerSample.dll"], "scenes": [{"path": "Assets/Scenes/Main.vuruz", )"
     R"("gameObjects": [{"name": "Counter", "components": [{"script": "PlayerSample.FrameCounter", )"
     R"("fields": {"quitAfterFrames": 0}}]}]}]})",
     1, 0, &WriteBundleFolder},
    {"validate", "<bundle.json>", "no file: it checks a game's content and the bundle it makes, and lists the problems",
     "Every literal of every level script is in its scene, every scene reference of a level's scripts is set,\n"
     "every piece of a level lies inside its camera's view on the game's 1125 x 2436 screen,\n"
     "the level table has one scene per row and nothing after level 53, and the translation rows 1 to 53\n"
     "hold \"title#clear text\" in all ten languages. Whatever those checks find, the content is then built as\n"
     "\"bundle --generated\" builds it, in a scratch folder under TMPDIR that is removed; a fault there is told as\n"
     "that command tells it.\n"
     "Prints the number of problems.",
     nullptr, 1, 1, &ValidateContent, "0 when sound, 1 when not (each problem on standard error)"},
    {"frame-hash", "<frame.png>", "nothing: prints the hash of a frame's decoded pixels",
     "The hash the game's stored clear frames hold (Content/Solutions/LevelNN.hash, \"pixels\"): FNV-1a, 64\n"
     "bits, over the width, the height and the RGBA rows, bottom row first, in sixteen hex digits.",
     nullptr, 1, 1, &PrintFrameHash},
    {"assetbundle", "<archive> <bundle.json>", "a \"VuruzFS\" bundle archive; prints its CRC-32",
     "The file \"CAB-<cab>\" holds the bundle object at local ID 1 (\"version\" 1 to 3) and text assets from ID 2\n"
     "on; \"scenes\" add \"BuildPlayer-<scene>\" and \"BuildPlayer-<scene>.sharedAssets\". \"compression\" is none,\n"
     "lz4, lz4hc or lzma, in chunks of \"blockSize\" or \"streamed\". The CRC-32 is of the uncompressed data.",
     kAssetBundleArchiveExample, 2, 2, &WriteAssetBundleArchiveFile},
    {"texture2d",
     "<output file> (<image.png> | --raw <pixels file> <W>x<H>) [--format <n>]\n"
     "                [--mipmaps] [--not-readable] [--name <name>] [--filter <n>] [--aniso <n>]\n"
     "                [--wrap <u>,<v>,<w>] [--resource-file <file>] [--streaming-mipmaps <priority>]",
     "a serialized file whose object 1 is a 2D texture from a PNG or raw pixels",
     "A PNG is converted to the format; raw pixels are the format's bytes, rows bottom first. With a\n"
     "resource file (only with --not-readable) the images are appended to it. A streaming priority is from\n"
     "-128 to 127.",
     nullptr, 2, 0, &WriteTexture2D},
    {"layeredtexture",
     "<output file> (cubemap | cubemaparray | texture3d | texture2darray)\n"
     "                --raw <pixels file> <W>x<H>x<D> [--format <n>] [--mipmaps] [--not-readable]\n"
     "                [--name <name>] [--resource-file <file>]",
     "a serialized file whose object 1 is a cube map, cube array, volume or 2D array texture",
     "The raw pixels are the elements one after the other.", nullptr, 2, 0, &WriteLayeredTexture},
    {"meshfilter", "<output file> [--mesh <file index>:<path ID>]",
     "a serialized file whose object 1 is a mesh filter", "Without --mesh the file also holds a quad mesh at ID 2.",
     nullptr, 1, 0, &WriteMeshFilter},
    {"animatorcontroller", "<output file> <controller.json>",
     "a serialized file whose object 1 is the described animator controller", nullptr,
     R"({"name": "Door", "parameters": [{"name": "Open", "type": "trigger"}], "layers": [{"states": )"
     R"([{"name": "Closed", "transitions": [{"to": "Open", "conditions": [["Open", "if"]]}]}, {"name": "Open"}]}]})",
     2, 2,
     [](int, char** argv) {
         return WriteDescribedObject<AnimatorControllerDescription>(argv, &ReadAnimatorControllerJson,
                                                                    &AddAnimatorControllerObject);
     }},
    {"animationclip", "<output file> <clip.json> [--objects <description.json>]",
     "a serialized file whose object 1 is the described animation clip",
     "An object curve's \"objects\" name its keys' objects as [file index, local ID], one per time; --objects adds\n"
     "the objects of a serialized file's description (as for \"vuruzdata <description.json> <output file>\"), which\n"
     "the keys then name as [0, <localId>].",
     R"({"name": "Walk", "sampleRate": 30, "rotationCurves": )"
     R"([{"path": "Hips", "keys": [[0, 0, 0, 0, 1], [1, 0, 1, 0, 0]]}], "pptrCurves": [{"path": "", )"
     R"("attribute": "m_Sprite", "classID": 212, "times": [0, 1], "objects": [[0, 2], [0, 3]]}]})",
     2, 4, &WriteAnimationClipFile},
};

bool IsHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

void PrintCommandUsage(FILE* out, const Command& command)
{
    std::fprintf(out, "usage: vuruzdata %s %s\n", command.name, command.arguments);
}

void PrintUsage(FILE* out)
{
    std::fprintf(out, "usage: vuruzdata <description.json> <output file>\n"
                      "       vuruzdata <command> <arguments>...\n"
                      "\"vuruzdata <command> --help\" gives a command's arguments and an example of the JSON it "
                      "reads.\n");
}

// Everything on one page: a line per command and the plain command's description.
void PrintHelp(FILE* out)
{
    PrintUsage(out);
    std::fprintf(out, "\n  %-20s%s\n", "<description.json>",
                 "a serialized file of the described objects, their type trees and values");
    for (const Command& command : kCommands)
        std::fprintf(out, "  %-20s%s\n", command.name, command.writes);
    std::fprintf(out,
                 "\nA serialized file's description, for example:\n  %s\n"
                 "\"tree\" is given once per class ID; \"formatVersion\" (2 to 17, 17 when left out), \"bigEndian\",\n"
                 "\"typeTrees\", \"externals\" and \"scriptReferences\" are optional.\n\n"
                 "Exit status: %s, 2 for an unknown command; a command's help tells its own.\n",
                 kSerializedFileExample, kWrittenExitStatus);
}

// A first word spelt like the commands that names no file is a mistyped command, not a description.
bool IsUnknownCommand(const char* word)
{
    for (const char* at = word; *at != '\0'; ++at)
        if (!std::islower(static_cast<unsigned char>(*at)) && !std::isdigit(static_cast<unsigned char>(*at)))
            return false;
    return *word != '\0' && access(word, F_OK) != 0;
}

void PrintCommandHelp(const Command& command)
{
    PrintCommandUsage(stdout, command);
    std::printf("Writes %s.\n", command.writes);
    if (command.details != nullptr)
        std::printf("%s\n", command.details);
    if (command.example != nullptr)
        std::printf("Its JSON description, for example:\n  %s\n", command.example);
    std::printf("Exit status: %s.\n", command.exitStatus != nullptr ? command.exitStatus : kWrittenExitStatus);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelp(argv[1]))
    {
        PrintHelp(stdout);
        return 0;
    }
    for (const Command& command : kCommands)
    {
        if (argc < 2 || command.name != std::string(argv[1]))
            continue;
        if (argc == 3 && IsHelp(argv[2]))
        {
            PrintCommandHelp(command);
            return 0;
        }
        const int given = argc - 2;
        if (given < command.leastArguments || (command.mostArguments > 0 && given > command.mostArguments))
        {
            PrintCommandUsage(stderr, command);
            return 1;
        }
        return command.run(argc, argv);
    }
    if (argc >= 2 && IsUnknownCommand(argv[1]))
    {
        PrintUsage(stderr);
        std::fprintf(stderr, "error: unknown command '%s'\n", argv[1]);
        return 2;
    }
    if (argc != 3)
    {
        PrintHelp(stderr);
        return 1;
    }
    return WriteDescribedFile(argc, argv);
}

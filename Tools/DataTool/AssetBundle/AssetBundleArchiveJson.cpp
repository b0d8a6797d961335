#include "Tools/DataTool/AssetBundle/AssetBundleArchiveJson.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tools/DataTool/AssetBundle/AssetBundleArchiveWriter.h"
#include "Tools/DataTool/JsonReading.h"

using namespace JsonReading;

const char* const kAssetBundleArchiveExample =
    R"({"name": "props", "cab": "abc", "compression": "lz4", "assets": [{"path": "assets/art/hero.png", )"
    R"("text": "hero", "preload": [1]}, {"path": "assets/art/cape.txt", "text": "cape"}], "mainAsset": 0})";

namespace
{
int32_t CompressionOf(const std::string& name, const std::string& path)
{
    if (name == "none")
        return kCompressionNone;
    if (name == "lzma")
        return kCompressionLzma;
    if (name == "lz4")
        return kCompressionLz4;
    if (name == "lz4hc")
        return kCompressionLz4HC;
    throw Error(path, "compression '" + name + "' is not none, lz4, lz4hc or lzma");
}

std::vector<std::string> Strings(const rapidjson::Value& object, const char* key, const std::string& path)
{
    std::vector<std::string> strings;
    if (const rapidjson::Value* array = OptionalArray(object, key, path))
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i)
            strings.push_back(String((*array)[i], Index(Key(path, key), i)));
    return strings;
}

void Read(const rapidjson::Value& root, AssetBundleArchiveDescription& description)
{
    const std::string path = "$";
    CheckKeys(root, path,
              {"name", "cab", "version", "bundleObject", "serializedFiles", "compression", "level", "streamed",
               "blockSize", "blockInfoAtEnd", "pathFlags", "explicitDataLayout", "runtimeCompatibility",
               "dependencies", "assets", "mainAsset", "scenes", "resources"});
    description.bundleName = OptionalString(root, "name", path);
    description.cab = OptionalString(root, "cab", path);
    description.version = OptionalInt(root, "version", path, 3);
    description.bundleObject = OptionalBool(root, "bundleObject", path, true);
    description.serializedFiles = OptionalBool(root, "serializedFiles", path, true);
    description.compression = CompressionOf(OptionalString(root, "compression", path, "none"), Key(path, "compression"));
    description.level = static_cast<uint32_t>(OptionalInt(root, "level", path, 5));
    description.streamed = OptionalBool(root, "streamed", path, false);
    const int32_t blockSize = OptionalInt(root, "blockSize", path, 128 * 1024);
    if (blockSize <= 0)
        throw Error(Key(path, "blockSize"), "must be positive");
    description.blockSize = static_cast<uint32_t>(blockSize);
    description.blockInfoAtEnd = OptionalBool(root, "blockInfoAtEnd", path, false);
    description.pathFlags = OptionalInt(root, "pathFlags", path, 7);
    description.explicitDataLayout = OptionalBool(root, "explicitDataLayout", path, false);
    description.runtimeCompatibility = static_cast<uint32_t>(OptionalInt(root, "runtimeCompatibility", path, 1));
    description.dependencies = Strings(root, "dependencies", path);
    description.mainAsset = OptionalInt(root, "mainAsset", path, -1);
    if (const rapidjson::Value* assets = OptionalArray(root, "assets", path))
        for (rapidjson::SizeType i = 0; i < assets->Size(); ++i)
        {
            const std::string at = Index(Key(path, "assets"), i);
            const rapidjson::Value& value = (*assets)[i];
            CheckKeys(value, at, {"path", "name", "text", "preload", "container"});
            AssetBundleArchiveDescription::Asset asset;
            asset.path = String(Require(value, "path", at), Key(at, "path"));
            asset.name = OptionalString(value, "name", at);
            asset.text = OptionalString(value, "text", at);
            asset.inContainer = OptionalBool(value, "container", at, true);
            if (const rapidjson::Value* preload = OptionalArray(value, "preload", at))
                for (rapidjson::SizeType j = 0; j < preload->Size(); ++j)
                    asset.preload.push_back(Int((*preload)[j], Index(Key(at, "preload"), j)));
            description.assets.push_back(asset);
        }
    if (const rapidjson::Value* scenes = OptionalArray(root, "scenes", path))
        for (rapidjson::SizeType i = 0; i < scenes->Size(); ++i)
        {
            const std::string at = Index(Key(path, "scenes"), i);
            const rapidjson::Value& value = (*scenes)[i];
            CheckKeys(value, at, {"path", "gameObjects", "fileName"});
            AssetBundleArchiveDescription::Scene scene;
            scene.path = String(Require(value, "path", at), Key(at, "path"));
            scene.gameObjects = Strings(value, "gameObjects", at);
            scene.fileName = OptionalString(value, "fileName", at);
            description.scenes.push_back(scene);
        }
    if (const rapidjson::Value* resources = OptionalArray(root, "resources", path))
        for (rapidjson::SizeType i = 0; i < resources->Size(); ++i)
        {
            const std::string at = Index(Key(path, "resources"), i);
            const rapidjson::Value& value = (*resources)[i];
            CheckKeys(value, at, {"name", "text"});
            description.resources.push_back({String(Require(value, "name", at), Key(at, "name")),
                                             OptionalString(value, "text", at)});
        }
}
} // namespace

bool ReadAssetBundleArchiveJson(const std::string& text, AssetBundleArchiveDescription& description, std::string& error)
{
    return ReadDocument<Error>(text, ParseErrorWording::kNotValidJson,
                               [&](const rapidjson::Value& root) { Read(root, description); }, error);
}

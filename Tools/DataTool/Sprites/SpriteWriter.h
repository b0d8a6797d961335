#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

// A sprite as the data tool writes it: a full-rectangle mesh of the rectangle, references by file
// index and local ID ({0, 0} = none).
struct SpriteDescription
{
    std::string name;
    LocalSerializedObjectIdentifier texture = {0, 0};
    Rectf rect = {0, 0, 0, 0};
    Vector2f pivot = Vector2f(0.5f, 0.5f);
    float pixelsPerUnit = 100;
    Vector4f border = Vector4f(0, 0, 0, 0);
    std::vector<std::string> atlasTags;
    // The atlas that packs it, which it binds through when it loads.
    LocalSerializedObjectIdentifier atlas = {0, 0};
    SpriteRenderDataKey renderDataKey;
    // The texture's size, for the stored texture coordinates (0: none stored).
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
};

struct SpriteAtlasDescription
{
    struct Entry
    {
        SpriteRenderDataKey key;
        LocalSerializedObjectIdentifier texture = {0, 0};
        Rectf textureRect = {0, 0, 0, 0};
        Vector2f textureRectOffset = Vector2f(0, 0);
        Vector4f uvTransform = Vector4f(100, 0, 100, 0);
        uint32_t settingsRaw = 0;
    };
    std::string name;
    std::string tag;
    bool isVariant = false;
    std::vector<LocalSerializedObjectIdentifier> packedSprites;
    std::vector<std::string> packedSpriteNames;
    std::vector<Entry> entries;
};

bool MakeSpriteBody(const SpriteDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-213 object of the file.
bool AddSpriteObject(SerializedFileWriter& writer, int64_t localID, const SpriteDescription& description,
                     std::string* error = nullptr);
bool MakeSpriteAtlasBody(const SpriteAtlasDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-687078895 object of the file.
bool AddSpriteAtlasObject(SerializedFileWriter& writer, int64_t localID, const SpriteAtlasDescription& description,
                          std::string* error = nullptr);

// The splash screen's engine logo in the built-in resources: "VuruzSplash-cube.png" as a texture and as
// a sprite over the whole texture, under the local IDs the engine's table reserves.
bool AddSplashScreenResources(SerializedFileWriter& writer, const Texture2DDescription& logo,
                              std::string* error = nullptr);

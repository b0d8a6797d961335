#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A value given for a script's serialized field, as the JSON had it; the writer checks it against
// the field's type once the class is known.
struct BundleFieldValue
{
    enum Kind
    {
        kInteger,
        kNumber,
        kBoolean,
        kText,
    };
    Kind kind = kInteger;
    int64_t integer = 0;
    double number = 0.0;
    bool boolean = false;
    std::string text;
    // Where the value stands in the description, for messages.
    std::string path;
};

// A script component: the managed class by its full name ("PlayerSample.FrameCounter").
struct BundleComponent
{
    std::string script;
    std::vector<std::pair<std::string, BundleFieldValue>> fields;
    std::string path;
};

// A root game object; it always gets a Transform, then its components in order.
struct BundleGameObject
{
    std::string name;
    std::vector<BundleComponent> components;
};

struct BundleScene
{
    std::string path;
    std::vector<BundleGameObject> gameObjects;
};

// The readable source of a player bundle. Unset settings keep the managers' reset values.
struct BundleDescription
{
    // The build settings' renderer codes, in order of preference.
    std::vector<int32_t> graphicsAPIs;
    std::optional<bool> splashScreen;
    std::optional<int32_t> defaultScreenOrientation;
    std::optional<int32_t> iosAppInBackgroundBehavior;
    // Unset: no boot.config.
    std::optional<std::vector<std::string>> bootConfig;
    // The game's managed images, in the order scripts are looked up in.
    std::vector<std::string> managedImages;
    std::vector<std::string> managedImagePaths;
    // In build order: scene i becomes "level<i>".
    std::vector<BundleScene> scenes;
};

// Fills the description from its JSON text. False with a message that starts with the JSON path of
// the bad value ("$.scenes[0].gameObjects[1].name: expected a string"); unknown keys are errors.
bool ReadBundleDescription(const std::string& text, BundleDescription& description, std::string& error);

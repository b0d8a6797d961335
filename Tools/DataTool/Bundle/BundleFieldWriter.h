#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"

class GameObject;

// A described value that does not fit its field; the message starts with the value's JSON path.
struct BundleFieldError : std::runtime_error
{
    BundleFieldError(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

// The scene's game object at a path of names from a root ("Canvas/Button"); null when none is there.
typedef std::function<GameObject*(const std::string& path)> BundleSceneLookup;
// The wrapper of the bundle's asset of the class (or a class derived from it) by name ("Arial.ttf",
// a scene texture's name); null when there is none.
typedef std::function<ScriptingObjectPtr(ScriptingClassPtr klass, const std::string& name)> BundleAssetLookup;

// Sets the described value on the managed instance of a script (the field's offset is into the
// object); the behaviour's transfer then stores it. Fields of game objects and components take a scene
// path and hold the game object or its first component of the field's class ("Menu:ChapterMenu"
// picks the component of that class, for fields of any object such as a listener's target); fields
// of assets take the asset's name; array and list fields take an array of such values.
void SetBundleFieldValue(ScriptingObjectPtr instance, ScriptingFieldPtr field, const BundleFieldValue& value,
                         const BundleSceneLookup& find, const BundleAssetLookup& findAsset = BundleAssetLookup());

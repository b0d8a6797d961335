/*
 * Checks a bundle description against the game's managed classes, script literals and tables, and
 * returns the faults as messages instead of stopping at the first. One pass over the scenes
 * gathers the names they offer; a second compares each script's references, wired calls and
 * literals with them, so a script may name a scene or sound that comes later in the description.
 * Level layout, the two JSON tables and label sizes follow. Classes are looked up by name and some
 * are kept in statics, so the managed classes must be available before the first call.
 */
#include "Tools/DataTool/Bundle/GameContentValidator.h"
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <rapidjson/document.h>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingField.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/GameLabelFit.h"
#include "Tools/DataTool/Bundle/LevelFinishCheck.h"
#include "Tools/DataTool/Bundle/LevelPieceCheck.h"
#include "Tools/DataTool/Bundle/LevelViewCheck.h"

namespace
{
// The row with this level id must end the level table, and the translation table needs a row for
// each number from 1 up to it.
const int kLastLevel = 53;
// Column names every numbered translation row must fill.
const char* const kLanguages[] = {"tc", "sc", "en", "fr", "de", "ja", "ko", "ru", "pt", "it"};

// What one scene offers its scripts' literals.
struct SceneNames
{
    std::string scene;
    // Bare object names, for literals that name an object without its place in the hierarchy.
    std::set<std::string> objects;
    // Names joined from the root, such as "Canvas/Panel/Button", for references, which are given
    // as paths.
    std::set<std::string> paths;
    // Each text value in the components' fields, however deeply nested; only literals with a key
    // role are looked up here.
    std::set<std::string> texts;
    std::set<std::string> tweenIds;
    std::set<std::string> parameters;
    // The float, colour and texture properties the scene's materials set.
    std::set<std::string> materialProperties;
    // A level's scripts assume every reference set; the menus' scripts skip the ones left out.
    bool level = false;
};

// "Assets/Scenes/Level7.vuruz" is "Level7".
std::string SceneName(const std::string& path)
{
    // A path without a slash is taken from its start. The name ends at its first dot, so
    // "Level7.old.vuruz" would also give "Level7".
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.find('.'));
}

// Descends through records and lists alike, so an argument deep in an event's listeners is found
// too.
void CollectTexts(const BundleFieldValue& value, std::set<std::string>& texts)
{
    if (value.kind == BundleFieldValue::kText)
        texts.insert(value.text);
    for (const BundleFieldValue& field : value.fields)
        CollectTexts(field, texts);
}

// Adds one object and its descendants to the scene's names. Sound ids go to a set shared by the
// whole build, because a script may play a sound whose table sits in another scene.
void CollectObject(const BundleGameObject& object, const std::string& parent, SceneNames& names,
                   std::set<std::string>& soundIds)
{
    const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
    names.paths.insert(path);
    static ScriptingClassPtr const s_Level = scripting_class_from_full_name("LevelSceneController");
    names.objects.insert(object.name);
    for (const BundleComponent& component : object.components)
    {
        ScriptingClassPtr klass = component.kind == BundleComponent::kScript
                                      ? scripting_class_from_full_name(component.script.c_str())
                                      : nullptr;
        // Once one script derives from the level controller the scene stays a level, whatever
        // components follow.
        names.level =
            names.level || (klass != nullptr && s_Level != nullptr && scripting_class_is_subclass_of(klass, s_Level));
        for (const auto& field : component.fields)
        {
            CollectTexts(field.second, names.texts);
            if (component.script == "Tweens.TweenAnimation" && field.first == "id")
                names.tweenIds.insert(field.second.text);
            // Only the audio controller's item list holds sound ids; its other fields have already
            // given their texts above.
            if (component.script != "SoundToolkit.AudioController" || field.first != "items")
                continue;
            // A record keeps its member names and values in two parallel lists, so the index found
            // in one is used in the other.
            for (const BundleFieldValue& item : field.second.fields)
                for (size_t i = 0; i < item.names.size(); ++i)
                    if (item.names[i] == "id")
                        soundIds.insert(item.fields[i].text);
        }
    }
    for (const BundleGameObject& child : object.children)
        CollectObject(child, path, names, soundIds);
}

// Matches anywhere in the role, so a role may say more than the word. The order of the tests in
// Offers therefore matters.
bool RoleHas(const std::string& role, const char* word)
{
    return role.find(word) != std::string::npos;
}

// Whether the scene has what the literal names, and what kind of thing that is.
bool Offers(const SceneNames& scene, const SceneNames& first, const std::set<std::string>& sceneNames,
            const std::set<std::string>& soundIds, const std::string& role, const std::string& text, const char*& kind)
{
    // The literal is only a part of a name put together at run time, so there is no whole name to
    // look up.
    if (RoleHas(role, "prefix") || RoleHas(role, "suffix"))
        return true;
    // The first matching word decides: a role holding both "scene" and "sound" is looked up among
    // the scenes. A new, more specific role must be tested before the words it contains.
    if (RoleHas(role, "scene"))
    {
        kind = "scene";
        return sceneNames.count(text) != 0;
    }
    if (RoleHas(role, "sound"))
    {
        kind = "sound id";
        return soundIds.count(text) != 0;
    }
    // The build's first scene counts as well, so a tween defined there may be named from any
    // scene.
    if (RoleHas(role, "tween id"))
    {
        kind = "tween id";
        return scene.tweenIds.count(text) != 0 || first.tweenIds.count(text) != 0;
    }
    // Text for the log names nothing, so it passes.
    if (RoleHas(role, "log line"))
        return true;
    if (RoleHas(role, "property"))
    {
        kind = "material property";
        return scene.materialProperties.count(text) != 0;
    }
    // All three words lead to one set, which joins the parameters of the scene's controllers;
    // neither the parameter's type nor its controller is compared.
    if (RoleHas(role, "trigger") || RoleHas(role, "parameter") || RoleHas(role, "bool"))
    {
        kind = "animator parameter";
        return scene.parameters.count(text) != 0;
    }
    // Every other role is taken to name an object, so an unfamiliar role is checked strictly
    // rather than let through.
    kind = "object";
    // A key may also be a text the scene's wiring passes on (a listener's argument).
    return scene.objects.count(text) != 0 || (RoleHas(role, "key") && scene.texts.count(text) != 0);
}

// False for a null class. An array or list of components is not itself a component, so
// CheckReferences looks at single references only.
bool HoldsSceneObject(ScriptingClassPtr klass)
{
    static ScriptingClassPtr const s_Component = scripting_class_from_full_name("VuruzEngine.Component");
    static ScriptingClassPtr const s_GameObject = scripting_class_from_full_name("VuruzEngine.GameObject");
    return klass != nullptr &&
           (scripting_class_is_subclass_of(klass, s_Component) || scripting_class_is_subclass_of(klass, s_GameObject));
}

// The script's serialized fields (public or marked) of game objects and components the scene leaves unset (checked in
// levels only) or sets to a path no object of the scene has.
void CheckReferences(const SceneNames& names, const std::string& path, const BundleComponent& component,
                     std::vector<std::string>& problems)
{
    const std::string& scene = names.scene;
    ScriptingClassPtr klass = scripting_class_from_full_name(component.script.c_str());
    // Without the class there are no fields to compare, so this one message stands for the whole
    // component.
    if (klass == nullptr)
    {
        problems.push_back(scene + ": " + path + " has the script " + component.script + ", which the game lacks");
        return;
    }
    // The engine's own components leave their optional references out (a first selected control).
    const bool engineScript = component.script.compare(0, 12, "VuruzEngine.") == 0;
    // Indexed by field name for the lookups below; the pointers lead into the description, which
    // outlives the map.
    std::map<std::string, const BundleFieldValue*> given;
    for (const auto& field : component.fields)
        given[field.first] = &field.second;
    // Climbs the base classes too, so a reference declared in a shared base is checked for each
    // script derived from it.
    for (ScriptingClassPtr owner = klass; owner != nullptr; owner = scripting_class_get_parent(owner))
    {
        std::vector<ScriptingFieldPtr> fields;
        scripting_class_get_fields(owner, fields);
        for (ScriptingFieldPtr field : fields)
        {
            static ScriptingClassPtr const s_SerializeField =
                scripting_class_from_full_name("VuruzEngine.SerializeField");
            const uint32_t flags = scripting_field_get_flags(field);
            // Access is a number within the flags, not a single bit: in the metadata format public
            // is 6 and protected 4. Testing for a nonzero result would take a protected field for
            // a public one.
            const bool shown =
                (flags & kFieldAttrPublic) == kFieldAttrPublic ||
                (s_SerializeField != nullptr && scripting_field_has_attribute(owner, field, s_SerializeField));
            // Leaves out what a scene cannot set: hidden, static and expressly unserialized
            // fields.
            if (!shown || (flags & kFieldAttrStatic) != 0 || (flags & kFieldAttrNotSerialized) != 0)
                continue;
            const char* name = scripting_field_get_name(field);
            if (!HoldsSceneObject(scripting_class_from_type(scripting_field_get_type(field))))
                continue;
            const auto value = given.find(name);
            const std::string at = scene + ": " + path + " (" + component.script + ")";
            // A field the description does not mention is a fault only in a level and only for the
            // game's own scripts. Elsewhere it is passed over.
            if (value == given.end())
            {
                if (names.level && !engineScript)
                    problems.push_back(at + " leaves its reference '" + name + "' unset");
                continue;
            }
            // A reference may add a component after a colon: "Puzzle:LvlMeet" leaves "Puzzle".
            // With no colon, find gives npos and substr keeps the whole text.
            const std::string target = value->second->text.substr(0, value->second->text.find(':'));
            // The whole path must match: for an object "Board/Puzzle", the text "Puzzle" alone is
            // reported. Values of another kind are not paths and are not compared.
            if (value->second->kind == BundleFieldValue::kText && names.paths.count(target) == 0)
                problems.push_back(at + " sets its reference '" + name + "' to the object '" + target +
                                   "', which the scene lacks");
        }
    }
}

// The field of a record by name; null when it has none.
const BundleFieldValue* Member(const BundleFieldValue& record, const char* name)
{
    for (size_t i = 0; i < record.names.size(); ++i)
        if (record.names[i] == name)
            return &record.fields[i];
    return nullptr;
}

// Every wired call ("Puzzle:LvlMeet" and a method) names a method its target's class has.
void CheckListeners(const SceneNames& names, const std::string& path, const BundleFieldValue& value,
                    std::vector<std::string>& problems)
{
    // Goes into the nested values first, because the wired calls lie in lists inside the event's
    // record.
    for (const BundleFieldValue& field : value.fields)
        CheckListeners(names, path, field, problems);
    const BundleFieldValue* target = value.kind == BundleFieldValue::kRecord ? Member(value, "m_Target") : nullptr;
    const BundleFieldValue* method = value.kind == BundleFieldValue::kRecord ? Member(value, "m_MethodName") : nullptr;
    // Most values are no wired call; only a record with both members goes on.
    if (target == nullptr || method == nullptr)
        return;
    // With no component named there is no class to search for the method.
    const size_t colon = target->text.find(':');
    if (colon == std::string::npos)
        return;
    // "Puzzle:LvlMeet" gives the class LvlMeet. A class that is not found is passed over here, so
    // only a known class lacking the method is reported.
    ScriptingClassPtr klass = scripting_class_from_full_name(target->text.substr(colon + 1).c_str());
    if (klass != nullptr && scripting_class_get_method_from_name(klass, method->text.c_str(), -1) == nullptr)
        problems.push_back(names.scene + ": " + path + " calls " + target->text + "." + method->text +
                           ", which its class lacks");
}

// Runs the reference, listener and literal checks on each script of an object and then on its
// children. Paths are built as in CollectObject; the two must agree, or the messages would name
// other paths than those the references are compared with.
void CheckScripts(const SceneNames& names, const SceneNames& first, const std::set<std::string>& sceneNames,
                  const std::set<std::string>& soundIds, const std::map<std::string, const ScriptLiteralTable*>& tables,
                  const BundleGameObject& object, const std::string& parent, std::vector<std::string>& problems)
{
    const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
    for (const BundleComponent& component : object.components)
    {
        if (component.kind != BundleComponent::kScript)
            continue;
        CheckReferences(names, path, component, problems);
        for (const auto& field : component.fields)
            CheckListeners(names, path, field.second, problems);
        // Tables are found by the component's exact class name, so a script without one has no
        // literals to check.
        const auto table = tables.find(component.script);
        if (table == tables.end())
            continue;
        for (const auto& row : table->second->rows)
        {
            // Offers sets the kind before each lookup that can fail, so the message below has a
            // word for it. Scene names are looked up across the build, which is why the message
            // then says "build".
            const char* kind = "";
            if (!Offers(names, first, sceneNames, soundIds, row.first, row.second, kind))
                problems.push_back(names.scene + ": " + path + " (" + component.script + ") names the " + kind + " '" +
                                   row.second + "' (" + row.first + "), which the " +
                                   (std::strcmp(kind, "scene") == 0 ? "build" : "scene") + " lacks");
        }
    }
    for (const BundleGameObject& child : object.children)
        CheckScripts(names, first, sceneNames, soundIds, tables, child, path, problems);
}

// True only with a parsed array in the table; otherwise it has added exactly one problem and the
// caller must not read rows. The first resource with the given path decides.
bool ReadTable(const BundleDescription& description, const std::string& resourcePath, rapidjson::Document& table,
               std::vector<std::string>& problems)
{
    for (const BundleTextResource& resource : description.resources)
    {
        if (resource.resourcePath != resourcePath)
            continue;
        // Folder and file name are joined as they are, with no separator put between. A file that
        // cannot be opened reads as empty text, which fails to parse and gives the message below.
        std::ifstream input(description.sourceFolder + resource.text, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        table.Parse(text.c_str());
        if (!table.HasParseError() && table.IsArray())
            return true;
        problems.push_back(resource.text + ": not a JSON array of rows");
        return false;
    }
    problems.push_back(resourcePath + ": no such text resource");
    return false;
}

void CheckLevelTable(const BundleDescription& description, const std::set<std::string>& scenes,
                     std::vector<std::string>& problems)
{
    rapidjson::Document table;
    if (!ReadTable(description, "Tables/AllPictureData", table, problems))
        return;
    std::set<std::string> seen;
    bool lastSeen = false;
    for (const auto& row : table.GetArray())
    {
        // Each member is tested for presence and type before it is read, since rapidjson's lookup
        // requires the member to exist.
        const bool named = row.IsObject() && row.HasMember("sceneName") && row["sceneName"].IsString();
        const std::string scene = named ? row["sceneName"].GetString() : "";
        // A missing or non-integer id becomes -1, so the row is still checked for its scene and
        // shows up as level -1 in messages.
        const int level =
            row.IsObject() && row.HasMember("levelId") && row["levelId"].IsInt() ? row["levelId"].GetInt() : -1;
        const std::string at = "AllPictureData: row of level " + std::to_string(level);
        // Tested before the flag is updated, so the last level's own row passes. With rows 52, 53,
        // 54 only 54 is reported.
        if (lastSeen)
            problems.push_back(at + " comes after level " + std::to_string(kLastLevel) + "'s");
        lastSeen = lastSeen || level == kLastLevel;
        // At most one of these faults is reported per row. The insert records the name even if the
        // build lacks it, so a second row with the same unknown scene is reported as a duplicate.
        if (scene.empty())
            problems.push_back(at + " names no scene");
        else if (!seen.insert(scene).second)
            problems.push_back(at + " names the scene " + scene + " another row has");
        else if (scenes.count(scene) == 0)
            problems.push_back(at + " names the scene " + scene + ", which the build lacks");
    }
}

void CheckTranslations(const BundleDescription& description, std::vector<std::string>& problems)
{
    rapidjson::Document table;
    if (!ReadTable(description, "Tables/AllTranslation", table, problems))
        return;
    std::map<std::string, const rapidjson::Value*> rows;
    // Counts from 1, to match the numbered keys.
    rapidjson::SizeType position = 0;
    for (const auto& row : table.GetArray())
    {
        // Counted before the row is judged, so a row without a usable key still takes up a place
        // and the later ones keep their true positions.
        ++position;
        if (!row.IsObject() || !row.HasMember("key") || !row["key"].IsString())
            continue;
        // Only keys made wholly of digits are tied to a place: "7" in the eighth row is reported,
        // and so is "07" in the seventh, because the texts are compared.
        const std::string key = row["key"].GetString();
        // A repeated key leaves the last row in the map. The pointers stay valid as long as the
        // table, which lives to the end of the function.
        rows[key] = &row;
        // The game asks for a numbered row by its place in the table, not by its key.
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos && key != std::to_string(position))
            problems.push_back("AllTranslation: row \"" + key + "\" sits at place " + std::to_string(position));
    }
    // Checked by number rather than by walking the table, so a missing level is noticed as well.
    for (int level = 1; level <= kLastLevel; ++level)
    {
        const std::string key = std::to_string(level);
        const auto found = rows.find(key);
        if (found == rows.end())
        {
            problems.push_back("AllTranslation: no row \"" + key + "\"");
            continue;
        }
        for (const char* language : kLanguages)
        {
            const rapidjson::Value& row = *found->second;
            // A missing column or a value that is no string becomes empty text, which has no mark
            // and is reported with the malformed ones.
            const std::string text =
                row.HasMember(language) && row[language].IsString() ? row[language].GetString() : "";
            // Exactly one mark with text on both sides is accepted: "Harbour#Well done" passes,
            // while "Harbour", "#Well done", "Harbour#" and "A#B#C" are reported.
            const size_t mark = text.find('#');
            if (mark == std::string::npos || mark == 0 || mark + 1 == text.size() ||
                text.find('#', mark + 1) != std::string::npos)
                problems.push_back("AllTranslation: row \"" + key + "\" column " + language +
                                   " is not \"title#clear text\": '" + text + "'");
        }
    }
}
} // namespace

// An empty result means that none of the checks found a fault. The order of the messages follows
// the order of the checks, not their weight.
std::vector<std::string> ValidateGameContent(const BundleDescription& description,
                                             const std::vector<ScriptLiteralTable>& literals)
{
    std::vector<std::string> problems;
    std::map<std::string, const ScriptLiteralTable*> tables;
    // Pointers into the caller's list, used only during this call. If two tables have the same
    // owner, the later one is used.
    for (const ScriptLiteralTable& table : literals)
        tables[table.owner] = &table;
    // Sound ids are the kept audio table's, whichever scene holds it.
    std::set<std::string> soundIds;
    // Sized at once so that scenes[i] belongs to description.scenes[i] in all the loops below.
    std::vector<SceneNames> scenes(description.scenes.size());
    std::set<std::string> sceneNames;
    for (size_t i = 0; i < description.scenes.size(); ++i)
    {
        const BundleScene& scene = description.scenes[i];
        scenes[i].scene = SceneName(scene.path);
        sceneNames.insert(scenes[i].scene);
        // A prefab's copies join the scene, so its names are the scene's too.
        for (const std::vector<BundleGameObject>* list : {&scene.gameObjects, &scene.prefabs})
            for (const BundleGameObject& object : *list)
                CollectObject(object, "", scenes[i], soundIds);
        // Literals are checked against these names without asking which object uses the
        // controller.
        for (const BundleAnimatorController& controller : scene.animatorControllers)
            for (const auto& parameter : controller.description.parameters)
                scenes[i].parameters.insert(parameter.name);
        for (const BundleMaterial& material : scene.materials)
        {
            for (const auto& value : material.floats)
                scenes[i].materialProperties.insert(value.first);
            for (const auto& value : material.colors)
                scenes[i].materialProperties.insert(value.first);
            for (const BundleMaterial::Texture& texture : material.textures)
                scenes[i].materialProperties.insert(texture.property);
        }
    }
    // The checks start only now, with the names of the whole build complete.
    const SceneNames none;
    for (size_t i = 0; i < description.scenes.size(); ++i)
    {
        for (const BundleGameObject& object : description.scenes[i].gameObjects)
            CheckScripts(scenes[i], scenes.empty() ? none : scenes[0], sceneNames, soundIds, tables, object, "",
                         problems);
        if (description.scenes[i].prefabs.empty())
            continue;
        // A prefab's paths are found among its own objects, so what only the scene has (its camera) is left
        // for the copy's scripts to find: an unset reference in a prefab is no fault.
        SceneNames prefabNames = scenes[i];
        // Changed on a copy, because the layout checks below still need to know that the scene
        // itself is a level.
        prefabNames.level = false;
        for (const BundleGameObject& object : description.scenes[i].prefabs)
            CheckScripts(prefabNames, scenes.empty() ? none : scenes[0], sceneNames, soundIds, tables, object, "",
                         problems);
    }
    // The piece check runs on every scene; those after the test need a level, recognised by its
    // controller in the scene or in one of its prefabs.
    for (size_t i = 0; i < description.scenes.size(); ++i)
    {
        CheckLevelPieces(description.scenes[i], scenes[i].scene, problems);
        if (!scenes[i].level)
            continue;
        CheckLevelPiecesInView(description.scenes[i], scenes[i].scene, problems);
        CheckLevelCollidersCoverSprites(description.scenes[i], scenes[i].scene, problems);
        CheckLevelPiecesStandOut(description.scenes[i], description.sourceFolder, scenes[i].scene, problems);
        CheckLevelFinish(description.scenes[i], scenes[i].scene, problems);
    }
    CheckLevelTable(description, sceneNames, problems);
    CheckTranslations(description, problems);
    rapidjson::Document translations;
    // Reading the table again would repeat a fault CheckTranslations has already reported, so
    // messages from this second reading are dropped and the label check is skipped.
    std::vector<std::string> unread;
    if (ReadTable(description, "Tables/AllTranslation", translations, unread))
        CheckLabelsFit(description, translations, problems);
    return problems;
}

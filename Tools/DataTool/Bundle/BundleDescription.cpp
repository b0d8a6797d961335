/*
 * Turns the JSON text of a bundle description into a BundleDescription. ReadBundleDescription
 * hands the parsed root to ReadBundle, which walks down through settings, resources and scenes to
 * game objects, components and assets. The readers take a JSON value with its path, fill plain
 * structs and throw with that path at a fault. Absent optional keys leave a struct's initial
 * values, which is why the description is reset first. Clips, controllers and mixers are copied,
 * turned back into text and given to their own readers. Assets named by others stay names here and
 * are not looked up.
 */
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/PlaceholderAssets.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Tools/DataTool/Shaders/ParticleShaderSource.h"
#include "Tools/DataTool/JsonReading.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <limits>
#include <stdexcept>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Tools/DataTool/Animation/AnimationClipJson.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerJson.h"

namespace
{
using rapidjson::Value;

using JsonError = JsonReading::Error;
using JsonReading::Array;
using JsonReading::CheckKeys;
using JsonReading::Find;
using JsonReading::Index;
using JsonReading::Key;
using JsonReading::Require;

// The renderer codes that have back ends (GfxDeviceRenderer).
const int32_t kRendererCodes[] = {8, 11, 16, 17};

// Both bounds are inclusive. The comparison is made on the 64-bit value before it is narrowed:
// 4294967297 against a range of 0 to 2 is refused, where narrowing first would have turned it into
// 1. A number written as 3.0 is a double to the parser and is refused as well.
int32_t IntegerIn(const Value& value, const std::string& path, int32_t low, int32_t high)
{
    if (!value.IsInt64() || value.GetInt64() < low || value.GetInt64() > high)
        throw JsonError(path, "expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int32_t>(value.GetInt64());
}

// An empty string counts as a fault, so a name that was read is never empty and "not given" is
// expressed by leaving the key out. The few places that accept an empty name test for it
// themselves before or instead of calling this.
std::string Text(const Value& value, const std::string& path)
{
    if (!value.IsString() || value.GetStringLength() == 0)
        throw JsonError(path, "expected a non-empty string");
    return std::string(value.GetString(), value.GetStringLength());
}

// The value passes through Array in the loop's condition, which runs before the first element is
// touched. An empty array gives an empty list, and an empty string inside it is refused by Text
// with the element's index in the path.
std::vector<std::string> Texts(const Value& value, const std::string& path)
{
    std::vector<std::string> texts;
    for (rapidjson::SizeType i = 0; i < Array(value, path).Size(); ++i)
        texts.push_back(Text(value[i], Index(path, i)));
    return texts;
}

// Chooses the value's kind from the JSON's own type, without knowing the field it will fill.
// Integers are tested first because IsNumber is true for them too: 5 becomes an integer and 5.0 a
// number, while an integer too large for 64 signed bits falls through to a double. Arrays and
// objects recurse, and null is refused at the end.
BundleFieldValue FieldValue(const Value& json, const std::string& path)
{
    BundleFieldValue value;
    value.path = path;
    if (json.IsInt64())
    {
        value.kind = BundleFieldValue::kInteger;
        value.integer = json.GetInt64();
    }
    else if (json.IsNumber())
    {
        value.kind = BundleFieldValue::kNumber;
        value.number = json.GetDouble();
    }
    else if (json.IsBool())
    {
        value.kind = BundleFieldValue::kBoolean;
        value.boolean = json.GetBool();
    }
    else if (json.IsString())
    {
        value.kind = BundleFieldValue::kText;
        value.text.assign(json.GetString(), json.GetStringLength());
    }
    else if (json.IsArray())
    {
        // Decides between the two array kinds. [1, 2.5] becomes kNumbers, with an integer and a
        // number among the fields and both as doubles in numbers; [1, "a"] becomes kList and
        // leaves numbers empty. An empty array contains nothing that is not a number, so it counts
        // as kNumbers.
        bool numbers = true;
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i)
            numbers = numbers && json[i].IsNumber();
        value.kind = numbers ? BundleFieldValue::kNumbers : BundleFieldValue::kList;
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i)
        {
            // Each element keeps its own form, so that an array field of longs or doubles gets every
            // digit; the records of floats (colours, vectors) read the doubles.
            value.fields.push_back(FieldValue(json[i], Index(path, i)));
            if (numbers)
                value.numbers.push_back(json[i].GetDouble());
        }
    }
    else if (json.IsObject())
    {
        value.kind = BundleFieldValue::kRecord;
        // Names and fields are parallel lists in the JSON's order. The name is stored first
        // because the field's path is built from the list's last name.
        for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member)
        {
            value.names.emplace_back(member->name.GetString(), member->name.GetStringLength());
            value.fields.push_back(FieldValue(member->value, Key(path, value.names.back().c_str())));
        }
    }
    else
        throw JsonError(path, "expected a number, true or false, a string, an array or an object");
    return value;
}

// The outermost fields are kept as pairs, unlike a nested record's parallel lists. They stay in
// the JSON's order, and a name that occurs twice gives two entries.
std::vector<std::pair<std::string, BundleFieldValue>> ReadFields(const Value& json, const std::string& path)
{
    std::vector<std::pair<std::string, BundleFieldValue>> fields;
    if (!json.IsObject())
        throw JsonError(path, "expected an object");
    for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member)
    {
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        fields.emplace_back(name, FieldValue(member->value, Key(path, name.c_str())));
    }
    return fields;
}

// The length must match exactly, neither shorter nor longer, and the caller's buffer must have
// room for count numbers. Elements are written as they are read, so a fault in a later one leaves
// the earlier ones already changed.
void ReadNumberArray(const Value& value, const std::string& at, float* numbers, size_t count)
{
    if (!value.IsArray() || value.Size() != count)
        throw JsonError(at, "expected an array of " + std::to_string(count) + " numbers");
    for (rapidjson::SizeType i = 0; i < count; ++i)
        numbers[i] = JsonReading::Number(value[i], Index(at, i));
}

// When the key is absent the numbers are not touched, so whatever the struct was initialised with
// acts as the default. The callers rely on this for positions, colours, pivots and scales.
void ReadNumbers(const Value& object, const char* key, const std::string& path, float* numbers, size_t count)
{
    if (const Value* value = Find(object, key))
        ReadNumberArray(*value, Key(path, key), numbers, count);
}

// Only "script" is required. The fields stay untyped values here, since their kinds come from the
// JSON and not from the script's class.
void ReadScriptComponent(const Value& json, const std::string& path, BundleComponent& component)
{
    component.kind = BundleComponent::kScript;
    component.script = Text(Require(json, "script", path), Key(path, "script"));
    if (const Value* fields = Find(json, "fields"))
        component.fields = ReadFields(*fields, Key(path, "fields"));
}

// Returns the value it was given, so the check can wrap an argument in place. Walking or searching
// the members of a value that is not an object would break rapidjson's own preconditions.
const Value& JsonObject(const Value& value, const std::string& path)
{
    if (!value.IsObject())
        throw JsonError(path, "expected an object");
    return value;
}

// The object's keys, each a setting of the table, except those the caller reads itself. Without a
// table every such key is unknown.
std::vector<BundleSetting> ReadSettings(const Value& json, const std::string& path,
                                        std::optional<BundleSettingTable> table,
                                        std::initializer_list<const char*> others = {})
{
    JsonObject(json, path);
    std::vector<BundleSetting> settings;
    for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member)
    {
        const std::string key(member->name.GetString(), member->name.GetStringLength());
        // A caller may pass null for a key it does not have, as ReadTableComponent does for kinds
        // with a single extra key. The null test has to come before the comparison, since
        // comparing a string with a null pointer is undefined.
        bool other = false;
        for (const char* name : others)
            other = other || (name != nullptr && key == name);
        if (other)
            continue;
        const std::string at = Key(path, key.c_str());
        BundleSettingRow row;
        // The lookup fills row, whose kind and bounds steer the reading below. Without a table the
        // lookup is skipped and the key is refused at once, so a kind with no settings accepts
        // just the keys in others.
        if (!table || !FindBundleSetting(*table, key, row))
            throw JsonError(at, "unknown key");
        // The setting remembers its table and row and not its key, so settings from different
        // tables can share one list. The values start at zero and the switch fills the one form
        // that fits the row's kind; a two-number vector leaves numbers[2] and numbers[3] at 0.
        BundleSetting setting{row.table, row.row, {0, 0, 0, 0}, 0, false};
        switch (row.kind)
        {
            case BundleSettingKind::kNumber:
                setting.numbers[0] = JsonReading::Number(member->value, at);
                break;
            case BundleSettingKind::kInteger:
                setting.integer = IntegerIn(member->value, at, row.low, row.high);
                break;
            case BundleSettingKind::kBoolean:
                setting.boolean = JsonReading::Bool(member->value, at);
                break;
            case BundleSettingKind::kVector2:
                ReadNumberArray(member->value, at, setting.numbers, 2);
                break;
            case BundleSettingKind::kColor:
                ReadNumberArray(member->value, at, setting.numbers, 4);
                break;
            case BundleSettingKind::kVector3:
                ReadNumberArray(member->value, at, setting.numbers, 3);
                break;
        }
        // Settings are appended in the JSON's order, and a key written twice gives two entries.
        settings.push_back(setting);
    }
    return settings;
}

// The component kinds whose fields are a settings table, with the one key each reads besides.
struct TableComponent
{
    const char* key;
    BundleComponent::Kind kind;
    // Empty for a kind without settings. An audio listener, which has no other key either,
    // therefore accepts only an empty object.
    std::optional<BundleSettingTable> table;
    // The key that ReadTableComponent handles itself, or null when the settings table covers the
    // whole object.
    const char* other;
    // A further key of the same sort. Only the particle system renderer has one, "mesh", so the
    // other rows leave it null.
    const char* second = nullptr;
};

// ReadComponent takes the first row whose key the component has. A new kind without another key
// needs just a row here. One with another key also needs a branch in ReadTableComponent, because
// that chain ends by storing the text as an audio clip's name, which is how "audioSource" is
// served.
const TableComponent kTableComponents[] = {
    {"camera", BundleComponent::kCamera, BundleSettingTable::kCamera, nullptr},
    {"rigidbody2D", BundleComponent::kRigidbody2D, BundleSettingTable::kRigidbody2D, nullptr},
    {"rigidbody", BundleComponent::kRigidbody, BundleSettingTable::kRigidbody, nullptr},
    {"circleCollider2D", BundleComponent::kCircleCollider2D, BundleSettingTable::kCircleCollider2D, nullptr},
    {"boxCollider2D", BundleComponent::kBoxCollider2D, BundleSettingTable::kBoxCollider2D, nullptr},
    {"capsuleCollider2D", BundleComponent::kCapsuleCollider2D, BundleSettingTable::kCapsuleCollider2D, nullptr},
    {"polygonCollider2D", BundleComponent::kPolygonCollider2D, BundleSettingTable::kCollider2D, "points"},
    {"hingeJoint2D", BundleComponent::kHingeJoint2D, BundleSettingTable::kHingeJoint2D, "connectedBody"},
    {"audioSource", BundleComponent::kAudioSource, BundleSettingTable::kAudioSource, "clip"},
    {"audioListener", BundleComponent::kAudioListener, std::nullopt, nullptr},
    {"canvas", BundleComponent::kCanvas, BundleSettingTable::kCanvas, "camera"},
    {"canvasRenderer", BundleComponent::kCanvasRenderer, BundleSettingTable::kCanvasRenderer, nullptr},
    {"canvasGroup", BundleComponent::kCanvasGroup, BundleSettingTable::kCanvasGroup, nullptr},
    {"particleSystem", BundleComponent::kParticleSystem, BundleSettingTable::kParticleSystem, "modules"},
    {"particleSystemRenderer", BundleComponent::kParticleSystemRenderer, BundleSettingTable::kParticleSystemRenderer,
     "material", "mesh"},
    {"meshRenderer", BundleComponent::kMeshRenderer, BundleSettingTable::kMeshRenderer, "material"},
    {"meshFilter", BundleComponent::kMeshFilter, std::nullopt, "mesh"},
};

// The module records a particle system's description may set, by record name.
const std::pair<const char*, BundleSettingTable> kParticleModuleTables[] = {
    {"ShapeModule", BundleSettingTable::kShapeModule},
    {"ExternalForcesModule", BundleSettingTable::kExternalForcesModule},
    {"ClampVelocityModule", BundleSettingTable::kClampVelocityModule}, {"SizeModule", BundleSettingTable::kSizeModule}, {"SizeBySpeedModule", BundleSettingTable::kSizeBySpeedModule}, {"ForceModule", BundleSettingTable::kForceModule}, {"RotationModule", BundleSettingTable::kRotationModule}, {"RotationBySpeedModule", BundleSettingTable::kRotationBySpeedModule},
    {"InitialModule", BundleSettingTable::kInitialModule}, {"EmissionModule", BundleSettingTable::kEmissionModule},
    {"ColorModule", BundleSettingTable::kColorModule},
    {"CustomDataModule", BundleSettingTable::kCustomDataModule},
    {"UVModule", BundleSettingTable::kUVModule},
    {"InheritVelocityModule", BundleSettingTable::kInheritVelocityModule},
    {"ColorBySpeedModule", BundleSettingTable::kColorBySpeedModule}, {"NoiseModule", BundleSettingTable::kNoiseModule},
    {"VelocityModule", BundleSettingTable::kVelocityModule},
    {"TriggerModule", BundleSettingTable::kTriggerModule}, {"TrailModule", BundleSettingTable::kTrailModule},
    {"LightsModule", BundleSettingTable::kLightsModule},
    {"SubModule", BundleSettingTable::kSubModule}, {"CollisionModule", BundleSettingTable::kCollisionModule},
};

// The list keys a module record may carry besides its settings, and the one module each belongs to.
const std::pair<const char*, BundleSettingTable> kParticleModuleLists[] = {
    {"sprites", BundleSettingTable::kUVModule},
    {"subEmitters", BundleSettingTable::kSubModule},
    {"planes", BundleSettingTable::kCollisionModule},
    {"collisionShapes", BundleSettingTable::kTriggerModule},
    {"light", BundleSettingTable::kLightsModule},
};

// Only "emitter" is required, and it is kept as a name. The type and properties keep the struct's
// initial values when absent, while the probability falls back to the 1 given here.
std::vector<BundleComponent::SubEmitter> ReadSubEmitters(const Value& json, const std::string& at)
{
    const Value& list = JsonReading::Array(json, at);
    std::vector<BundleComponent::SubEmitter> entries;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        const std::string entryAt = Index(at, i);
        const Value& entry = JsonObject(list[i], entryAt);
        CheckKeys(entry, entryAt, {"emitter", "type", "properties", "emitProbability"});
        BundleComponent::SubEmitter read;
        read.emitter = Text(Require(entry, "emitter", entryAt), Key(entryAt, "emitter"));
        if (const Value* type = Find(entry, "type"))
            read.type = IntegerIn(*type, Key(entryAt, "type"), 0, 4);
        if (const Value* properties = Find(entry, "properties"))
            read.properties = IntegerIn(*properties, Key(entryAt, "properties"), 0, 31);
        read.emitProbability = JsonReading::OptionalNumber(entry, "emitProbability", entryAt, 1.0f);
        entries.push_back(read);
    }
    return entries;
}

// Reads each named module record into the one component. The settings of all modules go into a
// single list and stay distinguishable because each carries its own table. The name lists go to
// separate members, and each of those belongs to just one module.
void ReadParticleModules(const Value& json, const std::string& at, BundleComponent& component)
{
    JsonObject(json, at);
    for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member)
    {
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        const std::string moduleAt = Key(at, name.c_str());
        std::optional<BundleSettingTable> table;
        for (const auto& known : kParticleModuleTables)
            if (name == known.first)
                table = known.second;
        // An unknown name is refused before anything in the record is read, because its keys
        // cannot be judged without a table.
        if (!table)
            throw JsonError(moduleAt, "unknown module");
        // All five list keys are passed over here whichever module this is, so the settings reader
        // alone would accept "planes" in a ShapeModule. The loop over kParticleModuleLists below
        // refuses that, by comparing the key's owner with this module's table.
        const std::vector<BundleSetting> module =
            ReadSettings(member->value, moduleAt, table, {"sprites", "subEmitters", "planes", "collisionShapes", "light"});
        component.settings.insert(component.settings.end(), module.begin(), module.end());
        for (const auto& list : kParticleModuleLists)
            if (Find(member->value, list.first) != nullptr && *table != list.second)
                throw JsonError(Key(moduleAt, list.first), "unknown key");
        if (const Value* sprites = Find(member->value, "sprites"))
            component.sheetSprites = Texts(*sprites, Key(moduleAt, "sprites"));
        if (const Value* entries = Find(member->value, "subEmitters"))
            component.subEmitters = ReadSubEmitters(*entries, Key(moduleAt, "subEmitters"));
        if (const Value* planes = Find(member->value, "planes"))
        {
            // The names are read before they are counted, so in a list that is too long an empty
            // name is the fault reported first.
            component.collisionPlanes = Texts(*planes, Key(moduleAt, "planes"));
            if (component.collisionPlanes.size() > size_t(CollisionModule::kPlaneCount))
                throw JsonError(Key(moduleAt, "planes"), "expected at most 6 planes");
        }
        if (const Value* shapes = Find(member->value, "collisionShapes"))
        {
            // Same order as for the planes: the names first, then the limit, which comes from the
            // engine's module class.
            component.triggerShapes = Texts(*shapes, Key(moduleAt, "collisionShapes"));
            if (component.triggerShapes.size() > size_t(TriggerModule::kCollisionShapeCount))
                throw JsonError(Key(moduleAt, "collisionShapes"), "expected at most 6 names");
        }
        if (const Value* light = Find(member->value, "light"))
            component.particleLight = Text(*light, Key(moduleAt, "light"));
    }
}

// Reads a component whose fields come from a settings table. The caller must already have found
// kind.key in json, because the result of Find is dereferenced without a test. Plain kinds return
// after their settings; the rest go on to the branch that knows what their extra key means.
void ReadTableComponent(const TableComponent& kind, const Value& json, const std::string& path,
                        BundleComponent& component)
{
    // The outer object may hold this one key and nothing else, so {"camera": {}, "canvas": {}} is
    // refused and not read as one of the two.
    CheckKeys(json, path, {kind.key});
    const std::string at = Key(path, kind.key);
    const Value& body = JsonObject(*Find(json, kind.key), at);
    component.kind = kind.kind;
    // From here on the component's place is the inner object, one level below the list element, as
    // it is for the other built-in kinds.
    component.path = at;
    if (kind.other == nullptr)
    {
        component.settings = ReadSettings(body, at, kind.table);
        return;
    }
    // Both extra keys are kept from the settings reader, which would otherwise refuse them as
    // unknown. For most kinds the second is null and is ignored there.
    component.settings = ReadSettings(body, at, kind.table, {kind.other, kind.second});
    const Value* other = Find(body, kind.other);
    const std::string otherPath = Key(at, kind.other);
    if (kind.kind == BundleComponent::kPolygonCollider2D)
    {
        // The points go through Require even though they were looked up above, because a polygon
        // without points is a fault while the other kinds may leave their extra key out.
        const Value& points = Array(Require(body, "points", at), otherPath);
        if (points.Size() < 3)
            throw JsonError(otherPath, "expected at least 3 points");
        // Sized before the loop, since each pair is written straight into its slot.
        component.points.resize(points.Size());
        for (rapidjson::SizeType i = 0; i < points.Size(); ++i)
            ReadNumberArray(points[i], Index(otherPath, i), component.points[i].data(), 2);
    }
    else if (other != nullptr && kind.kind == BundleComponent::kHingeJoint2D)
        component.connectedBody = Text(*other, otherPath);
    else if (other != nullptr && kind.kind == BundleComponent::kCanvas)
        component.camera = Text(*other, otherPath);
    else if (other != nullptr && kind.kind == BundleComponent::kParticleSystem)
        ReadParticleModules(*other, otherPath, component);
    else if (kind.kind == BundleComponent::kParticleSystemRenderer)
    {
        // The scene's materials and meshes are known once the whole scene is read: the writer checks
        // the names.
        const bool none = other != nullptr && other->IsString() && other->GetStringLength() == 0;
        // Three cases: an absent key means the default particle material, an empty string means no
        // material at all, and anything else is a name. The empty string has to be caught first
        // because Text would refuse it.
        component.material = other == nullptr ? kParticleMaterialName : none ? std::string() : Text(*other, otherPath);
        if (const Value* mesh = Find(body, "mesh"))
            component.mesh = Text(*mesh, Key(at, "mesh"));
    }
    else if (other != nullptr && kind.kind == BundleComponent::kMeshRenderer)
        component.material = Text(*other, otherPath);
    else if (other != nullptr && kind.kind == BundleComponent::kMeshFilter)
        component.mesh = Text(*other, otherPath);
    else if (other != nullptr)
        component.clip = Text(*other, otherPath);
}

// The key inside the object selects the kind. The kinds with their own reading code are tried
// first, then scripts, then the table of settings components. Each branch checks the outer
// object's keys again, so a component that mixes two kinds is refused whichever of them is matched
// first.
BundleComponent ReadComponent(const Value& json, const std::string& path)
{
    BundleComponent component;
    // The element's own path, which scripts keep. The other branches replace it with the path of
    // the object under their key.
    component.path = path;
    JsonObject(json, path);
    if (Find(json, "animator") != nullptr)
    {
        CheckKeys(json, path, {"animator"});
        const std::string at = Key(path, "animator");
        const Value& animator = JsonObject(*Find(json, "animator"), at);
        CheckKeys(animator, at, {"controller", "cullingMode", "updateMode"});
        component.kind = BundleComponent::kAnimator;
        component.path = at;
        // An animator without a controller is refused. The controller is kept as a name.
        component.controller = Text(Require(animator, "controller", at), Key(at, "controller"));
        // Always animate, cull update transforms, cull completely.
        if (const Value* culling = Find(animator, "cullingMode"))
            component.cullingMode = IntegerIn(*culling, Key(at, "cullingMode"), 0, 2);
        // Normal, animate physics, unscaled time.
        if (const Value* update = Find(animator, "updateMode"))
            component.updateMode = IntegerIn(*update, Key(at, "updateMode"), 0, 2);
    }
    else if (Find(json, "spriteRenderer") != nullptr)
    {
        CheckKeys(json, path, {"spriteRenderer"});
        const std::string at = Key(path, "spriteRenderer");
        const Value& renderer = JsonObject(*Find(json, "spriteRenderer"), at);
        CheckKeys(renderer, at, {"sprite", "color", "sortingOrder", "flipX", "flipY", "maskInteraction", "enabled"});
        component.kind = BundleComponent::kSpriteRenderer;
        component.path = at;
        // A renderer may go without a sprite, unlike the sprite mask below, where the key is
        // required.
        if (const Value* sprite = Find(renderer, "sprite"))
            component.sprite = Text(*sprite, Key(at, "sprite"));
        ReadNumbers(renderer, "color", at, component.color, 4);
        // The bounds are those of a signed 16-bit number; the mask's front and back orders use the
        // same ones.
        if (const Value* order = Find(renderer, "sortingOrder"))
            component.sortingOrder = IntegerIn(*order, Key(at, "sortingOrder"), -32768, 32767);
        component.flipX = JsonReading::OptionalBool(renderer, "flipX", at, false);
        component.flipY = JsonReading::OptionalBool(renderer, "flipY", at, false);
        if (const Value* interaction = Find(renderer, "maskInteraction"))
            component.maskInteraction = IntegerIn(*interaction, Key(at, "maskInteraction"), 0, 2);
        component.rendererEnabled = JsonReading::OptionalBool(renderer, "enabled", at, true);
    }
    else if (Find(json, "spriteMask") != nullptr)
    {
        CheckKeys(json, path, {"spriteMask"});
        const std::string at = Key(path, "spriteMask");
        const Value& mask = JsonObject(*Find(json, "spriteMask"), at);
        CheckKeys(mask, at,
                  {"sprite", "alphaCutoff", "customRange", "frontSortingOrder", "backSortingOrder", "spriteSortPoint"});
        component.kind = BundleComponent::kSpriteMask;
        component.path = at;
        // Required here: a mask takes its shape from the sprite.
        component.sprite = Text(Require(mask, "sprite", at), Key(at, "sprite"));
        if (const Value* cutoff = Find(mask, "alphaCutoff"))
            component.maskAlphaCutoff = static_cast<float>(JsonReading::Number(*cutoff, Key(at, "alphaCutoff")));
        component.customRange = JsonReading::OptionalBool(mask, "customRange", at, false);
        if (const Value* order = Find(mask, "frontSortingOrder"))
            component.frontSortingOrder = IntegerIn(*order, Key(at, "frontSortingOrder"), -32768, 32767);
        if (const Value* order = Find(mask, "backSortingOrder"))
            component.backSortingOrder = IntegerIn(*order, Key(at, "backSortingOrder"), -32768, 32767);
        if (const Value* point = Find(mask, "spriteSortPoint"))
            component.spriteSortPoint = IntegerIn(*point, Key(at, "spriteSortPoint"), 0, 1);
    }
    else if (Find(json, "light") != nullptr)
    {
        CheckKeys(json, path, {"light"});
        const std::string at = Key(path, "light");
        const Value& light = JsonObject(*Find(json, "light"), at);
        CheckKeys(light, at,
                  {"type", "color", "intensity", "range", "spotAngle", "shadows", "shadowResolution", "shadowStrength",
                   "shadowBias", "shadowNormalBias", "shadowNearPlane", "cookie", "cookieSize"});
        component.kind = BundleComponent::kLight;
        component.path = at;
        // Spot, directional, point, and the two area shapes.
        if (const Value* type = Find(light, "type"))
            component.lightType = IntegerIn(*type, Key(at, "type"), 0, 4);
        // Presence is recorded separately because the colour array has initial values and cannot
        // tell a given colour from an absent one.
        component.hasColor = Find(light, "color") != nullptr;
        ReadNumbers(light, "color", at, component.color, 4);
        // These names and the targets below are matched by position, so an entry must be added to
        // both at the same index: names[1], "range", fills component.range.
        const char* const numbers[] = {"intensity",  "range",            "spotAngle",       "shadowStrength",
                                       "shadowBias", "shadowNormalBias", "shadowNearPlane", "cookieSize"};
        // The targets are optionals and stay unset when the key is absent, so a light that does
        // not give an intensity can be told from one that gives 0.
        std::optional<float>* targets[] = {&component.intensity,        &component.range,      &component.spotAngle,
                                           &component.shadowStrength,   &component.shadowBias, &component.shadowNormalBias,
                                           &component.shadowNearPlane, &component.cookieSize};
        for (size_t i = 0; i < sizeof(numbers) / sizeof(numbers[0]); ++i)
            if (const Value* number = Find(light, numbers[i]))
                *targets[i] = JsonReading::Number(*number, Key(at, numbers[i]));
        if (const Value* cookie = Find(light, "cookie"))
            component.cookie = Text(*cookie, Key(at, "cookie"));
        // None, hard, soft.
        if (const Value* shadows = Find(light, "shadows"))
            component.shadows = IntegerIn(*shadows, Key(at, "shadows"), 0, 2);
        // The quality level's, then low to very high.
        if (const Value* resolution = Find(light, "shadowResolution"))
            component.shadowResolution = IntegerIn(*resolution, Key(at, "shadowResolution"), -1, 3);
    }
    else if (json.MemberCount() == 0 || Find(json, "script") != nullptr || Find(json, "fields") != nullptr)
    {
        // An empty object and one with only "fields" come here too, so they are reported for the
        // missing "script" and not as an unknown kind.
        CheckKeys(json, path, {"script", "fields"});
        ReadScriptComponent(json, path, component);
    }
    else
    {
        // There is a first member to name, because an object without members was taken by the
        // script branch above.
        const Value& key = json.MemberBegin()->name;
        for (const TableComponent& kind : kTableComponents)
            if (Find(json, kind.key) != nullptr)
            {
                ReadTableComponent(kind, json, path, component);
                return component;
            }
        // When no row matches, the fault is placed at the component's first key.
        throw JsonError(Key(path, std::string(key.GetString(), key.GetStringLength()).c_str()),
                        "unknown component kind");
    }
    return component;
}

// Each of the five fields is optional by itself, so a rect transform can set its pivot and leave
// the rest unset. The keys and the field pointers are matched by position, and each list has to
// keep the other's order.
BundleRectTransform ReadRectTransform(const Value& json, const std::string& at)
{
    JsonObject(json, at);
    const char* const keys[] = {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"};
    CheckKeys(json, at, {keys[0], keys[1], keys[2], keys[3], keys[4]});
    BundleRectTransform rect;
    std::optional<std::array<float, 2>>* const fields[] = {&rect.anchorMin, &rect.anchorMax, &rect.anchoredPosition,
                                                           &rect.sizeDelta, &rect.pivot};
    for (size_t i = 0; i < 5; ++i)
        if (const Value* value = Find(json, keys[i]))
        {
            // The numbers go into a local pair first, so the optional is set only once both have
            // been read.
            std::array<float, 2> pair = {0, 0};
            ReadNumberArray(*value, Key(at, keys[i]), pair.data(), 2);
            *fields[i] = pair;
        }
    return rect;
}

// Reads an object with its components and then, by calling itself, its children, so the result is
// a tree shaped like the JSON. Only the name is required. The same function reads prefabs, which
// therefore accept just the same keys as objects in a scene.
BundleGameObject ReadGameObject(const Value& object, const std::string& at)
{
    CheckKeys(object, at,
              {"name", "tag", "layer", "active", "position", "rotation", "rectTransform", "components", "children"});
    BundleGameObject gameObject;
    gameObject.path = at;
    gameObject.name = Text(Require(object, "name", at), Key(at, "name"));
    // Tags are given as numbers, not names. The limit of 65535 is what fits in 16 unsigned bits.
    gameObject.tag = JsonReading::OptionalInt(object, "tag", at, 0);
    if (gameObject.tag < 0 || gameObject.tag > 0xFFFF)
        throw JsonError(Key(at, "tag"), "expected a tag number from 0 to 65535");
    // Layers run from 0 to 31, so a layer can also be a bit in a 32-bit mask.
    gameObject.layer = JsonReading::OptionalInt(object, "layer", at, 0);
    if (gameObject.layer < 0 || gameObject.layer > 31)
        throw JsonError(Key(at, "layer"), "expected a layer from 0 to 31");
    gameObject.active = JsonReading::OptionalBool(object, "active", at, true);
    // Position and rotation take three numbers each when given, and otherwise keep the object's
    // initial values.
    ReadNumbers(object, "position", at, gameObject.position, 3);
    ReadNumbers(object, "rotation", at, gameObject.rotation, 3);
    if (const Value* rect = Find(object, "rectTransform"))
        gameObject.rectTransform = ReadRectTransform(*rect, Key(at, "rectTransform"));
    if (const Value* components = Find(object, "components"))
        for (rapidjson::SizeType j = 0; j < Array(*components, Key(at, "components")).Size(); ++j)
            gameObject.components.push_back(ReadComponent((*components)[j], Index(Key(at, "components"), j)));
    // The child's path is its parent's with "children" and the index added, so a fault deep in the
    // tree names the whole way down.
    if (const Value* children = Find(object, "children"))
        for (rapidjson::SizeType j = 0; j < Array(*children, Key(at, "children")).Size(); ++j)
            gameObject.children.push_back(ReadGameObject((*children)[j], Index(Key(at, "children"), j)));
    return gameObject;
}

// Writes the value back as compact JSON text. The clip, controller and mixer readers take text and
// not parsed values, so an edited part of the document goes to them this way.
std::string JsonText(const Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The asset readers name faults from their own root: "$" becomes the asset's place in the bundle.
[[noreturn]] void ThrowFromAsset(const std::string& error, const std::string& path)
{
    // An error that starts with "$" has the rest joined straight to the asset's path, so "$.x"
    // under path P reads "P.x"; any other text follows the path after a colon. The text already
    // names its place by then, which is why this throws a plain std::runtime_error and not a
    // JsonError, which takes a separate path.
    if (error.compare(0, 1, "$") == 0)
        throw std::runtime_error(path + error.substr(1));
    throw std::runtime_error(path + ": " + error);
}

// The keys an object-reference curve may name the scene's assets of its keys by, one kind each.
const std::pair<const char*, BundleScene::CurveObjects::Kind> kCurveObjectKeys[] = {
    {"sprites", BundleScene::CurveObjects::kSprites},
    {"materials", BundleScene::CurveObjects::kMaterials},
    {"meshes", BundleScene::CurveObjects::kMeshes},
    {"textures", BundleScene::CurveObjects::kTextures},
};

// The clip reader's JSON, but an object-reference curve may name the scene's assets of its keys.
AnimationClipDescription ReadClip(const Value& json, const std::string& path,
                                  std::vector<BundleScene::CurveObjects>& curveObjects)
{
    // The source document is const, and keys are about to be removed, so the work is done on a
    // deep copy with its own allocator.
    rapidjson::Document copy;
    copy.CopyFrom(JsonObject(json, path), copy.GetAllocator());
    // The member is tested before it is indexed, because rapidjson's operator[] requires the
    // member to exist. A clip without these curves skips the block and adds no entries to
    // curveObjects.
    if (Value* curves = copy.HasMember("pptrCurves") ? &copy["pptrCurves"] : nullptr)
    {
        const std::string list = Key(path, "pptrCurves");
        for (rapidjson::SizeType i = 0; i < Array(*curves, list).Size(); ++i)
        {
            Value& curve = (*curves)[i];
            BundleScene::CurveObjects objects;
            // Set once a curve has named its objects by one of the four keys. A second such key in
            // the same curve throws, as a curve's keys can refer to only one kind of object.
            bool named = false;
            for (const auto& key : kCurveObjectKeys)
                if (curve.IsObject() && curve.HasMember(key.first))
                {
                    const std::string at = Key(Index(list, i), key.first);
                    if (named)
                        throw JsonError(at, "a curve names one kind of object");
                    objects.kind = key.second;
                    objects.names = Texts(curve[key.first], at);
                    // The key is this format's own addition, so it is taken out before the clip
                    // reader sees the curve.
                    curve.RemoveMember(key.first);
                    named = true;
                }
            // One entry is added per curve, even when the curve names nothing, so entry i always
            // belongs to curve i. Skipping unnamed curves would shift the names onto the wrong
            // ones.
            curveObjects.push_back(std::move(objects));
        }
    }
    AnimationClipDescription clip;
    std::string error;
    // The clip reader knows only the copied text, so its faults are counted from that root and are
    // moved to the clip's place in the bundle.
    if (!ReadAnimationClipJson(JsonText(copy), clip, error))
        ThrowFromAsset(error, path);
    return clip;
}

// "clips" names the scene's clips; the controller reader gets them as references in this file.
BundleAnimatorController ReadController(const Value& json, const std::string& path)
{
    BundleAnimatorController controller;
    controller.path = path;
    // Copied for the same reason as a clip: the "clips" array is rewritten below.
    rapidjson::Document copy;
    copy.CopyFrom(JsonObject(json, path), copy.GetAllocator());
    if (Value* clips = copy.HasMember("clips") ? &copy["clips"] : nullptr)
    {
        const std::string at = Key(path, "clips");
        // The names have to be collected before the array is emptied, since they are its contents.
        for (rapidjson::SizeType i = 0; i < Array(*clips, at).Size(); ++i)
            controller.clipNames.push_back(Text((*clips)[i], Index(at, i)));
        // Empties the array in place, ready for the references.
        clips->SetArray();
        for (size_t i = 0; i < controller.clipNames.size(); ++i)
        {
            Value reference(rapidjson::kArrayType);
            // A reference is a pair of 0 and the clip's position counted from 1, so the names
            // ["Idle", "Run"] become [[0, 1], [0, 2]]. The number is thus an index into
            // controller.clipNames plus one, and whoever resolves it has to use that list in this
            // order.
            reference.PushBack(0, copy.GetAllocator()).PushBack(static_cast<int64_t>(i + 1), copy.GetAllocator());
            clips->PushBack(reference, copy.GetAllocator());
        }
    }
    std::string error;
    // The reader fills the description in place, while the controller's path and clip names sit
    // beside it.
    if (!ReadAnimatorControllerJson(JsonText(copy), controller.description, error))
        ThrowFromAsset(error, path);
    return controller;
}

// Both keys are required. The image is kept as text; nothing is opened or decoded at this stage.
BundleTexture ReadTexture(const Value& json, const std::string& path)
{
    CheckKeys(JsonObject(json, path), path, {"name", "image"});
    BundleTexture texture;
    texture.path = path;
    texture.name = Text(Require(json, "name", path), Key(path, "name"));
    texture.image = Text(Require(json, "image", path), Key(path, "image"));
    return texture;
}

// The entry's name and the text under "shader" are separate, so the scene can refer to the shader
// by a name of its own.
BundleShader ReadShader(const Value& json, const std::string& path)
{
    CheckKeys(JsonObject(json, path), path, {"name", "shader"});
    BundleShader shader;
    shader.path = path;
    shader.name = Text(Require(json, "name", path), Key(path, "name"));
    shader.shader = Text(Require(json, "shader", path), Key(path, "shader"));
    return shader;
}

// Only the name and the texture's name are required. The rectangle is not compared with the
// texture's size here, because the texture is known only by name.
BundleSprite ReadSprite(const Value& json, const std::string& path)
{
    CheckKeys(JsonObject(json, path), path, {"name", "texture", "rect", "pivot", "pixelsPerUnit", "border"});
    BundleSprite sprite;
    sprite.path = path;
    sprite.name = Text(Require(json, "name", path), Key(path, "name"));
    sprite.texture = Text(Require(json, "texture", path), Key(path, "texture"));
    // Says whether a rectangle was given, which the four numbers cannot show by themselves since
    // they have initial values.
    sprite.hasRect = Find(json, "rect") != nullptr;
    ReadNumbers(json, "rect", path, sprite.rect, 4);
    ReadNumbers(json, "pivot", path, sprite.pivot, 2);
    ReadNumbers(json, "border", path, sprite.border, 4);
    sprite.pixelsPerUnit = JsonReading::OptionalNumber(json, "pixelsPerUnit", path, 100);
    // Written as a negated comparison so that a value which compares false with everything would
    // be refused along with zero and negatives.
    if (!(sprite.pixelsPerUnit > 0))
        throw JsonError(Key(path, "pixelsPerUnit"), "expected a number above 0");
    return sprite;
}

BundleAudioClip ReadAudioClip(const Value& json, const std::string& path)
{
    BundleAudioClip clip;
    clip.path = path;
    // The settings reader also acts as the key check: a key that is neither one of these three nor
    // in the audio clip table is refused. That is why there is no CheckKeys call.
    clip.settings = ReadSettings(json, path, BundleSettingTable::kAudioClip, {"name", "sound", "lead"});
    clip.name = Text(Require(json, "name", path), Key(path, "name"));
    clip.sound = Text(Require(json, "sound", path), Key(path, "sound"));
    if (const Value* lead = Find(json, "lead"))
    {
        const std::string at = Key(path, "lead");
        clip.lead = static_cast<float>(JsonReading::Number(*lead, at));
        // The range is tested before the sound's kind, so a lead of 90 on a sound that is not
        // generated is reported for its value.
        if (!(clip.lead >= 0.0f && clip.lead <= 60.0f))
            throw JsonError(at, "expected seconds from 0 to 60");
        // Only the start of the text is compared, as the rest of a generated sound's text may
        // vary. The sound must have been read before this.
        if (clip.sound.compare(0, std::strlen(kGeneratedPrefix), kGeneratedPrefix) != 0)
            throw JsonError(at, "only a generated sound has a lead");
    }
    return clip;
}

// Each key is optional, and an absent one leaves the lighting's initial value.
BundleSceneLighting ReadLighting(const Value& json, const std::string& path)
{
    JsonObject(json, path);
    CheckKeys(json, path, {"ambientLight", "fog", "lightProbes", "realtimeGI"});
    BundleSceneLighting lighting;
    if (Find(json, "ambientLight") != nullptr)
    {
        // Makes room for four numbers first, because ReadNumbers writes through a bare pointer.
        // Its mere presence also marks the ambient light as given.
        lighting.ambientLight.emplace(4, 0.0f);
        ReadNumbers(json, "ambientLight", path, lighting.ambientLight->data(), 4);
    }
    // The three flags share one type check. The last one is handled by the final else, so another
    // name in this list needs a comparison of its own, or it would set realtimeGI.
    const char* const flags[] = {"fog", "lightProbes", "realtimeGI"};
    for (const char* flag : flags)
        if (const Value* value = Find(json, flag))
        {
            if (!value->IsBool())
                throw JsonError(Key(path, flag), "expected true or false");
            if (std::strcmp(flag, "fog") == 0)
                lighting.fog = value->GetBool();
            else if (std::strcmp(flag, "lightProbes") == 0)
                lighting.lightProbes = value->GetBool();
            else
                lighting.realtimeGI = value->GetBool();
        }
    return lighting;
}

// Reads an optional list of objects, one entry per element in order. Each element is checked to be
// an object before read is called, so readers used through here can look up keys at once. Entry is
// deduced from both the vector and the function, so the reader must return exactly the vector's
// element type. An absent key leaves the vector as it was.
template <class Entry>
void ReadList(const Value& json, const char* key, const std::string& path, std::vector<Entry>& entries,
              Entry (*read)(const Value&, const std::string&))
{
    if (const Value* list = Find(json, key))
    {
        const std::string at = Key(path, key);
        for (rapidjson::SizeType i = 0; i < Array(*list, at).Size(); ++i)
            entries.push_back(read(JsonObject((*list)[i], Index(at, i)), Index(at, i)));
    }
}

// An object of named values, each read by read in the JSON's order.
template <class Read> void ForEachMember(const Value& json, const std::string& path, Read read)
{
    JsonObject(json, path);
    for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member)
    {
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        read(name, member->value, Key(path, name.c_str()));
    }
}

// The shader is named like any other asset, and the properties are kept by name with their values.
// Nothing here compares them with the properties the shader declares.
BundleMaterial ReadMaterial(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"name", "shader", "keywords", "renderQueue", "floats", "colors", "vectors", "textures"});
    BundleMaterial material;
    material.path = path;
    material.name = Text(Require(json, "name", path), Key(path, "name"));
    material.shader = Text(Require(json, "shader", path), Key(path, "shader"));
    if (const Value* keywords = Find(json, "keywords"))
        material.keywords = Texts(*keywords, Key(path, "keywords"));
    if (const Value* queue = Find(json, "renderQueue"))
        material.renderQueue = IntegerIn(*queue, Key(path, "renderQueue"), -1, 5000);
    // The names are the shader's own properties, so there is no fixed set of keys to check them
    // against, and each member is taken as it comes.
    if (const Value* floats = Find(json, "floats"))
        ForEachMember(*floats, Key(path, "floats"), [&](const std::string& name, const Value& value, const std::string& at) {
            material.floats.emplace_back(name, JsonReading::Number(value, at));
        });
    // Colours and vectors are both four numbers and end in the same list, colours first. The two
    // keys exist for the description's reader; the result does not tell them apart.
    for (const char* key : {"colors", "vectors"})
        if (const Value* colors = Find(json, key))
            ForEachMember(*colors, Key(path, key), [&](const std::string& name, const Value& value, const std::string& at) {
                std::array<float, 4> color = {0, 0, 0, 0};
                ReadNumberArray(value, at, color.data(), 4);
                material.colors.emplace_back(name, color);
            });
    if (const Value* textures = Find(json, "textures"))
        ForEachMember(*textures, Key(path, "textures"), [&](const std::string& name, const Value& value, const std::string& at) {
            CheckKeys(JsonObject(value, at), at, {"texture", "scale", "offset"});
            BundleMaterial::Texture texture;
            texture.property = name;
            // The key must be there, but an empty name is accepted, so the text is taken directly
            // and not through Text. This lets a material set a property's scale and offset without
            // naming a texture.
            const Value& named = Require(value, "texture", at);
            if (!named.IsString())
                throw JsonError(Key(at, "texture"), "expected a string");
            texture.texture.assign(named.GetString(), named.GetStringLength());
            // Absent scale and offset keep the initial values of the texture entry.
            ReadNumbers(value, "scale", at, texture.scale, 2);
            ReadNumbers(value, "offset", at, texture.offset, 2);
            material.textures.push_back(texture);
        });
    return material;
}

// Each element an array of `width` numbers (or of `lowest` to 4 when width is 0, the same for all);
// the numbers one after the other.
std::vector<float> ReadVectors(const Value& json, const std::string& path, uint32_t& width, uint32_t lowest = 2)
{
    // The result is flat, so [[1, 2], [3, 4]] with width 2 gives 1, 2, 3, 4, and its length is
    // always a multiple of width. The caller finds element i at i times width.
    std::vector<float> values;
    const Value& list = Array(json, path);
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        const std::string at = Index(path, i);
        // Only the first element can find a width of 0. It settles the width for the rest and for
        // the caller: after [0, 1, 2] an element [3, 4] is refused, because ReadNumberArray then
        // wants exactly three.
        if (width == 0)
        {
            if (!list[i].IsArray() || list[i].Size() < lowest || list[i].Size() > 4)
                throw JsonError(at, "expected an array of " + std::to_string(lowest) + " to 4 numbers");
            width = list[i].Size();
        }
        // The buffer has four places, so a caller that fixes the width must not pass more than 4.
        float numbers[4] = {0, 0, 0, 0};
        ReadNumberArray(list[i], at, numbers, width);
        values.insert(values.end(), numbers, numbers + width);
    }
    return values;
}

// Reads the vertex channels into the mesh. Positions are the only channel that must be given. Each
// channel is an array with one element per vertex, and they differ in how many numbers an element
// has and whether they are stored flat or as vectors.
void ReadMeshVertices(const Value& json, const std::string& path, MeshDescription& mesh)
{
    CheckKeys(json, path, {"position", "normal", "tangent", "color", "uv0", "uv1", "uv2", "uv3", "uv4", "uv5", "uv6",
                           "uv7", "boneWeights", "boneIndices"});
    // Variables and not literals, because ReadVectors takes the width by reference. A width that
    // is not 0 is left alone, so both can be used again for later channels.
    uint32_t three = 3, four = 4;
    const std::vector<float> positions = ReadVectors(Require(json, "position", path), Key(path, "position"), three);
    // Regroups the flat numbers in threes: six numbers make two positions.
    for (size_t i = 0; i + 2 < positions.size(); i += 3)
        mesh.positions.emplace_back(positions[i], positions[i + 1], positions[i + 2]);
    if (const Value* normals = Find(json, "normal"))
    {
        const std::vector<float> values = ReadVectors(*normals, Key(path, "normal"), three);
        for (size_t i = 0; i + 2 < values.size(); i += 3)
            mesh.normals.emplace_back(values[i], values[i + 1], values[i + 2]);
    }
    if (const Value* tangents = Find(json, "tangent"))
        mesh.tangents = ReadVectors(*tangents, Key(path, "tangent"), four);
    if (const Value* colors = Find(json, "color"))
    {
        const std::string at = Key(path, "color");
        // Colours are whole bytes and not floats, so they are read here with their own range check
        // and not through ReadVectors. They are stored flat, four bytes per vertex.
        for (rapidjson::SizeType i = 0; i < Array(*colors, at).Size(); ++i)
        {
            const std::string element = Index(at, i);
            if (!(*colors)[i].IsArray() || (*colors)[i].Size() != 4)
                throw JsonError(element, "expected an array of 4 numbers from 0 to 255");
            for (rapidjson::SizeType c = 0; c < 4; ++c)
                mesh.colors.push_back(static_cast<uint8_t>(IntegerIn((*colors)[i][c], Index(element, c), 0, 255)));
        }
    }
    if (const Value* uv0 = Find(json, "uv0"))
    {
        // The first set always has two numbers per vertex and is stored as vectors. The other sets
        // may have two to four and are stored flat with their dimension.
        uint32_t two = 2;
        const std::vector<float> values = ReadVectors(*uv0, Key(path, "uv0"), two);
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            mesh.uv0.emplace_back(values[i], values[i + 1]);
    }
    const char* const sets[] = {"uv1", "uv2", "uv3", "uv4", "uv5", "uv6", "uv7"};
    // The index is one less than the number in the key: "uv1" goes to uvs[0] and "uv7" to uvs[6].
    for (size_t set = 0; set < 7; ++set)
        if (const Value* uv = Find(json, sets[set]))
        {
            // Starts at 0 for each set so that its first element chooses the width, and one mesh
            // can mix sets of two and of four numbers. An empty array leaves the width at 0, and
            // the set then gets dimension 2.
            uint32_t width = 0;
            mesh.uvs[set].values = ReadVectors(*uv, Key(path, sets[set]), width);
            mesh.uvs[set].dimension = width == 0 ? 2 : width;
        }
    const Value* weights = Find(json, "boneWeights");
    const Value* bones = Find(json, "boneIndices");
    // Weights and indices make sense only together. The comparison is true when exactly one is
    // present, and the path names the one that is absent.
    if ((weights == nullptr) != (bones == nullptr))
        throw JsonError(Key(path, weights == nullptr ? "boneWeights" : "boneIndices"),
                        "expected with \"boneWeights\" and \"boneIndices\" both");
    if (weights != nullptr)
    {
        const std::vector<float> w = ReadVectors(*weights, Key(path, "boneWeights"), four);
        const std::vector<float> b = ReadVectors(*bones, Key(path, "boneIndices"), four);
        // Both lists hold four numbers per vertex, so equal lengths mean the same number of
        // vertices, and the loop below can use one index for both.
        if (w.size() != b.size())
            throw JsonError(Key(path, "boneIndices"), "expected one entry per bone weight");
        for (size_t i = 0; i + 3 < w.size(); i += 4)
        {
            MeshDescription::Skin skin;
            for (int k = 0; k < 4; ++k)
            {
                skin.weight[k] = w[i + k];
                // The indices came through the float reader, so they are turned back into integers
                // here.
                skin.bone[k] = static_cast<int32_t>(b[i + k]);
            }
            mesh.skin.push_back(skin);
        }
    }
}

// The order of reading matters. Indices are checked against the number of positions, and sub-mesh
// ranges against the number of indices, so vertices come first, then indices, then sub-meshes. A
// mesh without "subMeshes" leaves that list empty.
BundleMesh ReadMesh(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"name", "vertices", "indices", "subMeshes", "indexFormat", "bounds"});
    BundleMesh mesh;
    mesh.path = path;
    MeshDescription& d = mesh.description;
    d.name = Text(Require(json, "name", path), Key(path, "name"));
    ReadMeshVertices(JsonObject(Require(json, "vertices", path), Key(path, "vertices")), Key(path, "vertices"), d);
    const std::string indicesAt = Key(path, "indices");
    const Value& indices = Array(Require(json, "indices", path), indicesAt);
    for (rapidjson::SizeType i = 0; i < indices.Size(); ++i)
    {
        const int32_t index = IntegerIn(indices[i], Index(indicesAt, i), 0, std::numeric_limits<int32_t>::max());
        // With 24 positions the highest index accepted is 23. A mesh with no positions accepts no
        // index at all.
        if (static_cast<size_t>(index) >= d.positions.size())
            throw JsonError(Index(indicesAt, i), "expected a vertex index below " + std::to_string(d.positions.size()));
        d.indices.push_back(static_cast<uint32_t>(index));
    }
    if (const Value* format = Find(json, "indexFormat"))
        d.indexFormat = IntegerIn(*format, Key(path, "indexFormat"), 0, 1);
    if (const Value* subMeshes = Find(json, "subMeshes"))
    {
        const std::string list = Key(path, "subMeshes");
        for (rapidjson::SizeType i = 0; i < Array(*subMeshes, list).Size(); ++i)
        {
            const std::string at = Index(list, i);
            const Value& entry = JsonObject((*subMeshes)[i], at);
            CheckKeys(entry, at, {"firstIndex", "indexCount", "topology"});
            MeshDescription::SubMeshRange range;
            // The number of indices, signed so that it can serve as an upper bound for IntegerIn.
            const int32_t count = static_cast<int32_t>(d.indices.size());
            range.firstIndex = static_cast<uint32_t>(IntegerIn(Require(entry, "firstIndex", at), Key(at, "firstIndex"), 0, count));
            // The limit is what remains after firstIndex: of 36 indices, a range that starts at 30
            // may have at most 6. A range may also start at the very end if its count is 0.
            range.indexCount = static_cast<uint32_t>(IntegerIn(Require(entry, "indexCount", at), Key(at, "indexCount"), 0,
                                                               count - static_cast<int32_t>(range.firstIndex)));
            if (const Value* topology = Find(entry, "topology"))
            {
                range.topology = IntegerIn(*topology, Key(at, "topology"), 0, 5);
                // The range check alone would let 1 and 4 through, so the two values without a
                // topology here are refused separately.
                if (range.topology == 1 || range.topology == 4)
                    throw JsonError(Key(at, "topology"), "expected 0 triangles, 2 lines, 3 line strip or 5 points");
            }
            d.subMeshes.push_back(range);
        }
    }
    if (const Value* bounds = Find(json, "bounds"))
    {
        const std::string at = Key(path, "bounds");
        CheckKeys(JsonObject(*bounds, at), at, {"center", "extent"});
        float center[3] = {0, 0, 0}, extent[3] = {0, 0, 0};
        ReadNumberArray(Require(*bounds, "center", at), Key(at, "center"), center, 3);
        ReadNumberArray(Require(*bounds, "extent", at), Key(at, "extent"), extent, 3);
        // Set only after both vectors have been read. Without "bounds" it keeps its initial value,
        // so the writer can tell given bounds from absent ones.
        d.hasBounds = true;
        d.boundsCenter = Vector3f(center[0], center[1], center[2]);
        d.boundsExtent = Vector3f(extent[0], extent[1], extent[2]);
    }
    return mesh;
}

// One reader serves the textures, buffers and constant buffers of a kernel. An absent list is an
// empty one. The name and bind point are required, while the sampler's bind point and the
// dimension accept -1 as well and otherwise keep their initial values.
std::vector<BundleComputeShader::Binding> ReadComputeBindings(const Value& json, const char* key, const std::string& path)
{
    std::vector<BundleComputeShader::Binding> bindings;
    if (const Value* list = Find(json, key))
    {
        const std::string at = Key(path, key);
        for (rapidjson::SizeType i = 0; i < Array(*list, at).Size(); ++i)
        {
            const std::string entryAt = Index(at, i);
            const Value& entry = JsonObject((*list)[i], entryAt);
            CheckKeys(entry, entryAt, {"name", "bindPoint", "samplerBindPoint", "dimension"});
            BundleComputeShader::Binding binding;
            binding.name = Text(Require(entry, "name", entryAt), Key(entryAt, "name"));
            binding.bindPoint = IntegerIn(Require(entry, "bindPoint", entryAt), Key(entryAt, "bindPoint"), 0, 127);
            if (const Value* sampler = Find(entry, "samplerBindPoint"))
                binding.samplerBindPoint = IntegerIn(*sampler, Key(entryAt, "samplerBindPoint"), -1, 127);
            if (const Value* dimension = Find(entry, "dimension"))
                binding.dimension = IntegerIn(*dimension, Key(entryAt, "dimension"), -1, 6);
            bindings.push_back(binding);
        }
    }
    return bindings;
}

// The name and the code's text are required and the rest is optional. The code is not loaded or
// examined here.
BundleComputeShader::Kernel ReadComputeKernel(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"name", "code", "threadGroupSize", "textures", "inBuffers", "outBuffers", "constantBuffers"});
    BundleComputeShader::Kernel kernel;
    kernel.name = Text(Require(json, "name", path), Key(path, "name"));
    kernel.code = Text(Require(json, "code", path), Key(path, "code"));
    if (const Value* size = Find(json, "threadGroupSize"))
    {
        const std::string at = Key(path, "threadGroupSize");
        // All three sizes must be given together, each at least 1; leaving the key out keeps the
        // kernel's initial sizes.
        if (!size->IsArray() || size->Size() != 3)
            throw JsonError(at, "expected [x, y, z]");
        for (rapidjson::SizeType i = 0; i < 3; ++i)
            kernel.threadGroupSize[i] = static_cast<uint32_t>(IntegerIn((*size)[i], Index(at, i), 1, 1024));
    }
    // The four lists have the same form and differ only in the key, which also goes into the paths
    // of their faults.
    kernel.textures = ReadComputeBindings(json, "textures", path);
    kernel.inBuffers = ReadComputeBindings(json, "inBuffers", path);
    kernel.outBuffers = ReadComputeBindings(json, "outBuffers", path);
    kernel.constantBuffers = ReadComputeBindings(json, "constantBuffers", path);
    return kernel;
}

// The byte size is read before the parameters because their offsets are checked against it.
BundleComputeShader::ConstantBuffer ReadComputeConstantBuffer(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"name", "byteSize", "params"});
    BundleComputeShader::ConstantBuffer buffer;
    buffer.name = Text(Require(json, "name", path), Key(path, "name"));
    buffer.byteSize = IntegerIn(Require(json, "byteSize", path), Key(path, "byteSize"), 0, 65536);
    if (const Value* params = Find(json, "params"))
    {
        const std::string list = Key(path, "params");
        for (rapidjson::SizeType i = 0; i < Array(*params, list).Size(); ++i)
        {
            const std::string at = Index(list, i);
            const Value& entry = JsonObject((*params)[i], at);
            CheckKeys(entry, at, {"name", "type", "offset", "arraySize", "rows", "columns"});
            BundleComputeShader::Param param;
            param.name = Text(Require(entry, "name", at), Key(at, "name"));
            // The pointers refer to this pass's param, so the table is rebuilt for each parameter
            // and must not outlive it.
            const std::pair<const char*, int32_t*> numbers[] = {
                {"type", &param.type}, {"offset", &param.offset}, {"arraySize", &param.arraySize},
                {"rows", &param.rows}, {"columns", &param.columns}};
            for (const auto& number : numbers)
                if (const Value* value = Find(entry, number.first))
                    *number.second = IntegerIn(*value, Key(at, number.first), 0, 65536);
            // In a buffer of 64 bytes an offset of 63 passes and 64 is refused. A byte size of 0
            // turns the check off, so any offset from 0 to 65536 is accepted then. Only the start
            // of the parameter is tested, not its end.
            if (param.offset >= buffer.byteSize && buffer.byteSize > 0)
                throw JsonError(Key(at, "offset"), "expected an offset inside the buffer's " +
                                                       std::to_string(buffer.byteSize) + " bytes");
            buffer.params.push_back(param);
        }
    }
    return buffer;
}

// A compute shader is a name with a list of variants. Each variant has its own kernels and
// constant buffers, read by the same list helper that the scene uses. The "variants" key is
// required, though its array may be empty.
BundleComputeShader ReadComputeShader(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"name", "variants"});
    BundleComputeShader shader;
    shader.path = path;
    shader.name = Text(Require(json, "name", path), Key(path, "name"));
    const std::string list = Key(path, "variants");
    const Value& variants = Array(Require(json, "variants", path), list);
    for (rapidjson::SizeType i = 0; i < variants.Size(); ++i)
    {
        const std::string at = Index(list, i);
        const Value& entry = JsonObject(variants[i], at);
        CheckKeys(entry, at, {"renderer", "level", "kernels", "constantBuffers"});
        BundleComputeShader::Variant variant;
        if (const Value* renderer = Find(entry, "renderer"))
            variant.renderer = IntegerIn(*renderer, Key(at, "renderer"), 0, 64);
        if (const Value* level = Find(entry, "level"))
            variant.level = IntegerIn(*level, Key(at, "level"), 0, 64);
        ReadList(entry, "kernels", at, variant.kernels, &ReadComputeKernel);
        ReadList(entry, "constantBuffers", at, variant.constantBuffers, &ReadComputeConstantBuffer);
        shader.variants.push_back(std::move(variant));
    }
    return shader;
}

// The sprites are named and kept in order; the list is required even when it is empty.
BundleSpriteAtlas ReadSpriteAtlas(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"name", "tag", "sprites", "variant"});
    BundleSpriteAtlas atlas;
    atlas.path = path;
    atlas.name = Text(Require(json, "name", path), Key(path, "name"));
    // The name must already be read, because it stands in for an absent tag. An empty tag is
    // refused and does not fall back to the name.
    atlas.tag = Find(json, "tag") != nullptr ? Text(*Find(json, "tag"), Key(path, "tag")) : atlas.name;
    atlas.sprites = Texts(Require(json, "sprites", path), Key(path, "sprites"));
    atlas.variant = JsonReading::OptionalBool(json, "variant", path, false);
    return atlas;
}

// The mixer reader's JSON with a "name" beside it; its faults are named from the mixer's place.
BundleAudioMixer ReadAudioMixer(const Value& json, const std::string& path)
{
    BundleAudioMixer mixer;
    mixer.path = path;
    mixer.name = Text(Require(json, "name", path), Key(path, "name"));
    rapidjson::Document copy;
    copy.CopyFrom(json, copy.GetAllocator());
    // The name belongs to the bundle's format and not to the mixer's, so it is removed from the
    // copy before the mixer reader gets the rest.
    copy.RemoveMember("name");
    std::string error;
    if (!ReadMixerDescription(JsonText(copy), mixer.description, error))
        ThrowFromAsset(error, path);
    return mixer;
}

// Reads one scene, whether written in the description or in a file of its own. Only "path" is
// required. The assets and objects refer to each other by name and the names are not resolved
// here, so the order of the blocks below does not matter to the result; it decides only which of
// several faults is reported first.
BundleScene ReadScene(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"path", "gameObjects", "animationClips", "animatorControllers", "textures", "sprites",
                           "shaders", "audioClips", "lighting", "materials", "meshes", "computeShaders",
                           "spriteAtlases", "audioMixers", "prefabs"});
    BundleScene scene;
    scene.path = Text(Require(json, "path", path), Key(path, "path"));
    if (const Value* lighting = Find(json, "lighting"))
        scene.lighting = ReadLighting(*lighting, Key(path, "lighting"));
    if (const Value* clips = Find(json, "animationClips"))
    {
        const std::string list = Key(path, "animationClips");
        for (rapidjson::SizeType i = 0; i < Array(*clips, list).Size(); ++i)
        {
            // Three lists run in parallel: a clip, the objects its curves name, and its path. The
            // entry for the objects is added first so that ReadClip can fill it in place, and all
            // three have to grow in the same pass.
            scene.animationClipObjects.emplace_back();
            scene.animationClips.push_back(ReadClip((*clips)[i], Index(list, i), scene.animationClipObjects.back()));
            scene.animationClipPaths.push_back(Index(list, i));
        }
    }
    if (const Value* controllers = Find(json, "animatorControllers"))
    {
        const std::string list = Key(path, "animatorControllers");
        // The readers for controllers, textures, sprites, shaders and audio clips check for an
        // object themselves, so these loops can pass elements on as they are.
        for (rapidjson::SizeType i = 0; i < Array(*controllers, list).Size(); ++i)
            scene.animatorControllers.push_back(ReadController((*controllers)[i], Index(list, i)));
    }
    if (const Value* textures = Find(json, "textures"))
    {
        const std::string list = Key(path, "textures");
        for (rapidjson::SizeType i = 0; i < Array(*textures, list).Size(); ++i)
            scene.textures.push_back(ReadTexture((*textures)[i], Index(list, i)));
    }
    if (const Value* sprites = Find(json, "sprites"))
    {
        const std::string list = Key(path, "sprites");
        for (rapidjson::SizeType i = 0; i < Array(*sprites, list).Size(); ++i)
            scene.sprites.push_back(ReadSprite((*sprites)[i], Index(list, i)));
    }
    if (const Value* shaders = Find(json, "shaders"))
    {
        const std::string list = Key(path, "shaders");
        for (rapidjson::SizeType i = 0; i < Array(*shaders, list).Size(); ++i)
            scene.shaders.push_back(ReadShader((*shaders)[i], Index(list, i)));
    }
    if (const Value* clips = Find(json, "audioClips"))
    {
        const std::string list = Key(path, "audioClips");
        for (rapidjson::SizeType i = 0; i < Array(*clips, list).Size(); ++i)
            scene.audioClips.push_back(ReadAudioClip((*clips)[i], Index(list, i)));
    }
    // From here the lists go through ReadList, which checks each element before its reader sees
    // it. The two forms give the same kind of result.
    ReadList(json, "materials", path, scene.materials, &ReadMaterial);
    ReadList(json, "meshes", path, scene.meshes, &ReadMesh);
    ReadList(json, "computeShaders", path, scene.computeShaders, &ReadComputeShader);
    ReadList(json, "spriteAtlases", path, scene.spriteAtlases, &ReadSpriteAtlas);
    ReadList(json, "audioMixers", path, scene.audioMixers, &ReadAudioMixer);
    // Prefabs are read exactly like the scene's objects but kept in a list of their own.
    ReadList(json, "prefabs", path, scene.prefabs, &ReadGameObject);
    if (const Value* gameObjects = Find(json, "gameObjects"))
    {
        const std::string list = Key(path, "gameObjects");
        for (rapidjson::SizeType i = 0; i < Array(*gameObjects, list).Size(); ++i)
            scene.gameObjects.push_back(ReadGameObject((*gameObjects)[i], Index(list, i)));
    }
    return scene;
}

// Writes straight into the description, unlike the readers that return a struct. Keys that are
// absent leave what the reset put there.
void ReadPlayerSettings(const Value& json, const std::string& path, BundleDescription& description)
{
    CheckKeys(json, path, {"splashScreen", "defaultScreenOrientation", "iosAppInBackgroundBehavior",
                           "enableNativePlatformBackendsForNewInputSystem"});
    if (const Value* splash = Find(json, "splashScreen"))
    {
        if (!splash->IsBool())
            throw JsonError(Key(path, "splashScreen"), "expected true or false");
        description.splashScreen = splash->GetBool();
    }
    // Portrait, upside down, landscape right, landscape left, auto-rotation.
    if (const Value* orientation = Find(json, "defaultScreenOrientation"))
        description.defaultScreenOrientation = IntegerIn(*orientation, Key(path, "defaultScreenOrientation"), 0, 4);
    // Custom, suspend, exit.
    if (const Value* background = Find(json, "iosAppInBackgroundBehavior"))
        description.iosAppInBackgroundBehavior = IntegerIn(*background, Key(path, "iosAppInBackgroundBehavior"), -1, 1);
    if (const Value* newInput = Find(json, "enableNativePlatformBackendsForNewInputSystem"))
    {
        if (!newInput->IsBool())
            throw JsonError(Key(path, "enableNativePlatformBackendsForNewInputSystem"), "expected true or false");
        description.enableNativePlatformBackendsForNewInputSystem = newInput->GetBool();
    }
}

// The places of the logo, font and skin are stored along with the values, and also when the key is
// absent, so a later step can name the place in its own messages.
BundleBuiltinResources ReadBuiltinResources(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"splashLogo", "shaderProgramType", "defaultFont", "guiSkin"});
    BundleBuiltinResources resources;
    resources.splashLogoPath = Key(path, "splashLogo");
    if (const Value* logo = Find(json, "splashLogo"))
        resources.splashLogo = Text(*logo, resources.splashLogoPath);
    resources.defaultFontPath = Key(path, "defaultFont");
    if (const Value* font = Find(json, "defaultFont"))
        resources.defaultFont = Text(*font, resources.defaultFontPath);
    if (const Value* type = Find(json, "shaderProgramType"))
        resources.shaderProgramType = IntegerIn(*type, Key(path, "shaderProgramType"), 1, 255);
    resources.guiSkinPath = Key(path, "guiSkin");
    if (const Value* skin = Find(json, "guiSkin"))
    {
        if (!skin->IsBool())
            throw JsonError(Key(path, "guiSkin"), "expected true or false");
        resources.guiSkin = skin->GetBool();
    }
    return resources;
}

// A resource entry's "path", which the game loads it by.
std::string ReadResourcePath(const Value& json, const std::string& path)
{
    std::string resourcePath = Text(Require(json, "path", path), Key(path, "path"));
    if (resourcePath.empty())
        throw JsonError(Key(path, "path"), "expected a resource path");
    return resourcePath;
}

// The text is required and may not be empty. ReadBundle also sends entries of no recognisable kind
// here, so their faults are reported in terms of this form.
BundleTextResource ReadTextResource(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"path", "text"});
    BundleTextResource resource;
    resource.path = path;
    resource.resourcePath = ReadResourcePath(json, path);
    resource.text = Text(Require(json, "text", path), Key(path, "text"));
    return resource;
}

// The characters as UTF-8 text, each code once.
std::vector<uint32_t> Characters(const std::string& text, const std::string& path)
{
    std::vector<uint32_t> codes;
    for (size_t at = 0; at < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        // The first byte tells the sequence's length: below 0x80 one byte, from 0xC0 two, from
        // 0xE0 three, from 0xF0 four. A byte from 0x80 to 0xBF can only continue a sequence, so as
        // a first byte it gives 0 and is refused, as is a sequence that runs past the end of the
        // text.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > text.size())
            throw JsonError(path, "expected UTF-8 text");
        // Strips the length bits from the first byte; each further byte then adds six bits. For C3
        // A9 the mask is 0x1F, which leaves 3, and 3 shifted by six with 0x29 added gives 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        // Keeps the order of first appearance, so "abca" gives the codes of a, b and c. The search
        // is linear in the codes found so far.
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
        at += length;
    }
    return codes;
}

FontBakeDescription ReadFontBake(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"file", "family", "size", "atlas", "padding", "renderMode", "characters"});
    FontBakeDescription font;
    const Value* file = Find(json, "file");
    const Value* family = Find(json, "family");
    // True when both are given and when neither is, so exactly one source of the font remains for
    // the branches below.
    if ((file == nullptr) == (family == nullptr))
        throw JsonError(path, "expected a \"file\" or a \"family\"");
    if (file != nullptr)
        font.file = Text(*file, Key(path, "file"));
    else
        font.family = Text(*family, Key(path, "family"));
    font.pointSize = IntegerIn(Require(json, "size", path), Key(path, "size"), 1, 1024);
    if (const Value* atlas = Find(json, "atlas"))
    {
        const std::string at = Key(path, "atlas");
        // Width and height are given together or not at all; absent, the description's initial
        // atlas size stays.
        if (!atlas->IsArray() || atlas->Size() != 2)
            throw JsonError(at, "expected [width, height]");
        font.atlasWidth = IntegerIn((*atlas)[0], Index(at, 0), 1, 8192);
        font.atlasHeight = IntegerIn((*atlas)[1], Index(at, 1), 1, 8192);
    }
    if (const Value* padding = Find(json, "padding"))
        font.padding = IntegerIn(*padding, Key(path, "padding"), 0, 64);
    if (const Value* mode = Find(json, "renderMode"))
    {
        const std::string name = Text(*mode, Key(path, "renderMode"));
        if (name != "sdf" && name != "bitmap")
            throw JsonError(Key(path, "renderMode"), "expected \"sdf\" or \"bitmap\"");
        // The mode becomes a single flag, true for "sdf". An absent mode keeps the flag's initial
        // value.
        font.distanceField = name == "sdf";
    }
    // Required and not empty, so a bake has at least one character. The codes are unique by the
    // time they are stored.
    font.characters = Characters(Text(Require(json, "characters", path), Key(path, "characters")),
                                 Key(path, "characters"));
    return font;
}

// Describes a font by the family it is installed under, with no font data. The family is required
// and the size keeps its initial value when absent.
BundleFontResource ReadFontResource(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"path", "installedFont"});
    BundleFontResource resource;
    resource.path = path;
    resource.resourcePath = ReadResourcePath(json, path);
    const std::string at = Key(path, "installedFont");
    const Value& font = Require(json, "installedFont", path);
    CheckKeys(font, at, {"family", "size"});
    resource.family = Text(Require(font, "family", at), Key(at, "family"));
    if (const Value* size = Find(font, "size"))
        resource.size = IntegerIn(*size, Key(at, "size"), 1, 1024);
    return resource;
}

// A script object loaded by path. It takes the same untyped fields as a script component, and a
// "font" entry adds the settings for baking an atlas.
BundleScriptResource ReadScriptResource(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"path", "script", "fields", "font"});
    BundleScriptResource resource;
    resource.path = path;
    resource.resourcePath = Text(Require(json, "path", path), Key(path, "path"));
    resource.script = Text(Require(json, "script", path), Key(path, "script"));
    if (const Value* fields = Find(json, "fields"))
        resource.fields = ReadFields(*fields, Key(path, "fields"));
    if (const Value* font = Find(json, "font"))
        resource.font = ReadFontBake(*font, Key(path, "font"));
    return resource;
}

// A scene entry {"include": "Scenes/Menu.json"} holds the scene in a file of its own, named relative
// to the description's folder; its faults start with that file's name.
BundleScene ReadIncludedScene(const Value& json, const std::string& path, const std::string& sourceFolder)
{
    // No other key may stand beside "include", so a scene is either written here or taken whole
    // from the file, never a mix of the two.
    CheckKeys(json, path, {"include"});
    const std::string name = Text(Require(json, "include", path), Key(path, "include"));
    // A name with a leading slash is used as it stands. Otherwise the folder is put in front with
    // nothing between, so it has to end in a separator: "Data/" and "Scenes/Menu.json" give
    // "Data/Scenes/Menu.json".
    const std::string file = name.compare(0, 1, "/") == 0 ? name : sourceFolder + name;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tested after the copy, when a file that could not be opened has left its stream failed. An
    // empty file gets past this and is refused by the parser as an empty document.
    if (!in)
        throw JsonError(Key(path, "include"), "cannot read '" + file + "'");
    const std::string contents = text.str();
    rapidjson::Document document;
    document.Parse(contents.c_str(), contents.size());
    // The parse fault is placed at the name written in the description and not at the full file
    // path.
    if (document.HasParseError())
        throw JsonError(name,
                        JsonReading::ParseErrorText(document, contents, JsonReading::ParseErrorWording::kNotValidJson));
    // The file's name becomes the root of the paths, so faults inside read as "Scenes/Menu.json:$"
    // and onward. ReadScene does not know the key "include", so an included file cannot include
    // another.
    return ReadScene(JsonObject(document, name + ":$"), name + ":$");
}

// Strict about the type: 0, 1 and "true" are refused.
bool Boolean(const Value& value, const std::string& path)
{
    if (!value.IsBool())
        throw JsonError(path, "expected true or false");
    return value.GetBool();
}

// The keys are tied to members by tables of pointers into settings, so another flag or address
// needs a row here and its name in the key check. Absent keys leave the members' initial values.
BundleConnectSettings ReadConnectSettings(const Value& json, const std::string& path)
{
    CheckKeys(json, path, {"enabled", "testMode", "testInitMode", "eventOldUrl", "eventUrl", "configUrl", "analytics",
                           "purchasing", "ads", "crashReporting", "crashReportingUrl", "crashReportingLogBufferSize",
                           "performanceReporting"});
    BundleConnectSettings settings;
    const std::pair<const char*, bool*> flags[] = {
        {"enabled", &settings.enabled},       {"testMode", &settings.testMode},
        {"analytics", &settings.analytics},   {"purchasing", &settings.purchasing},
        {"ads", &settings.ads},               {"crashReporting", &settings.crashReporting},
        {"performanceReporting", &settings.performanceReporting}};
    for (const auto& flag : flags)
        if (const Value* value = Find(json, flag.first))
            *flag.second = Boolean(*value, Key(path, flag.first));
    const std::pair<const char*, std::string*> texts[] = {{"eventOldUrl", &settings.eventOldUrl},
                                                          {"eventUrl", &settings.eventUrl},
                                                          {"configUrl", &settings.configUrl},
                                                          {"crashReportingUrl", &settings.crashReportingUrl}};
    // These go through Text, so an empty address is refused; leaving the key out is the way to
    // keep the initial one.
    for (const auto& text : texts)
        if (const Value* value = Find(json, text.first))
            *text.second = Text(*value, Key(path, text.first));
    // Stored unsigned, but limited to the largest signed 32-bit number because IntegerIn works in
    // that type.
    if (const Value* size = Find(json, "crashReportingLogBufferSize"))
        settings.crashReportingLogBufferSize = static_cast<uint32_t>(
            IntegerIn(*size, Key(path, "crashReportingLogBufferSize"), 0, std::numeric_limits<int32_t>::max()));
    // The bounds are the whole 32-bit range, so in effect only the type and the width are checked.
    if (const Value* mode = Find(json, "testInitMode"))
        settings.testInitMode = IntegerIn(*mode, Key(path, "testInitMode"), std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max());
    return settings;
}

// Reads the root object from top to bottom and stops at the first fault, which leaves as an
// exception. "graphicsAPIs" and "scenes" are required and may not be empty; the other keys are
// optional. It adds to the lists it is given, so the description must be fresh and must already
// have its source folder.
void ReadBundle(const Value& root, BundleDescription& description)
{
    const std::string path = "$";
    CheckKeys(root, path,
              {"graphicsAPIs", "playerSettings", "qualitySettings", "graphicsSettings", "audioSettings", "physics2DSettings", "physicsSettings", "connectSettings", "bootConfig",
               "managedImages", "builtinResources", "resources", "scenes"});

    const std::string apis = Key(path, "graphicsAPIs");
    const Value& codes = Array(Require(root, "graphicsAPIs", path), apis);
    if (codes.Empty())
        throw JsonError(apis, "expected at least one renderer code");
    for (rapidjson::SizeType i = 0; i < codes.Size(); ++i)
    {
        // A code that is not an integer never counts as known, which is what allows GetInt to be
        // called below. The codes stay in the order given, and repeated ones are kept.
        bool known = false;
        for (int32_t code : kRendererCodes)
            known = known || (codes[i].IsInt() && codes[i].GetInt() == code);
        if (!known)
            throw JsonError(Index(apis, i), "expected a renderer code: 8, 11, 16 or 17");
        description.graphicsAPIs.push_back(codes[i].GetInt());
    }

    if (const Value* settings = Find(root, "playerSettings"))
        ReadPlayerSettings(*settings, Key(path, "playerSettings"), description);
    if (const Value* settings = Find(root, "qualitySettings"))
    {
        const std::string at = Key(path, "qualitySettings");
        // An object is accepted without "antiAliasing" too, and the description's initial value
        // then stays.
        CheckKeys(*settings, at, {"antiAliasing"});
        if (const Value* samples = Find(*settings, "antiAliasing"))
            description.antiAliasing = IntegerIn(*samples, Key(at, "antiAliasing"), 0, 8);
    }
    if (const Value* settings = Find(root, "graphicsSettings"))
    {
        const std::string at = Key(path, "graphicsSettings");
        CheckKeys(JsonObject(*settings, at), at, {"deferredShader", "screenSpaceShadowsShader"});
        if (const Value* name = Find(*settings, "deferredShader"))
            description.deferredShader = Text(*name, Key(at, "deferredShader"));
        if (const Value* name = Find(*settings, "screenSpaceShadowsShader"))
            description.screenSpaceShadowsShader = Text(*name, Key(at, "screenSpaceShadowsShader"));
    }
    // This block and the two for physics hand the whole object to the settings reader, so their
    // accepted keys are the rows of the matching table and nothing is listed here.
    if (const Value* settings = Find(root, "audioSettings"))
        description.audioSettings =
            ReadSettings(*settings, Key(path, "audioSettings"), BundleSettingTable::kAudioManager);
    if (const Value* settings = Find(root, "physics2DSettings"))
        description.physics2DSettings =
            ReadSettings(*settings, Key(path, "physics2DSettings"), BundleSettingTable::kPhysics2DSettings);
    if (const Value* settings = Find(root, "physicsSettings"))
        description.physicsSettings =
            ReadSettings(*settings, Key(path, "physicsSettings"), BundleSettingTable::kPhysicsManager);
    if (const Value* settings = Find(root, "connectSettings"))
        description.connectSettings = ReadConnectSettings(*settings, Key(path, "connectSettings"));
    if (const Value* lines = Find(root, "bootConfig"))
    {
        const std::string at = Key(path, "bootConfig");
        // Marks the boot configuration as given before any line is read, so an empty array means a
        // configuration without lines, which differs from leaving the key out.
        description.bootConfig.emplace();
        for (rapidjson::SizeType i = 0; i < Array(*lines, at).Size(); ++i)
        {
            const std::string line = Text((*lines)[i], Index(at, i));
            // The equals sign may stand anywhere in the line. A line break is refused because one
            // entry would then become two lines of the configuration.
            if (line.find('=') == std::string::npos || line.find('\n') != std::string::npos)
                throw JsonError(Index(at, i), "expected one \"key=value\" line");
            description.bootConfig->push_back(line);
        }
    }
    if (const Value* images = Find(root, "managedImages"))
    {
        description.managedImages = Texts(*images, Key(path, "managedImages"));
        // The paths run parallel to the image names, so a later fault with an image can be placed
        // at its entry.
        for (size_t i = 0; i < description.managedImages.size(); ++i)
            description.managedImagePaths.push_back(Index(Key(path, "managedImages"), i));
    }

    if (const Value* resources = Find(root, "builtinResources"))
        description.builtinResources = ReadBuiltinResources(*resources, Key(path, "builtinResources"));
    if (const Value* resources = Find(root, "resources"))
    {
        const std::string at = Key(path, "resources");
        for (rapidjson::SizeType i = 0; i < Array(*resources, at).Size(); ++i)
        {
            // The kind of a resource follows from its keys: "script" first, then "installedFont",
            // and otherwise a text resource. The object test has to come before Find, which looks
            // up a member. An entry with both keys goes to the script reader, which refuses
            // "installedFont".
            if ((*resources)[i].IsObject() && Find((*resources)[i], "script") != nullptr)
                description.scriptResources.push_back(ReadScriptResource((*resources)[i], Index(at, i)));
            else if ((*resources)[i].IsObject() && Find((*resources)[i], "installedFont") != nullptr)
                description.fontResources.push_back(ReadFontResource((*resources)[i], Index(at, i)));
            else
                description.resources.push_back(ReadTextResource((*resources)[i], Index(at, i)));
        }
    }

    // Scenes are read last, so faults in the settings and resources are reported before any
    // included file is opened.
    const std::string list = Key(path, "scenes");
    const Value& scenes = Array(Require(root, "scenes", path), list);
    if (scenes.Empty())
        throw JsonError(list, "expected at least one scene");
    for (rapidjson::SizeType i = 0; i < scenes.Size(); ++i)
    {
        // Only the presence of "include" is tested here; ReadIncludedScene checks its value and
        // refuses other keys. Both ways end in ReadScene, so the list does not show where a scene
        // came from.
        const bool included = scenes[i].IsObject() && Find(scenes[i], "include") != nullptr;
        description.scenes.push_back(included ? ReadIncludedScene(scenes[i], Index(list, i), description.sourceFolder)
                                              : ReadScene(scenes[i], Index(list, i)));
    }
}
} // namespace

bool ReadBundleDescription(const std::string& text, BundleDescription& description, std::string& error)
{
    // With an empty folder, the relative names of included scenes are resolved against the
    // process's working directory.
    return ReadBundleDescription(text, std::string(), description, error);
}

bool ReadBundleDescription(const std::string& text, const std::string& sourceFolder, BundleDescription& description,
                           std::string& error)
{
    return JsonReading::ReadDocument<std::runtime_error>(text, JsonReading::ParseErrorWording::kNotValidJson,
                                                         [&description, &sourceFolder](const Value& root) {
                                                             // The reset comes first because the readers append
                                                             // to lists and leave absent keys alone, so contents
                                                             // from an earlier call would otherwise survive. The
                                                             // source folder is set after it, since the reset
                                                             // clears that too, and before ReadBundle, which
                                                             // needs it for included scenes. A fault partway
                                                             // leaves the description with what was read up to
                                                             // then.
                                                             description = BundleDescription();
                                                             description.sourceFolder = sourceFolder;
                                                             ReadBundle(root, description);
                                                         },
                                                         error);
}

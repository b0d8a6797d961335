/*
 * Checks that what a level reveals or plays at its finish is not already visible or playing when
 * the scene opens, and that the behaviours a level switches as input really take touches. All
 * objects of the scene are first indexed by path, since scripts refer to each other's objects by
 * path across the whole tree. Each script component is then taken in turn: level controllers have
 * their behaviour lists and input fields resolved, and every script has its finish fields and
 * wired calls resolved. The index holds pointers into the scene description, which must stay
 * unchanged meanwhile.
 */
#include "Tools/DataTool/Bundle/LevelFinishCheck.h"
#include <cstring>
#include <map>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/BundleSettings.h"

namespace
{
// The role decides the test a field's target gets: the first two are judged in CheckFinishFields,
// the last in CheckBehaviourLists.
enum FinishRole
{
    kShownAtFinish, // an object set active when the level (or one of its stages) is done
    kPlayed,        // a particle system the script plays
    kInputGate,     // a behaviour the script disables or enables as the player's input
};

// Fields of the game's scripts by what the script does with them; a field names an object ("Path") or
// one of its components ("Path:Class").
const struct
{
    // Compared with the component's exact class name; a derived class does not inherit its base's
    // rows.
    const char* script;
    const char* field;
    FinishRole role;
} kFinishFields[] = {
    {"BalanceScaleLevel", "winObject", kShownAtFinish},
    {"BoardClearLevel", "finishObject", kShownAtFinish},
    {"ButtonCodeLevel", "openObject", kShownAtFinish},
    {"CrankDriveLevel", "endObject", kShownAtFinish},
    {"DialMatchLevel", "winObject", kShownAtFinish},
    {"FourReportsLevel", "winObject", kShownAtFinish},
    {"HoldChargeButton", "successObject", kShownAtFinish},
    {"KnobAlphaLevel", "winObject", kShownAtFinish},
    {"LightSwitchOrderLevel", "winObject", kShownAtFinish},
    {"LightSwitchOrderLevel", "secondWinObject", kShownAtFinish},
    {"LvlAlignment", "finaleObject", kShownAtFinish},
    {"LvlCatchStack", "finishObject", kShownAtFinish},
    {"LvlColourMix", "successObject", kShownAtFinish},
    {"LvlDialCode", "successObject", kShownAtFinish},
    {"LvlGridPath", "stageDoneObject", kShownAtFinish},
    {"LvlLineUp", "successObject", kShownAtFinish},
    {"LvlMeet", "successObject", kShownAtFinish},
    {"LvlPointedItem", "successObject", kShownAtFinish},
    {"LvlRubReveal", "successObject", kShownAtFinish},
    {"LvlSlotFit4", "successObject", kShownAtFinish},
    {"LvlSlotFit6", "shownObject", kShownAtFinish},
    {"LvlSlotFit6", "successObject", kShownAtFinish},
    {"LvlSortSides", "finaleObject", kShownAtFinish},
    {"LvlTileFace", "successObject", kShownAtFinish},
    {"PatternInputLevel", "finishObject", kShownAtFinish},
    {"PieceCountLevel", "finishObject", kShownAtFinish},
    {"RackCheckLevel", "finishObject", kShownAtFinish},
    {"RandomOrderLevel", "doneObject", kShownAtFinish},
    {"SimpleWinLevel", "winObject", kShownAtFinish},
    {"StateCheckLevel", "winObject", kShownAtFinish},
    {"StrokeOrderController", "secondAlternate", kShownAtFinish},
    {"StrokeOrderController", "successObject", kShownAtFinish},
    {"SumToTargetLevel", "winObject", kShownAtFinish},
    {"TapCountLevel", "endObject", kShownAtFinish},
    {"TiltPour", "finishObject", kShownAtFinish},
    {"TwinTriggerForceLevel", "halfOne", kShownAtFinish},
    {"TwinTriggerForceLevel", "halfTwo", kShownAtFinish},
    {"ChargeBurst", "particles", kPlayed},
    {"LvlColourMix", "mixSplash", kPlayed},
    {"LvlColourMix", "splashA", kPlayed},
    {"LvlColourMix", "splashB", kPlayed},
    {"LvlTwelveChoice", "splashA", kPlayed},
    {"LvlTwelveChoice", "splashB", kPlayed},
    {"SumToTargetLevel", "pourOne", kPlayed},
    {"SumToTargetLevel", "pourTwo", kPlayed},
    {"SumToTargetLevel", "opening", kPlayed},
    {"DropAndSoundLevel", "blocker", kInputGate},
    {"LvlColourMix", "inputGate", kInputGate},
    {"LvlMeterBalance", "buttonA", kInputGate},
    {"LvlMeterBalance", "buttonB", kInputGate},
    {"LvlMeterBalance", "buttonC", kInputGate},
    {"LvlMeterBalance", "retryButton", kInputGate},
    {"LvlSlotFit6", "inputGate", kInputGate},
    {"LvlTwoChoiceSequence", "buttonA", kInputGate},
    {"LvlTwoChoiceSequence", "buttonB", kInputGate},
    {"QueueJumpLevel", "blocker", kInputGate},
    {"ShellGameLevel", "blocker", kInputGate},
    {"TimingBarLevel", "blocker", kInputGate},
};

// The components a touch reaches; a script beside one of them (or beside a collider) is a piece script.
const char* const kTouchComponents[] = {"TouchTarget", "DragToTarget", "GrabDragPiece", "ClockHandDrag",
                                        "VuruzEngine.UI.Button"};

// The one behaviour that hands a scene's touches to its pieces: disabled, no piece takes a touch.
const char kSceneTouchInput[] = "TouchDispatcher";

// Points into the scene description and does not own the object.
struct SceneObject
{
    const BundleGameObject* object = nullptr;
    // Stored active, with all its parents.
    bool active = true;
};

void Collect(const BundleGameObject& object, const std::string& parent, bool active,
             std::map<std::string, SceneObject>& objects)
{
    const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
    // Siblings of the same name share a path, and the one collected last replaces the earlier.
    objects[path] = {&object, active && object.active};
    // The active state is handed down: below an inactive "Root", "Root/Win" counts as inactive
    // even if its own flag is set.
    for (const BundleGameObject& child : object.children)
        Collect(child, path, active && object.active, objects);
}

// "Root/Win:VuruzEngine.ParticleSystem" gives "Root/Win". Without a colon, find returns npos and
// the whole text is the path.
std::string ObjectPart(const std::string& reference)
{
    return reference.substr(0, reference.find(':'));
}

// Empty for a reference that names an object only; IsPieceInput then finds no script of that name
// and a list item of that form is reported.
std::string ClassPart(const std::string& reference)
{
    const size_t colon = reference.find(':');
    return colon == std::string::npos ? std::string() : reference.substr(colon + 1);
}

bool IsTouchComponent(const std::string& script)
{
    for (const char* touch : kTouchComponents)
        if (script == touch)
            return true;
    return false;
}

bool IsCollider(BundleComponent::Kind kind)
{
    return kind == BundleComponent::kBoxCollider2D || kind == BundleComponent::kCircleCollider2D ||
           kind == BundleComponent::kCapsuleCollider2D || kind == BundleComponent::kPolygonCollider2D;
}

// A touch component, a collider, the scene's touch dispatcher, or a game script (no placeholder) on an
// object the player touches.
bool IsPieceInput(const BundleGameObject& object, const std::string& script)
{
    bool has = false;
    bool touched = false;
    for (const BundleComponent& component : object.components)
    {
        // Both flags are gathered over all components first, as the script and the collider beside
        // it may be stored in either order.
        has = has || (component.kind == BundleComponent::kScript && component.script == script);
        touched = touched || IsCollider(component.kind) || IsTouchComponent(component.script);
    }
    // A piece's collider is its input too: a disabled one takes no touch.
    const bool collider = script.size() >= 10 && script.compare(script.size() - 10, 10, "Collider2D") == 0;
    // Has to come before the test of has, which only script components can set: a reference to a
    // "BoxCollider2D" component would otherwise be turned down.
    if (collider)
        return touched;
    if (!has)
        return false;
    // These take touches by themselves, so they need no collider beside them.
    if (IsTouchComponent(script) || script == kSceneTouchInput)
        return true;
    // The prefix test on 12 characters turns down the engine's own components, which are no game
    // scripts even beside a collider.
    return touched && script != "EmptyComponent" && script.compare(0, 12, "VuruzEngine.") != 0;
}

// Whether the stored object shows anything: a sprite that is not transparent, particles or a mesh, on it
// or on an active child.
bool Draws(const BundleGameObject& object)
{
    // An inactive object hides its children too, so the search stops here.
    if (!object.active)
        return false;
    // A sprite counts only with an image and an alpha above 0, so a finish object may be stored
    // active if it is fully transparent.
    for (const BundleComponent& component : object.components)
        if ((component.kind == BundleComponent::kSpriteRenderer && !component.sprite.empty() &&
             component.color[3] > 0) ||
            component.kind == BundleComponent::kParticleSystem || component.kind == BundleComponent::kMeshRenderer ||
            component.script == "VuruzEngine.UI.Image" || component.script == "VuruzEngine.UI.Text")
            return true;
    for (const BundleGameObject& child : object.children)
        if (Draws(child))
            return true;
    return false;
}

bool PlaysOnAwake(const BundleComponent& component)
{
    // Settings are stored by table and row number, so the name is first turned into its row.
    BundleSettingRow row;
    if (!FindBundleSetting(BundleSettingTable::kParticleSystem, "playOnAwake", row))
        return true;
    // Only a stored value can say no: a particle system without this setting counts as playing on
    // awake.
    for (const BundleSetting& setting : component.settings)
        if (setting.table == row.table && setting.row == row.row)
            return setting.boolean;
    // The particle system's reset value.
    return true;
}

// Names and fields run in parallel, so the index of the name is the index of the value. Null when
// the record lacks the name.
const BundleFieldValue* Member(const BundleFieldValue& record, const char* name)
{
    for (size_t i = 0; i < record.names.size(); ++i)
        if (record.names[i] == name)
            return &record.fields[i];
    return nullptr;
}

// The objects whose particle systems a wired call plays.
void WiredPlays(const BundleFieldValue& value, std::vector<std::string>& played)
{
    // Wired calls sit nested inside an event's value, so every level is searched before the value
    // itself is judged.
    for (const BundleFieldValue& field : value.fields)
        WiredPlays(field, played);
    const BundleFieldValue* target = value.kind == BundleFieldValue::kRecord ? Member(value, "m_Target") : nullptr;
    const BundleFieldValue* method = value.kind == BundleFieldValue::kRecord ? Member(value, "m_MethodName") : nullptr;
    // Compares the first four letters only, so any method name that begins with "Play" counts. The
    // target must be the particle system component, not just its object.
    if (target != nullptr && method != nullptr && ClassPart(target->text) == "VuruzEngine.ParticleSystem" &&
        method->text.compare(0, 4, "Play") == 0)
        played.push_back(ObjectPart(target->text));
}

// An array or a list of behaviours.
bool IsBehaviourArray(ScriptingClassPtr owner, const char* fieldName)
{
    // Looked up once, on the first call, and kept even if null, so the class registry must be
    // ready by then. With null, no field counts as a behaviour list.
    static ScriptingClassPtr const s_Behaviour = scripting_class_from_full_name("VuruzEngine.Behaviour");
    // Climbs through the parents, so a list declared in a base class is found as well. The first
    // field of that name settles the answer, even when its type does not match.
    for (; owner != nullptr; owner = scripting_class_get_parent(owner))
    {
        std::vector<ScriptingFieldPtr> fields;
        scripting_class_get_fields(owner, fields);
        for (ScriptingFieldPtr field : fields)
            if (std::strcmp(scripting_field_get_name(field), fieldName) == 0)
            {
                ScriptingClassPtr type = scripting_class_from_type(scripting_field_get_type(field));
                // The element type must be Behaviour itself; an array of a derived class does not
                // count. A generic list is recognised by its full name.
                return type != nullptr && s_Behaviour != nullptr &&
                       (scripting_class_get_element_class(type) == s_Behaviour ||
                        std::strcmp(scripting_class_get_full_name(type),
                                    "System.Collections.Generic.List`1<VuruzEngine.Behaviour>") == 0);
            }
    }
    return false;
}

// Where a problem was found. It holds references only, so it must not outlive the component and
// strings it was built from; CheckLevelFinish makes one per script component.
struct Reported
{
    const std::string& scene;
    const std::string& path;
    const BundleComponent& component;
    std::vector<std::string>& problems;

    // Can be const because the list is reached through a reference. The two texts are joined by a
    // space, which is why some callers end the first with a comma.
    void Add(const std::string& field, const std::string& what) const
    {
        problems.push_back(scene + ": " + path + " (" + component.script + ") " + field + " " + what);
    }
};

bool IsInputGate(const std::string& script, const std::string& field)
{
    for (const auto& row : kFinishFields)
        if (row.role == kInputGate && script == row.script && field == row.field)
            return true;
    return false;
}

// Looks at lists of behaviours whatever their field is called, but at single references only where
// kFinishFields marks them as input gates.
void CheckBehaviourLists(const std::map<std::string, SceneObject>& objects, const Reported& at)
{
    ScriptingClassPtr klass = scripting_class_from_full_name(at.component.script.c_str());
    for (const auto& field : at.component.fields)
    {
        std::vector<const BundleFieldValue*> items;
        if (IsBehaviourArray(klass, field.first.c_str()))
            for (const BundleFieldValue& item : field.second.fields)
                items.push_back(&item);
        else if (field.second.kind == BundleFieldValue::kText && IsInputGate(at.component.script, field.first))
            items.push_back(&field.second);
        for (const BundleFieldValue* item : items)
        {
            // "Root/Piece:DragToTarget" passes if "Root/Piece" exists and carries that script. An
            // unknown path is reported in the same words as a component that takes no touch, and
            // so is an empty item.
            const auto target = objects.find(ObjectPart(item->text));
            if (target != objects.end() && IsPieceInput(*target->second.object, ClassPart(item->text)))
                continue;
            at.Add("'" + field.first + "'",
                   "holds '" + item->text + "', which is no touch component or piece script of the level");
        }
    }
}

// Gathers first, then judges: the targets come both from the script's own fields in the table and
// from particle systems its wired calls play, and both go through the same tests.
void CheckFinishFields(const std::map<std::string, SceneObject>& objects, const Reported& at)
{
    std::vector<std::pair<std::string, FinishRole>> named;
    // Input gates are gathered here too but pass both tests below unreported.
    for (const auto& row : kFinishFields)
        if (at.component.script == row.script)
            for (const auto& field : at.component.fields)
                if (field.first == row.field && field.second.kind == BundleFieldValue::kText)
                    named.emplace_back(ObjectPart(field.second.text), row.role);
    for (const auto& field : at.component.fields)
    {
        std::vector<std::string> played;
        WiredPlays(field.second, played);
        for (const std::string& path : played)
            named.emplace_back(path, kPlayed);
    }
    for (const auto& entry : named)
    {
        const auto target = objects.find(entry.first);
        // A path that names no object of the scene is passed over here.
        if (target == objects.end())
            continue;
        const SceneObject& object = target->second;
        // Both conditions are needed: an object under an inactive parent is hidden, and an active
        // one that draws nothing gives nothing away.
        if (entry.second == kShownAtFinish && object.active && Draws(*object.object))
            at.Add("shows '" + entry.first + "' at its finish,", "which is active and drawn from the start");
        if (entry.second != kPlayed)
            continue;
        // Looks at the particle systems on the named object itself, not on its children. Whether
        // the object is active plays no part.
        for (const BundleComponent& component : object.object->components)
            if (component.kind == BundleComponent::kParticleSystem && PlaysOnAwake(component))
                at.Add("plays '" + entry.first + "',", "whose particle system plays on awake, before that");
    }
}
} // namespace

void CheckLevelFinish(const BundleScene& scene, const std::string& sceneName, std::vector<std::string>& problems)
{
    std::map<std::string, SceneObject> objects;
    // All roots are collected before any check, since a script may name an object under another
    // root.
    for (const BundleGameObject& object : scene.gameObjects)
        Collect(object, "", true, objects);
    static ScriptingClassPtr const s_Level = scripting_class_from_full_name("LevelSceneController");
    // The map is ordered by path, so problems come out in path order and not in the order of the
    // scene.
    for (const auto& entry : objects)
        for (const BundleComponent& component : entry.second.object->components)
        {
            if (component.kind != BundleComponent::kScript)
                continue;
            const Reported at{sceneName, entry.first, component, problems};
            ScriptingClassPtr klass = scripting_class_from_full_name(component.script.c_str());
            // Only scripts derived from the level controller have their lists checked. A class
            // missing from the registry skips that step but still has its finish fields checked by
            // name.
            if (klass != nullptr && s_Level != nullptr && scripting_class_is_subclass_of(klass, s_Level))
                CheckBehaviourLists(objects, at);
            CheckFinishFields(objects, at);
        }
}

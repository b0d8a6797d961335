/*
 * Flattens the scene's object tree into one list in which each object has its path, the names its
 * script fields hold and whether it can be touched. The level's controller is looked up in that
 * list first, and its path and class steer what follows. Tap targets are judged next and the ones
 * at fault go into a set, because the last step must not count them as pieces. That step spreads
 * outward from the controller through the names objects hold and is content with a single
 * touchable object linked to it.
 */
#include "Tools/DataTool/Bundle/LevelPieceCheck.h"
#include <cstring>
#include <map>
#include <set>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"

namespace
{
// Operations that belong to a piece script, by the controller class that has them: a tap that calls
// one skips the piece the player should have used.
const char* const kPieceOperations[][2] = {
    {"BoardClearLevel", "BoardCleared"}, {"PieceCountLevel", "PiecePlaced"},   {"FourReportsLevel", "Report"},
    {"CatchCountLevel", "Caught"},       {"LvlDialCode", "CheckTiles"},        {"DialMatchLevel", "CheckTiles"},
    {"StateCheckLevel", "Check"},        {"LvlColourMix", "AddPaint"},         {"LvlCatchStack", "Climb"},
    {"LvlCatchStack", "OnPlaced"},       {"LvlTwoChoiceSequence", "CountTap"}, {"LvlPairMemory", "OnCardTapped"},
    {"LvlGridPath", "OnCellTapped"},     {"LvlMeterBalance", "Act"},
};

// Piece scripts that find the level's controller by themselves rather than through a field.
const char* const kSelfFindingPieces[] = {
    "DropReveal",  "FallingCatchItem", "GridTile",      "PhysicsLaunch", "PressToFront",        "QueueFinale",
    "QueueWalker", "SequenceItem",     "SlotDropPiece", "SlotRowPiece",  "StepControllerRelay", "LvlPhysicsDrop054"};

// Points into the scene, so a list of these must not outlive it. The path is the identity that the
// sets further down compare.
struct SceneObject
{
    const BundleGameObject* object = nullptr;
    std::string path;
    std::set<std::string> names; // objects its fields and wired calls name, by path
    bool touchable = false;
    bool selfFinding = false;
};

// The part before the first colon: "Board/Piece:Script" gives "Board/Piece". Without a colon find
// returns npos and the whole text is kept.
std::string ObjectPart(const std::string& reference)
{
    return reference.substr(0, reference.find(':'));
}

// Goes through nested records and lists to any depth. Ordinary text gets in as well, but it only
// matters where it equals an object's path.
void CollectNames(const BundleFieldValue& value, std::set<std::string>& names)
{
    if (value.kind == BundleFieldValue::kText && !value.text.empty())
        names.insert(ObjectPart(value.text));
    for (const BundleFieldValue& field : value.fields)
        CollectNames(field, names);
}

// The class itself counts as well as its subclasses. A script name the registry cannot resolve
// gives false, and an unresolved entry of the list is passed over.
bool IsSubclassOfAny(const std::string& script, const char* const* classes, size_t count)
{
    ScriptingClassPtr klass = scripting_class_from_full_name(script.c_str());
    for (size_t i = 0; klass != nullptr && i < count; ++i)
    {
        ScriptingClassPtr base = scripting_class_from_full_name(classes[i]);
        if (base != nullptr && (klass == base || scripting_class_is_subclass_of(klass, base)))
            return true;
    }
    return false;
}

// Adds the parent before its children, so the list is in depth-first order. Inactive objects are
// listed too.
void Collect(const BundleGameObject& object, const std::string& parent, std::vector<SceneObject>& objects)
{
    SceneObject entry;
    entry.object = &object;
    entry.path = parent.empty() ? object.name : parent + "/" + object.name;
    for (const BundleComponent& component : object.components)
    {
        const BundleComponent::Kind kind = component.kind;
        // A UI button counts by its script alone, since it needs no 2D collider to be tapped.
        entry.touchable = entry.touchable || kind == BundleComponent::kBoxCollider2D ||
                          kind == BundleComponent::kCircleCollider2D || kind == BundleComponent::kCapsuleCollider2D ||
                          kind == BundleComponent::kPolygonCollider2D || component.script == "VuruzEngine.UI.Button";
        if (kind != BundleComponent::kScript)
            continue;
        entry.selfFinding =
            entry.selfFinding || IsSubclassOfAny(component.script, kSelfFindingPieces, std::size(kSelfFindingPieces));
        for (const auto& field : component.fields)
            CollectNames(field.second, entry.names);
    }
    // A reference to the object itself links it to nothing else.
    entry.names.erase(entry.path);
    objects.push_back(entry);
    for (const BundleGameObject& child : object.children)
        Collect(child, entry.path, objects);
}

// Names and fields run in parallel: names[i] labels fields[i]. Null when the record has no such
// member.
const BundleFieldValue* Member(const BundleFieldValue& record, const char* name)
{
    for (size_t i = 0; i < record.names.size(); ++i)
        if (record.names[i] == name)
            return &record.fields[i];
    return nullptr;
}

// The operations a tap target's wired calls name on the object at `controllerPath`.
void CallsOn(const BundleFieldValue& value, const std::string& controllerPath, std::set<std::string>& operations)
{
    // Children come first and unconditionally, so a call record is found however deep it sits in
    // lists and other records.
    for (const BundleFieldValue& field : value.fields)
        CallsOn(field, controllerPath, operations);
    if (value.kind != BundleFieldValue::kRecord)
        return;
    const BundleFieldValue* target = Member(value, "m_Target");
    const BundleFieldValue* method = Member(value, "m_MethodName");
    // Only the object part of the target is compared, so a call on whichever component of the
    // controller's object counts.
    if (target != nullptr && method != nullptr && ObjectPart(target->text) == controllerPath)
        operations.insert(method->text);
}

// The rfind at position 0 is a prefix test: for the operation "Check" both "ButtonCheck" and
// "ButtonCheckLeft" match, while "BigButtonCheck" does not.
bool NamedAfter(const std::string& name, const std::string& operation)
{
    return name == operation || name.rfind("Button" + operation, 0) == 0;
}
} // namespace

void CheckLevelPieces(const BundleScene& scene, const std::string& sceneName, std::vector<std::string>& problems)
{
    std::vector<SceneObject> objects;
    for (const BundleGameObject& object : scene.gameObjects)
        Collect(object, "", objects);
    // Looked up once, on the first call, and kept for the whole run, so the classes must be
    // registered before then. While it is null no controller is found and scenes pass.
    static ScriptingClassPtr const s_Level = scripting_class_from_full_name("LevelSceneController");
    std::string controllerPath, controllerClass;
    for (const SceneObject& entry : objects)
        for (const BundleComponent& component : entry.object->components)
        {
            ScriptingClassPtr klass = component.kind == BundleComponent::kScript
                                          ? scripting_class_from_full_name(component.script.c_str())
                                          : nullptr;
            // A later match overwrites an earlier one, so the last controller in depth-first order
            // is the one checked.
            if (klass != nullptr && s_Level != nullptr && scripting_class_is_subclass_of(klass, s_Level))
            {
                controllerPath = entry.path;
                controllerClass = component.script;
            }
        }
    if (controllerPath.empty())
        return;
    // Tap targets at fault are no pieces: a level driven only by them has none.
    std::set<std::string> faulty;
    for (const SceneObject& entry : objects)
        for (const BundleComponent& component : entry.object->components)
        {
            if (component.script != "TouchTarget" && component.script != "VuruzEngine.UI.Button")
                continue;
            std::set<std::string> operations;
            for (const auto& field : component.fields)
                CallsOn(field.second, controllerPath, operations);
            for (const std::string& operation : operations)
            {
                // The insert comes last in the condition, so a path is marked only when the name
                // matches, and its result is true just the first time. That gives one line per
                // object: a "ButtonCheck" calling Check on StateCheckLevel is reported here and
                // not again by the table below.
                if (NamedAfter(entry.object->name, operation) && faulty.insert(entry.path).second)
                    problems.push_back(sceneName + ": " + entry.path + " is a tap target named after " +
                                       controllerClass + "." + operation + ", which it calls");
                for (const auto& pair : kPieceOperations)
                    if (controllerClass == pair[0] && operation == pair[1] && faulty.insert(entry.path).second)
                        problems.push_back(sceneName + ": " + entry.path + " calls " + controllerClass + "." +
                                           operation + " from a tap, which a piece of the level makes");
            }
        }
    // Objects that reach the controller, through the names they hold, to a fixed point.
    std::set<std::string> reaching = {controllerPath};
    // Repeats because a link may point to an object later in the list. If A names B, B names the
    // controller and A is listed first, the first sweep adds B, the second adds A and the third
    // adds nothing and ends the loop. The set only grows, so it must end.
    for (bool grew = true; grew;)
    {
        grew = false;
        for (const SceneObject& entry : objects)
        {
            if (reaching.count(entry.path) != 0)
                continue;
            // A piece that finds the controller by itself needs no names, and objects naming it
            // then reach the controller through it.
            bool reaches = entry.selfFinding;
            for (const std::string& name : entry.names)
                reaches = reaches || reaching.count(name) != 0;
            if (reaches)
                grew = reaching.insert(entry.path).second;
        }
    }
    // A controller that reads its pieces every frame (a crank, sliders) names them instead.
    std::set<std::string> read;
    for (const SceneObject& entry : objects)
        if (entry.path == controllerPath)
            read = entry.names;
    // One good piece is enough. A tap target at fault cannot be that piece, though it stays in the
    // reaching set and may still link others to the controller.
    for (const SceneObject& entry : objects)
        if (entry.touchable && entry.path != controllerPath && faulty.count(entry.path) == 0 &&
            (reaching.count(entry.path) != 0 || read.count(entry.path) != 0))
            return;
    problems.push_back(sceneName + ": no piece reaches " + controllerClass + " (on " + controllerPath + ")");
}

#pragma once
#include <string>
#include <utility>
#include <vector>

struct BundleDescription;

// The texts one script compares or passes on, by the script's class name: (role, text) rows.
struct ScriptLiteralTable
{
    std::string owner;
    std::vector<std::pair<std::string, std::string>> rows;
};

// Checks a game's content before it is built, one line per problem (empty when sound):
// - every literal of a script in a scene is there: an object name an object of the scene has (a key
//   may instead be a text the scene's fields hold), a sound
//   id of the audio table, a tween id of one of the scene's tweens (or the first scene's, which stay),
//   a trigger or parameter of one of the scene's animator controllers; messages (prefix, suffix) are
//   free text;
// - in a level's scene (one with a LevelSceneController), every serialized field of a script that holds a
//   scene object (game object or component) is set: level scripts assume so, while the menus' skip
//   the panels a scene leaves out;
// - every wired call names a method its target's class has;
// - a level is played on its pieces (LevelPieceCheck.h), which lie inside its camera's view, are
//   touched where they are drawn and stand out from what is drawn behind them (LevelViewCheck.h);
// - the level table's rows have one scene each, a scene of the build, and no row comes after level 53;
// - the translation rows "1" to "53" hold "title#clear text" in every language column;
// - every label fits its texts in every language (GameLabelFit.h).
// Lines start with the scene's name and name the object at fault. Needs the class registry linked.
std::vector<std::string> ValidateGameContent(const BundleDescription& description,
                                             const std::vector<ScriptLiteralTable>& literals);

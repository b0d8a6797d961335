#pragma once
#include <string>
#include <vector>

struct BundleScene;

// Checks that a level scene is played on its pieces, one line per problem:
// - no tap target (a TouchTarget or a UI Button) is named after the controller operation it calls
//   ("Button<Operation>", or the operation's own name);
// - no tap target calls on the controller an operation that one of the level's piece scripts makes
//   (a board reporting itself cleared, a piece placed, a catch, a dial's check);
// - some piece other than the controller's own object reaches the controller: a touchable object
//   (one with a 2D collider) whose fields or wired calls name the controller's object, directly or
//   through the objects they name, or a piece script that looks the level up itself; or a touchable
//   object the controller names, for a controller that reads its pieces every frame.
// Scenes without a level controller pass. Needs the class registry linked.
void CheckLevelPieces(const BundleScene& scene, const std::string& sceneName, std::vector<std::string>& problems);

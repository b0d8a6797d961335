#pragma once
#include <string>
#include <vector>

struct BundleScene;

// Checks what a level's finish changes against how the scene stores it, one line per problem:
// - every behaviour array of the level's controller (a VuruzEngine.Behaviour[] or List of them: the lists
//   the controller disables at its finish or on a choice) holds touch components (TouchTarget, DragToTarget,
//   ...), the pieces' colliders or piece scripts (a script on an object the player touches), not placeholders;
//   so does each single behaviour field the controller disables or enables as the player's input (a gate);
// - an object the controller shows at its finish (or at a stage's) is stored inactive, or draws nothing;
// - a particle system that a script or a wired call plays does not play on awake.
// Which fields are shown objects, played systems and gates is the table in LevelFinishCheck.cpp.
// Scenes without a level controller pass. Needs the class registry linked.
void CheckLevelFinish(const BundleScene& scene, const std::string& sceneName, std::vector<std::string>& problems);

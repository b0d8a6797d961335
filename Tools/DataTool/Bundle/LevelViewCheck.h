#pragma once
#include <string>
#include <vector>

struct BundleScene;

// Checks that a level's pieces lie inside its camera's view at the game's screen size (GameLabelFit.h), one line per
// piece outside it: a piece is an object with a sprite renderer that shows a sprite or with a 2D
// collider, placed where its transform (and a collider's offset) puts it. Objects stored inactive,
// objects under a canvas (the canvas lays them out) and objects parked far away on purpose (more than
// a whole view beyond its edge) are no pieces. A scene without an orthographic camera passes.
void CheckLevelPiecesInView(const BundleScene& scene, const std::string& sceneName, std::vector<std::string>& problems);

// Checks that every touchable piece of a level (a stored active object outside canvases with a 2D collider
// beside a sprite renderer that shows a sprite) is touched where it is drawn: its collider, with its offset,
// covers the centre of its sprite. One line per piece that it does not.
void CheckLevelCollidersCoverSprites(const BundleScene& scene, const std::string& sceneName,
                                     std::vector<std::string>& problems);

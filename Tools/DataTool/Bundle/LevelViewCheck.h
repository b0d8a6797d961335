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

// Checks that every touchable piece of a level (as above) stands out from what is drawn behind its sprite's
// centre: the topmost sprite drawn before it that covers that point (by sorting order, then depth), else the
// black a level clears to. A piece's colour is its sprite's pixels averaged by their alpha, the one behind
// is the pixel there, each times its renderer's colour; a piece fails when the two are within 1.5:1 in
// luminance contrast and within 0.25 in every channel. Sprites over images that are no generated images
// are left out. One line per piece that fails.
void CheckLevelPiecesStandOut(const BundleScene& scene, const std::string& sourceFolder, const std::string& sceneName,
                              std::vector<std::string>& problems);

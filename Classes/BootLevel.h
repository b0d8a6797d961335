#pragma once
#include <cstdint>

// --level N: the game's boot scene leaves through its starter, a SceneJumpButton whose targetScene
// names the first scene the game shows. Once the boot scene has awoken, before the starter's clip
// calls it, the starter is pointed at "LevelN" instead, so that the bundle stays as shipped.
// 0 leaves the boot scene alone. A build without that scene, or a boot scene without a starter, is
// logged and ends the run with status 1.
void SetLinuxPlayerBootLevel(int32_t level);

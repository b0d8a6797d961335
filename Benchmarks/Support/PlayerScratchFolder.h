#pragma once
#include <string>

// A scratch folder under /tmp made on the first call (the same one after), with the player's library,
// caches and documents folders pointed into it through the environment, so that the benchmarks' player
// runs leave the user's folders alone.
const std::string& PlayerScratchFolder();

#pragma once
#include <cstdint>

class RenderNodeQueue;

// The nodes every renderer of the registry makes, all taken as visible, after the update manager has
// processed the transform changes. Returns the queue's renderer node count.
uint32_t BuildNodesOfAllRenderers(RenderNodeQueue& queue);

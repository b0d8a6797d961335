#pragma once

// Puts the light sync, the environment, the output textures and their updaters into the runtime
// manager's frame steps; other steps are left as they are.
void InstallEnlightenLightAndEnvironmentSteps();

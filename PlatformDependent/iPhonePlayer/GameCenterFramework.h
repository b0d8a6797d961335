#pragma once

class GameServices;

namespace GameCenter
{
// The platform's game-services framework, opened on first need and tried once per process; null
// when the platform has none.
GameServices* LoadGameKit();
// Forgets the attempt, so that the next LoadGameKit tries again (shutdown).
void UnloadGameKit();
} // namespace GameCenter

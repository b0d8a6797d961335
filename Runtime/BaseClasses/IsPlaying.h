#pragma once

// The process-wide play flag: true while the player runs its scenes. The player owns it.
bool IsPlaying();
// The same flag, for callers that ask through their object's context.
bool IsPlayingFromContext();
void SetIsPlaying(bool playing);

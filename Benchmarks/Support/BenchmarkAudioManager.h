#pragma once
class AudioManager;

// An audio manager in its slot over a freshly reset kit that mixes only when pumped, its sound system
// started on the given output.
AudioManager* StartBenchmarkAudioManager(int outputType);

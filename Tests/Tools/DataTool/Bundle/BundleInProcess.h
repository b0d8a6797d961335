#pragma once
#include <string>

// What the player's subsystems set up for animators: the animation module loads before the classes
// start, the Director's steps run in the loop and the world plays. Before the engine starts.
void PrepareAnimationAsThePlayerDoes();
// The same, and the modules a game's scenes use besides: JSON tables, audio, 2D physics, text and UI.
void PrepareGameModulesAsThePlayerDoes();

// The file's bytes; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Runs the data tool's bundle command on the description, written into folder as "bundle.json",
// making folder/bundle; the tool's error output, or empty when it succeeded.
std::string WriteBundleWithDataTool(const std::string& folder, const std::string& description);

// Starts the bundle's engine in this process the way the player does (scripting over the bundle's
// metadata, the engine without and then with graphics) and queues the first scene's load; false
// when a start-up step fails. For a child process: the engine runs once per process. With a
// recording device, graphics start on the recording test device instead of none.
bool StartBundleInProcess(const std::string& bundle, bool recordingDevice = false);
// The same with the device that startDevice makes current (none when null).
bool StartBundleInProcess(const std::string& bundle, void (*startDevice)());
// The same on an OpenGL ES 3.1 device (Mesa, surfaceless) with a 64 x 64 offscreen back buffer.
bool StartBundleInProcessOnGLES(const std::string& bundle);

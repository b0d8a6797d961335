#pragma once
#include <string>

// Writes description as a bundle with the data tool and starts it in a child process as the player's
// shell does on OpenGL ES (64 x 64 screen, camera, frame and pass rendering). Runs frames until ready
// has answered true twice (600 at the most), then print; the child's standard output.
std::string RunBundleOnGLES(const std::string& description, bool (*ready)(), void (*print)());

#pragma once
#include <string>
#include <vector>

struct GLFunctions;

// A GL table that does nothing but record each call as a line ("glBindFramebuffer 0x8CA8 3") and hand
// out names from 1 up, for tests of which calls the shell decides to make. Framebuffers always report
// complete. One recording at a time; main thread.
const GLFunctions* GetRecordingGLFunctions();
const std::vector<std::string>& GetRecordedGLCalls();
void ResetRecordedGLCalls();
// The recorded calls whose line starts with prefix.
std::vector<std::string> FindRecordedGLCalls(const std::string& prefix);

#pragma once
#include <cstdint>
#include <string>

// The solution files beside the content (Content/Solutions/LevelNN.touches and .hash) and what the
// playthrough tests read from them.

// Frames the player runs past a solution's last touch: the clear's own delays and routine.
const int64_t kFramesAfterLastTouch = 300;
const int32_t kLastLevel = 53;

std::string ReadText(const std::string& path);
// Content/Solutions/<name><extension>.
std::string SolutionFile(const std::string& name, const char* extension);
// Content/Solutions/LevelNN<extension>, NN two digits.
std::string SolutionPath(int32_t level, const char* extension);
// The frame of the script's last touch line.
int64_t LastTouchFrame(const std::string& script);
// What the end-state report must say once the level's script has run to its end; empty when it does.
// The last level has no next one, and its clear goes on to the ending instead of the clear screen.
std::string EndStateFault(int32_t level, int64_t endFrame, const std::string& output);

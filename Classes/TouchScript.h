#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line of a touch script, "FRAME FINGER PHASE X Y": in frame step FRAME (from 1), finger
// FINGER (0..127) reports PHASE (began, moved, stationary, ended or cancelled) at (X, Y) in view
// points with the origin at the bottom left.
struct ScriptedTouch
{
    int64_t frame;
    int32_t finger;
    int32_t phase;
    double x;
    double y;
};

// One line without its end; blanks around the fields are spaces or tabs. False with the reason.
bool ParseTouchLine(const char* begin, const char* end, ScriptedTouch& touch, std::string& reason);
// Lines end with "\n" (a "\r" before it is dropped); empty lines and lines starting with "#" are
// skipped. False at the first bad line, with "line N: reason" (N from 1).
bool ParseTouchScript(const std::string& text, std::vector<ScriptedTouch>& touches, std::string& error);

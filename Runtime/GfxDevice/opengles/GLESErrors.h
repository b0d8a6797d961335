#pragma once

class ApiGLES;

// Drains the GL error queue, one log entry per error (at most 11 per check); true when none was pending
// (or when the wrapper has no glGetError).
bool CheckGLError(ApiGLES& api, const char* operation, const char* sourceFile, int line);
void ReportGLError(const char* operation, const char* description, const char* sourceFile, int line);

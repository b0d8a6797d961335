#pragma once
#include <string>

// Lines of the game's native code to the engine log, built as UTF-8 texts.
void LogInfoLine(const std::string& line);
void LogWarningLine(const std::string& line);
void LogErrorLine(const std::string& line);

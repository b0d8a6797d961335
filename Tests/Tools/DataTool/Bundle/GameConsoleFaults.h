#pragma once
#include <string>
#include <vector>

// The console's lines that tell of an exception, or of a type the game uses going missing (the
// engine's own images lack types no game class needs).
std::vector<std::string> FaultLines(const std::string& console);

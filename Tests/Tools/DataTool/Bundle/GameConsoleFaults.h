#pragma once
#include <string>
#include <vector>

// The console's lines that tell of an exception, of a type the game uses going missing (the
// engine's own images lack types no game class needs), or of a sound a script plays that the bundle
// does not hold.
std::vector<std::string> FaultLines(const std::string& console);

#pragma once
#include <string>
#include <vector>

// Every managed image compiled into the program, linked: the runtime starts once per process, so every
// file of a program that starts it asks for the same list.
std::vector<std::string> CompiledScriptingImages();

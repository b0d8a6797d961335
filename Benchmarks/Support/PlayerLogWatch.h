#pragma once
#include <functional>
#include <string>
#include <vector>

// Spawns the program with the arguments, its standard output and error on one pipe, and hands each line
// of that log to the watcher with the milliseconds since the spawn. True when it exited with status 0.
bool RunWatchingLog(const std::string& program, const std::vector<std::string>& arguments,
                    const std::function<void(const std::string& line, double milliseconds)>& watch);

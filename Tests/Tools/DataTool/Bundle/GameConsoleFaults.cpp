/*
 * Keeps, in their order, the console lines that match one of three text patterns. Each line is
 * judged alone, by case-sensitive substring search.
 */
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include <sstream>

std::vector<std::string> FaultLines(const std::string& console)
{
    std::vector<std::string> faults;
    std::string line;
    for (std::istringstream in(console); std::getline(in, line);)
    {
        const bool missingType = line.find("Unable to find type") != std::string::npos;
        const bool exception = line.find("Exception") != std::string::npos;
        const bool missingSound = line.find("Audio ID \"") != std::string::npos &&
                                  line.find("\" not found") != std::string::npos;
        // A missing type is judged by its engine prefix alone; other "Exception" lines count
        // unless they say "Unable to find".
        if (missingSound ||
            (missingType ? line.find("[VuruzEngine.") == std::string::npos
                         : exception && line.find("Unable to find") == std::string::npos))
            faults.push_back(line);
    }
    return faults;
}

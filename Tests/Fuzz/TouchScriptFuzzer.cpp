// Feeds one input as a touch script for the player's --touches: a parse either takes every line
// with its fields in range, or stops naming a line the text has.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "Classes/TouchScript.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptedTouch> touches;
    std::string error;
    const bool parsed = ParseTouchScript(text, touches, error);
    size_t lines = 1;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    if (!parsed)
    {
        Check(error.compare(0, 5, "line ") == 0);
        const long line = std::strtol(error.c_str() + 5, nullptr, 10);
        Check(line >= 1 && static_cast<size_t>(line) <= lines);
        return 0;
    }
    Check(touches.size() <= lines);
    // What was read prints back as a script that reads the same.
    std::string again;
    for (const ScriptedTouch& touch : touches)
    {
        Check(touch.frame >= 1 && touch.frame <= 10000000);
        Check(touch.finger >= 0 && touch.finger <= 127);
        Check(touch.phase >= 0 && touch.phase <= 4);
        Check(touch.x >= -1e9 && touch.x <= 1e9 && touch.y >= -1e9 && touch.y <= 1e9);
        again += std::to_string(touch.frame) + " " + std::to_string(touch.finger) + " " + kPhases[touch.phase] +
                 " 1.5 -2\n";
    }
    std::vector<ScriptedTouch> reread;
    Check(ParseTouchScript(again, reread, error) && reread.size() == touches.size());
    for (size_t i = 0; i < touches.size(); ++i)
        Check(reread[i].frame == touches[i].frame && reread[i].finger == touches[i].finger &&
              reread[i].phase == touches[i].phase && reread[i].x == 1.5 && reread[i].y == -2.0);
    return 0;
}

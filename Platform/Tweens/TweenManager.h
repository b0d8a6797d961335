#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Tween;

// Owns every live tween and ticks them, once a frame after the scripts' Update, in scaled time.
// Main thread only, like the scripts that start them.
class TweenManager
{
public:
    static TweenManager& Get();

    // Takes the tween over; it runs from the next tick on.
    Tween* Add(Tween* tween);
    // The live tween Add gave the serial, or null: holders keep serials, since a killed tween is
    // deleted at the next tick.
    Tween* Find(uint64_t serial) const;
    void Update(float deltaTime);
    // Every tween still alive, killed or not yet swept ones left out.
    void ForEach(const std::function<void(Tween&)>& visit);
    size_t Count() const;
    // Deletes every tween at once: the end of a test, or a world torn down.
    void Clear();

private:
    struct Entry
    {
        Tween* tween;
        bool fresh;
    };
    std::vector<Entry> m_Tweens;
    uint64_t m_LastSerial = 0;
};

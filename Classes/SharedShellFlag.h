#pragma once
#include <atomic>

// A shell flag the main thread sets and the presenting thread reads (the render thread with Metal).
// Copies take the value, so the shell state it sits in can still be reset by assignment.
class SharedShellFlag
{
public:
    SharedShellFlag(bool value = false);
    SharedShellFlag(const SharedShellFlag& other);
    SharedShellFlag& operator=(const SharedShellFlag& other);
    SharedShellFlag& operator=(bool value);
    operator bool() const { return m_Value.load(); }

private:
    std::atomic<bool> m_Value;
};

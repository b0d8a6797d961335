#pragma once
#include <cstdlib>
#include <string>
#include <vector>

// Sets or clears environment variables for one scope and puts the old values back after it.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
        {
            if (it->wasSet)
                ::setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                ::unsetenv(it->name.c_str());
        }
    }

    // Null clears the variable.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_Saved.push_back(Saved{name, old != nullptr ? old : "", old != nullptr});
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    struct Saved
    {
        std::string name;
        std::string value;
        bool wasSet;
    };
    std::vector<Saved> m_Saved;
};

#pragma once
#include <cstdint>

struct ScriptingObject;

// A managed throw in flight. It holds a strong handle so that the exception object survives a
// collection while the C++ exception (in memory the collector does not scan) unwinds.
class ManagedException
{
public:
    explicit ManagedException(ScriptingObject* exception);
    ManagedException(const ManagedException& other);
    ManagedException& operator=(const ManagedException&) = delete;
    ~ManagedException();

    ScriptingObject* GetException() const;

private:
    uint32_t m_Handle;
};

// The exception made at start-up for an exhausted heap: raising it allocates nothing.
[[noreturn]] void RaiseOutOfMemory();
void CreateOutOfMemoryException();
// Raises namespace.name of the core library with the message.
[[noreturn]] void RaiseCorlibException(const char* namespaze, const char* name, const char* message);
// System.ArgumentException with the message and the parameter's name.
[[noreturn]] void RaiseArgumentException(const char* message, const char* parameter);

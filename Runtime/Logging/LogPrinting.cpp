/*
 * Carries formatted text to its final outputs. The five printers wrap their arguments and meet in
 * VPrintfWithLogType, which offers the text to the hook and then writes it to the chosen stream.
 * Print listeners are a separate path: PrintToLogListeners calls the nodes of a linked list and
 * itself touches neither hook nor stream. PrintMultilineToConsole cuts text into lines and sends
 * each through PrintfConsole.
 */
#include "Runtime/Logging/LogAssert.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Written during start-up only; read from any thread that logs.
// Set by the main thread while loading threads print.
std::atomic<LogPrintHook> s_PrintHook{nullptr};
std::atomic<FILE*> s_OutputStream{nullptr};

struct PrintListenerNode
{
    LogPrintListener listener;
    PrintListenerNode* next;
    PrintListenerNode* previous;
};

// Circular list around a sentinel; constant-initialised to the empty list on first touch.
PrintListenerNode s_ListenerRoot = {nullptr, nullptr, nullptr};

void EnsureListenerRoot()
{
    // Later calls find next set, to a node or to the root itself, so they keep the listeners
    // already added.
    if (s_ListenerRoot.next == nullptr)
    {
        s_ListenerRoot.next = &s_ListenerRoot;
        s_ListenerRoot.previous = &s_ListenerRoot;
    }
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}
} // namespace

void SetPrintHook(LogPrintHook hook)
{
    s_PrintHook.store(hook);
}

void SetLogOutputStream(FILE* stream)
{
    s_OutputStream.store(stream);
}

void VPrintfWithLogType(LogType type, const char* format, va_list args)
{
    // Loaded once, so a change of hook between the test and the call cannot leave a null pointer
    // here.
    if (LogPrintHook hook = s_PrintHook.load())
    {
        // The hook may use up the list it is given, and vfprintf below needs args untouched.
        va_list hookArgs;
        va_copy(hookArgs, args);
        bool alsoToStream = hook(type, format, hookArgs);
        va_end(hookArgs);
        if (!alsoToStream)
            return;
    }
    FILE* stream = s_OutputStream.load();
    if (stream == nullptr)
        stream = stdout;
    std::vfprintf(stream, format, args);
    // Flushed each time so that the text is not left in the buffer if the process dies.
    std::fflush(stream);
}

// va_start works only inside the variadic function itself, so each printer needs its own full
// body.
#define DEFINE_LOG_PRINTER(name, type)                                                                                 \
    void name(const char* format, ...)                                                                                 \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        VPrintfWithLogType(type, format, args);                                                                        \
        va_end(args);                                                                                                  \
    }

DEFINE_LOG_PRINTER(PrintfError, kLogTypeError)
DEFINE_LOG_PRINTER(PrintfAssert, kLogTypeAssert)
DEFINE_LOG_PRINTER(PrintfWarning, kLogTypeWarning)
DEFINE_LOG_PRINTER(PrintfLog, kLogTypeLog)
DEFINE_LOG_PRINTER(PrintfConsole, kLogTypeDebug)

#undef DEFINE_LOG_PRINTER

void AddPrintToLogListener(LogPrintListener listener)
{
    EnsureListenerRoot();
    // Linked in at the tail, so listeners are called in the order they were added. Duplicates are
    // not checked for: one added twice is called twice and needs two removals.
    PrintListenerNode* node = VZ_NEW(PrintListenerNode, kMemLog)();
    node->listener = listener;
    node->next = &s_ListenerRoot;
    node->previous = s_ListenerRoot.previous;
    s_ListenerRoot.previous->next = node;
    s_ListenerRoot.previous = node;
}

void RemovePrintToLogListener(LogPrintListener listener)
{
    EnsureListenerRoot();
    for (PrintListenerNode* node = s_ListenerRoot.next; node != &s_ListenerRoot; node = node->next)
    {
        if (node->listener != listener)
            continue;
        node->previous->next = node->next;
        node->next->previous = node->previous;
        VZ_DELETE(node, kMemLog);
        return;
    }
}

void CleanupPrintToLogListeners()
{
    EnsureListenerRoot();
    PrintListenerNode* node = s_ListenerRoot.next;
    while (node != &s_ListenerRoot)
    {
        PrintListenerNode* next = node->next;
        VZ_DELETE(node, kMemLog);
        node = next;
    }
    // Linking the root to itself leaves a valid empty list, so listeners can be added again.
    s_ListenerRoot.next = &s_ListenerRoot;
    s_ListenerRoot.previous = &s_ListenerRoot;
}

void PrintToLogListeners(LogType type, const char* format, ...)
{
    // Null until something first touches the list; the loop would otherwise follow a null pointer.
    if (s_ListenerRoot.next == nullptr)
        return;
    for (PrintListenerNode* node = s_ListenerRoot.next; node != &s_ListenerRoot; node = node->next)
    {
        va_list args;
        // Restarted for each listener, since each one may use up its list.
        va_start(args, format);
        node->listener(type, format, args);
        va_end(args);
    }
}

void PrintMultilineToConsole(const char* text, int maxLineLength)
{
    // A zero or negative maximum would cut empty pieces forever; treat it like the default.
    size_t maximum = maxLineLength > 0 ? static_cast<size_t>(maxLineLength) : 1023;
    if (text == nullptr)
        return;

    const char* p = text;
    while (IsLineBreak(*p))
        ++p;
    // The device start prints its whole extension list through here, one long line: look for a line
    // end only as far as one piece reaches, and print each piece in place.
    const char* const end = p + std::strlen(p);
    while (p != end)
    {
        // One character more than a piece, to tell a line that just fits from one that is too
        // long. With maximum 4, "abcd\nef" has its break at 4 and "abcd" counts as a full line,
        // while "abcdef" gives length 5 and is printed as "abcd", then "ef".
        const size_t window = std::min(static_cast<size_t>(end - p), maximum + 1);
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', window));
        const size_t beforeNewline = newline != nullptr ? static_cast<size_t>(newline - p) : window;
        const char* carriage = static_cast<const char*>(std::memchr(p, '\r', beforeNewline));
        const size_t length = carriage != nullptr ? static_cast<size_t>(carriage - p) : beforeNewline;
        bool cut = length > maximum;
        size_t taken = cut ? maximum : length;
        PrintfConsole("%.*s\n", static_cast<int>(taken), p);
        p += taken;
        if (!cut)
        {
            // Skips a whole run of breaks, so "\r\n" counts as one and blank lines are not
            // printed. After a cut the next character is text.
            while (IsLineBreak(*p))
                ++p;
        }
    }
}

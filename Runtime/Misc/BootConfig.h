#pragma once
#include <cstddef>

// Options needed before anything else starts: "boot.config" from the player's "Data" folder, then the
// command line over it. Keys keep their insertion order and compare ignoring ASCII case; a key may
// have any number of values. Entries come from the C heap: the configuration is built before the
// memory manager is set up and lives until process exit.
class BootConfig
{
public:
    BootConfig() = default;
    ~BootConfig() { Clear(); }
    BootConfig(const BootConfig&) = delete;
    BootConfig& operator=(const BootConfig&) = delete;

    bool HasKey(const char* key) const;
    // Null when the key is absent or has no value at that index.
    const char* GetValue(const char* key, size_t index) const;
    // Creates the key if absent and drops its values; then adds the value when one is given.
    void Set(const char* key, const char* value);
    // Creates the key if absent; then adds the value at the end when one is given.
    void Append(const char* key, const char* value);
    void Clear();

    // Arguments after the program name: "-name" starts a key (dropping its earlier values), anything
    // else, including "-" alone and negative numbers, is a value of the current key. Values before the
    // first key belong to the empty key.
    void ParseCommandLine(const char* const* arguments, int count);
    // "key = value" lines of a NUL-terminated text. A line without "=" adds its key with an empty value.
    void ParseConfigText(const char* text);

private:
    struct Value;
    struct Key;

    Key* FindKey(const char* key, size_t length) const;
    Key* FindOrCreateKey(const char* key, size_t length);
    void AppendValue(Key& key, const char* value, size_t length);
    static void FreeValues(Key& key);

    Key* m_FirstKey = nullptr;
};

// The process-wide configuration that the typed parameters read.
BootConfig& GetBootConfig();

// Reads the file named by the printf-style path into the configuration (replacing what it held), then
// the arguments over it. False when the file cannot be read; the configuration is then left untouched
// and the caller parses the arguments alone.
bool LoadBootConfig(const char* const* arguments, int count, const char* pathFormat, ...)
    __attribute__((format(printf, 3, 4)));
bool LoadBootConfig(BootConfig& config, const char* const* arguments, int count, const char* path);

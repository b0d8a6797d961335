#pragma once
#include <map>
#include "Platform/Foundation/PreferencesStore.h"

// The Linux stand-in of the platform's user-defaults store: the values live in memory and Sync
// replaces one file atomically (a temporary file of that save's own beside it, flushed, then renamed
// over it), under a lock that players sharing the folder take in turn, so a failed or interrupted
// save leaves the last saved file whole. A set fails when the store's folder cannot be made, as
// nothing set there could ever be saved.
class FileDefaultsStore : public PreferencesStore
{
public:
    // Reads the file when it exists; a damaged file is reported and read as empty.
    explicit FileDefaultsStore(const core::string& filePath);

    bool SetInt(const core::string& key, int32_t value) override;
    bool SetFloat(const core::string& key, float value) override;
    bool SetString(const core::string& key, const core::string& value) override;
    bool GetInt(const core::string& key, int32_t& value) const override;
    bool GetFloat(const core::string& key, float& value) const override;
    bool GetString(const core::string& key, core::string& value) const override;
    bool HasKey(const core::string& key) const override;
    void DeleteAll() override;
    bool Sync() override;

    const core::string& GetFilePath() const { return m_FilePath; }
    // The end of the names of the temporary files Sync writes first ("<file>.XXXXXX.tmp").
    static constexpr const char* kTemporarySuffix = ".tmp";
    // Beside the file: the lock every save holds.
    static constexpr const char* kLockSuffix = ".lock";

private:
    enum ValueType : uint8_t
    {
        kInteger = 1,
        kFloat = 2,
        kString = 3,
    };
    struct Value
    {
        ValueType type;
        int32_t integer;
        float real;
        core::string text;
    };
    typedef std::map<core::string, Value, StringLessThan> ValueMap;

    bool Set(const core::string& key, const Value& value);
    const Value* Find(const core::string& key, ValueType type) const;
    bool FolderIsUsable() const;
    void Load();

    core::string m_FilePath;
    ValueMap m_Values;
    bool m_Dirty;
};

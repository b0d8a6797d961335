#pragma once
#include <map>
#include <vector>
#include "Platform/Foundation/PreferencesStore.h"

// The Linux stand-in of the platform's user-defaults store: the values live in memory and Sync
// replaces one file atomically (a temporary file of that save's own beside it, flushed, then renamed
// over it), under a lock that players sharing the folder take in turn, so a failed or interrupted
// save leaves the last saved file whole. Before the file is replaced, the whole file it replaces
// becomes the last good copy beside it. A set fails when the store's folder cannot be made, as
// nothing set there could ever be saved.
class FileDefaultsStore : public PreferencesStore
{
public:
    // Reads the file when it exists. A damaged or unreadable file is set aside, reported, and the
    // last good copy read instead (nothing when there is none), so no save ever replaces the
    // progress it held with a fresh start.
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
    // Beside the file: the last good copy before the latest save, the lock every save holds, and
    // the name a damaged file is set aside under (the damaged file's name with this appended).
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kLockSuffix = ".lock";
    static constexpr const char* kDamagedSuffix = ".damaged";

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
    enum FileState
    {
        kMissing,
        kWhole,
        kDamaged,
        kUnreadable,
    };

    static std::vector<uint8_t> Serialize(const ValueMap& values);
    static bool Parse(const std::vector<uint8_t>& bytes, ValueMap& values);
    // The file's values when whole; errno tells why when unreadable.
    static FileState ReadFile(const core::string& path, std::vector<uint8_t>& bytes, ValueMap& values);
    bool Set(const core::string& key, const Value& value);
    const Value* Find(const core::string& key, ValueType type) const;
    bool FolderIsUsable() const;
    void Load();
    void KeepLastGoodCopy();

    core::string m_FilePath;
    ValueMap m_Values;
    bool m_Dirty;
};

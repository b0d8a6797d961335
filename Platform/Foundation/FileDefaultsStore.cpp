#include "Platform/Foundation/FileDefaultsStore.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// "VZPF", a version, the entry count, then per entry: type byte, key (length, bytes), value
// (4 bytes, or length and bytes for a string). Little-endian throughout.
const char kMagic[4] = {'V', 'Z', 'P', 'F'};
constexpr uint32_t kVersion = 1;

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const core::string& text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.c_str(), text.c_str() + text.size());
}

// Every read is checked against the end, so a short or hostile file fails instead of reading past.
class Cursor
{
public:
    Cursor(const uint8_t* data, size_t size) : m_Data(data), m_Size(size), m_Offset(0) {}

    bool ReadU8(uint8_t& value)
    {
        if (m_Size - m_Offset < 1)
            return false;
        value = m_Data[m_Offset++];
        return true;
    }
    bool ReadU32(uint32_t& value)
    {
        if (m_Size - m_Offset < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_Data[m_Offset + i]) << (8 * i);
        m_Offset += 4;
        return true;
    }
    bool ReadText(core::string& text)
    {
        uint32_t length;
        if (!ReadU32(length) || m_Size - m_Offset < length)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Data + m_Offset), length);
        m_Offset += length;
        return true;
    }
    bool AtEnd() const { return m_Offset == m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset;
};

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, bool& missing)
{
    missing = false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        // A file where a folder of the path should be: nothing is there either.
        missing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    uint8_t buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

bool IsFolder(const char* path)
{
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Like mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const core::string& path)
{
    if (path.empty() || IsFolder(path.c_str()))
        return !path.empty();
    const core::string parent = DeleteLastPathNameComponent(path);
    if (!parent.empty() && parent != path && !MakeFolders(parent))
        return false;
    return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsFolder(path.c_str()));
}

// What failed, with the errno it left.
struct Failure
{
    const char* step;
    int error;
};

Failure Failed(const char* step)
{
    return Failure{step, errno};
}

// Held by every save and by the setting aside of a damaged file, so that players sharing the folder
// take turns; the kernel drops it with a killed holder.
class PreferencesLock
{
public:
    explicit PreferencesLock(const core::string& path) : m_Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        int result = -1;
        while (m_Fd >= 0 && (result = ::flock(m_Fd, LOCK_EX)) != 0 && errno == EINTR)
        {
        }
        if (m_Fd >= 0 && result != 0)
        {
            const int error = errno;
            ::close(m_Fd);
            m_Fd = -1;
            errno = error;
        }
    }
    ~PreferencesLock()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    PreferencesLock(const PreferencesLock&) = delete;
    PreferencesLock& operator=(const PreferencesLock&) = delete;

    bool Held() const { return m_Fd >= 0; }

private:
    int m_Fd;
};

// Between the target's name and the temporary suffix: what makes each save's file its own.
const char kUniquePart[] = ".XXXXXX";

// The bytes go to a temporary file of this save's own, so that two players never write into one,
// flushed, then renamed over the target: a reader only ever finds a whole file.
Failure ReplaceWhole(const core::string& target, const std::vector<uint8_t>& bytes)
{
    const char* suffix = FileDefaultsStore::kTemporarySuffix;
    std::string temporary = std::string(target.c_str()) + kUniquePart + suffix;
    const int fd = ::mkostemps(&temporary[0], static_cast<int>(std::strlen(suffix)), O_CLOEXEC);
    if (fd < 0)
        return Failed("create the temporary file");
    Failure failure{nullptr, 0};
    // As the file was made before; mkostemps makes it private to the user.
    if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0)
        failure = Failed("write the temporary file");
    if (::close(fd) != 0 && failure.step == nullptr)
        failure = Failed("write the temporary file");
    if (failure.step == nullptr && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = Failed("replace the preferences file");
    if (failure.step != nullptr)
        ::unlink(temporary.c_str());
    return failure;
}

// Makes the renames done in the folder durable.
void SyncFolder(const core::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

// Only called under the lock, where no save is writing: every temporary file of the store's found
// then is one that a killed save left.
void DeleteLeftoverTemporaries(const core::string& folder, const core::string& fileName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = std::string(fileName.c_str()) + ".";
    const std::string suffix = FileDefaultsStore::kTemporarySuffix;
    const size_t length = fileName.size() + std::strlen(kUniquePart) + suffix.size();
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() == length && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(length - suffix.size(), suffix.size(), suffix) == 0)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

// Moves a damaged file out of the way of the next save, kept as it was found; the words for the log.
core::string SetAside(const core::string& path)
{
    const core::string aside = path + FileDefaultsStore::kDamagedSuffix;
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return Format("could not set it aside (%s)", std::strerror(errno));
    return Format("set aside as '%s'", aside.c_str());
}

core::string WhatIsWrong(const char* what, const core::string& path, bool unreadable, int error)
{
    return unreadable ? Format("Could not read the %s '%s' (%s)", what, path.c_str(), std::strerror(error))
                      : Format("The %s '%s' is damaged", what, path.c_str());
}
} // namespace

FileDefaultsStore::FileDefaultsStore(const core::string& filePath) : m_FilePath(filePath), m_Dirty(false)
{
    Load();
}

std::vector<uint8_t> FileDefaultsStore::Serialize(const ValueMap& values)
{
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof(kMagic));
    PutU32(bytes, kVersion);
    PutU32(bytes, static_cast<uint32_t>(values.size()));
    for (const ValueMap::value_type& entry : values)
    {
        bytes.push_back(entry.second.type);
        PutText(bytes, entry.first);
        uint32_t bits = 0;
        switch (entry.second.type)
        {
        case kInteger:
            PutU32(bytes, static_cast<uint32_t>(entry.second.integer));
            break;
        case kFloat:
            std::memcpy(&bits, &entry.second.real, sizeof(bits));
            PutU32(bytes, bits);
            break;
        case kString:
            PutText(bytes, entry.second.text);
            break;
        }
    }
    return bytes;
}

bool FileDefaultsStore::Parse(const std::vector<uint8_t>& bytes, ValueMap& values)
{
    Cursor cursor(bytes.data(), bytes.size());
    bool valid = bytes.size() >= sizeof(kMagic) && std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) == 0;
    uint32_t version = 0;
    uint32_t count = 0;
    if (valid)
    {
        for (size_t i = 0; i < sizeof(kMagic); ++i)
        {
            uint8_t skipped;
            cursor.ReadU8(skipped);
        }
        valid = cursor.ReadU32(version) && version == kVersion && cursor.ReadU32(count);
    }
    for (uint32_t i = 0; valid && i < count; ++i)
    {
        uint8_t type = 0;
        core::string key;
        Value value{kInteger, 0, 0.0f, core::string()};
        uint32_t bits = 0;
        valid = cursor.ReadU8(type) && cursor.ReadText(key);
        if (!valid)
            break;
        value.type = static_cast<ValueType>(type);
        switch (type)
        {
        case kInteger:
            valid = cursor.ReadU32(bits);
            value.integer = static_cast<int32_t>(bits);
            break;
        case kFloat:
            valid = cursor.ReadU32(bits);
            std::memcpy(&value.real, &bits, sizeof(bits));
            break;
        case kString:
            valid = cursor.ReadText(value.text);
            break;
        default:
            valid = false;
            break;
        }
        if (valid)
            values[key] = value;
    }
    return valid && cursor.AtEnd();
}

FileDefaultsStore::FileState FileDefaultsStore::ReadFile(const core::string& path, std::vector<uint8_t>& bytes,
                                                         ValueMap& values)
{
    bytes.clear();
    values.clear();
    bool missing = false;
    if (!ReadWholeFile(path.c_str(), bytes, missing))
        return missing ? kMissing : kUnreadable;
    if (!Parse(bytes, values))
    {
        values.clear();
        return kDamaged;
    }
    return kWhole;
}

void FileDefaultsStore::Load()
{
    std::vector<uint8_t> bytes;
    ValueMap values;
    FileState state = ReadFile(m_FilePath, bytes, values);
    if (state == kWhole)
        m_Values.swap(values);
    if (state == kWhole || state == kMissing)
        return;

    // Another player may be replacing the file right now: look again under the lock before setting
    // it aside. Without the lock (a folder that cannot be written) there is no such save either.
    PreferencesLock lock(m_FilePath + kLockSuffix);
    state = ReadFile(m_FilePath, bytes, values);
    const int error = errno;
    if (state == kWhole)
    {
        m_Values.swap(values);
        return;
    }
    // Missing now: a player that found it damaged just set it aside. Either way the copy is next.
    core::string report;
    if (state != kMissing)
        report = WhatIsWrong("preferences file", m_FilePath, state == kUnreadable, error) + "; " + SetAside(m_FilePath);

    const core::string copy = m_FilePath + kBackupSuffix;
    state = ReadFile(copy, bytes, values);
    const int copyError = errno;
    if (state == kWhole)
        m_Values.swap(values);
    if (!report.empty())
        ErrorString((report + (state == kWhole ? Format("; read the last good copy '%s'", copy.c_str())
                                               : core::string("; no good copy is left, so it is read as empty")))
                        .c_str());
    if (state == kDamaged || state == kUnreadable)
        ErrorString(
            (WhatIsWrong("last good copy", copy, state == kUnreadable, copyError) + "; " + SetAside(copy)).c_str());
}

// The file about to be replaced becomes the last good copy when it is whole; a damaged one is set
// aside instead, so that the copy is never a damaged file. A hard link costs no second write; where
// the file system has none, the copy is written out.
void FileDefaultsStore::KeepLastGoodCopy()
{
    std::vector<uint8_t> bytes;
    ValueMap values;
    const FileState state = ReadFile(m_FilePath, bytes, values);
    if (state == kMissing)
        return;
    if (state != kWhole)
    {
        const core::string wrong = WhatIsWrong("preferences file", m_FilePath, state == kUnreadable, errno);
        ErrorString((wrong + "; " + SetAside(m_FilePath) + " before saving over it").c_str());
        return;
    }
    const core::string copy = m_FilePath + kBackupSuffix;
    const core::string linked = copy + kTemporarySuffix;
    ::unlink(linked.c_str());
    const bool kept = ::link(m_FilePath.c_str(), linked.c_str()) == 0 && ::rename(linked.c_str(), copy.c_str()) == 0;
    // A rename between two names of one file (the copy is this file already) leaves both.
    ::unlink(linked.c_str());
    if (kept)
        return;
    const Failure failure = ReplaceWhole(copy, bytes);
    // The save goes on: the copy it leaves is older, but whole.
    if (failure.step != nullptr)
        WarningString(Format("Could not keep the last good copy of the preferences in '%s': could not %s (%s)",
                             copy.c_str(), failure.step, std::strerror(failure.error))
                          .c_str());
}

bool FileDefaultsStore::FolderIsUsable() const
{
    return MakeFolders(DeleteLastPathNameComponent(m_FilePath));
}

bool FileDefaultsStore::Set(const core::string& key, const Value& value)
{
    if (!FolderIsUsable())
        return false;
    m_Values[key] = value;
    m_Dirty = true;
    return true;
}

bool FileDefaultsStore::SetInt(const core::string& key, int32_t value)
{
    return Set(key, Value{kInteger, value, 0.0f, core::string()});
}

bool FileDefaultsStore::SetFloat(const core::string& key, float value)
{
    return Set(key, Value{kFloat, 0, value, core::string()});
}

bool FileDefaultsStore::SetString(const core::string& key, const core::string& value)
{
    return Set(key, Value{kString, 0, 0.0f, value});
}

const FileDefaultsStore::Value* FileDefaultsStore::Find(const core::string& key, ValueType type) const
{
    ValueMap::const_iterator found = m_Values.find(key);
    return found != m_Values.end() && found->second.type == type ? &found->second : nullptr;
}

bool FileDefaultsStore::GetInt(const core::string& key, int32_t& value) const
{
    const Value* found = Find(key, kInteger);
    if (found != nullptr)
        value = found->integer;
    return found != nullptr;
}

bool FileDefaultsStore::GetFloat(const core::string& key, float& value) const
{
    const Value* found = Find(key, kFloat);
    if (found != nullptr)
        value = found->real;
    return found != nullptr;
}

bool FileDefaultsStore::GetString(const core::string& key, core::string& value) const
{
    const Value* found = Find(key, kString);
    if (found != nullptr)
        value = found->text;
    return found != nullptr;
}

bool FileDefaultsStore::HasKey(const core::string& key) const
{
    return m_Values.find(key) != m_Values.end();
}

void FileDefaultsStore::DeleteAll()
{
    if (!m_Values.empty())
        m_Dirty = true;
    m_Values.clear();
}

bool FileDefaultsStore::Sync()
{
    if (!m_Dirty)
        return true;

    const std::vector<uint8_t> bytes = Serialize(m_Values);
    const core::string folder = DeleteLastPathNameComponent(m_FilePath);
    Failure failure{nullptr, 0};
    if (!MakeFolders(folder))
        failure = Failed("create the folder");
    else
    {
        PreferencesLock lock(m_FilePath + kLockSuffix);
        if (!lock.Held())
            failure = Failed("lock the preferences file");
        else
        {
            DeleteLeftoverTemporaries(folder, GetLastPathNameComponent(m_FilePath));
            KeepLastGoodCopy();
            failure = ReplaceWhole(m_FilePath, bytes);
            if (failure.step == nullptr)
                SyncFolder(folder);
        }
    }
    if (failure.step != nullptr)
    {
        ErrorString(Format("Could not save the preferences to '%s': could not %s (%s)", m_FilePath.c_str(),
                           failure.step, std::strerror(failure.error))
                        .c_str());
        return false;
    }
    m_Dirty = false;
    return true;
}

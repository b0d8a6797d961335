#pragma once
#include "PlatformDependent/iPhonePlayer/VideoDataProvider.h"
#include "Runtime/Utilities/CoreString.h"

class File;

// A byte range of a file read through the engine's file layer. Reads move the file's one position,
// so callers serialise them.
class VideoDataFileProvider : public VideoDataProvider
{
public:
    VideoDataFileProvider();
    ~VideoDataFileProvider() override;
    VideoDataFileProvider(const VideoDataFileProvider&) = delete;
    VideoDataFileProvider& operator=(const VideoDataFileProvider&) = delete;

    bool Init(const char* path, uint64_t offset, uint64_t size) override;
    uint64_t Read(uint64_t count, void* buffer) override;
    uint64_t ReadAt(uint64_t position, uint64_t count, void* buffer) override;
    bool Seek(uint64_t position) override;
    uint64_t GetSize() const override { return m_Size; }
    uint64_t GetPosition() const override;

    const core::string& GetPath() const { return m_Path; }
    uint64_t GetOffset() const { return m_Offset; }

private:
    void CloseFile();
    bool HasOpenFile() const;

    File* m_File = nullptr;
    core::string m_Path;
    uint64_t m_Size = 0;
    uint64_t m_Offset = 0;
};

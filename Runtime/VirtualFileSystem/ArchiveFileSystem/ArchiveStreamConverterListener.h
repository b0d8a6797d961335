#pragma once

class ArchiveStorageConverter;
struct ArchiveStorageContents;

// What a bundle loader does while its archive is being converted.
class IArchiveStorageConverterListener
{
public:
    virtual ~IArchiveStorageConverterListener() {}

    // Header, block list and (where present) directory are parsed. The listener opens the output
    // here (ArchiveStorageConverter::OpenOutput); false aborts the conversion.
    virtual bool OnHeaderRead(ArchiveStorageConverter& converter, const ArchiveStorageContents& source) = 0;
    // The directory is known: at once for "VuruzFS", after the first decoded bytes for "VuruzWeb".
    virtual bool OnDirectoryRead(ArchiveStorageConverter& converter, const ArchiveStorageContents& source) = 0;
};

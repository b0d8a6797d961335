// Another run of the application, for the vendor identifier's tests:
//   <library folder>   prints the vendor identifier that run gets ("" for no library folder)
#include <cstdio>
#include "Platform/Device/VendorIdentifier.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
const char* s_LibraryFolder = "";

core::string LibraryFolder()
{
    return core::string(s_LibraryFolder);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <library folder>\n", argv[0]);
        return 2;
    }
    s_LibraryFolder = argv[1];
    ShellPathFunctions functions = {};
    functions.libraryPath = &LibraryFolder;
    SetShellPathFunctions(functions);
    std::printf("%s\n", GetVendorIdentifier().c_str());
    return 0;
}

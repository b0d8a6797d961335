// The options every program of an AddressSanitizer build starts with; ASAN_OPTIONS still overrides them.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    // The sanitizer follows each module's dynamically allocated thread-local block through
    // __tls_get_addr so that the leak check scans it, and guesses the block's bounds from the header
    // that glibc 2.19 put in front of such blocks. This glibc takes them from malloc: a block that
    // lands 16 bytes past a page start is taken for one with that header, the sanitizer's own chunk
    // header is read as its bounds, and the leak check dies scanning them (Mesa's llvmpipe loads
    // libLLVM, which has such a block). Without the interception the blocks are heap blocks like any
    // other, which the leak check reaches through the thread's block vector.
    // The suppressed leaks below are not listed at exit: tools that check a program's standard error
    // would read the list as output.
    return "intercept_tls_get_addr=0:print_suppressions=0";
}

// Leaks of the libraries we call, not ours to mend: fontconfig loses a block of its own while it parses
// the system's configuration files in FcInit (seen from the label checks' font look-up). The player
// links fontconfig's archive, where the library is no module of its own: its functions are named.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:^Fc\n";
}

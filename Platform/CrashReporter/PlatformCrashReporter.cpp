/*
 * Catches fatal signals, writes a crash report from inside the handler and then gives the signal
 * to whoever handled it before. The path has to be set first; Enable then records the loaded
 * images, provides an alternate stack and installs the handler, which works from the file-scope
 * state prepared this way. Records are length-prefixed protobuf messages, so each is measured with
 * descriptor -1 before it is written to the file. The file survives the process, and a later run
 * can test for it, load it and purge it. Publication flags and counts are atomics because a crash
 * can interrupt any of the setters.
 */
#include "Platform/CrashReporter/PlatformCrashReporter.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>
#include "Platform/CrashReporter/CrashReportFields.h"
#include "Platform/CrashReporter/ProtobufWireWriter.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
// A signal's position here is also its index in s_Previous.
constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr size_t kCaughtSignalCount = sizeof(kCaughtSignals) / sizeof(kCaughtSignals[0]);
// Images beyond this number are left out of the report.
constexpr size_t kMaxImages = 512;
constexpr size_t kMaxFrames = 128;
constexpr size_t kAlternateStackSize = 64 * 1024;

// Fixed arrays keep the handler away from the heap. The uuid holds 40 hex digits, enough for a
// 20-byte build identifier, and a terminator.
struct ImageRecord
{
    char name[512];
    char uuid[41];
    uint64_t baseAddress;
    uint64_t size;
};

// Everything the handler reads is prepared here beforehand: it allocates nothing and takes no lock.
struct sigaction s_Previous[kCaughtSignalCount];
// An empty string means that no path has been set.
char s_LivePath[4096];
CrashReporterCallbacks s_Callbacks;
std::atomic<bool> s_HasCallbacks{false};
std::atomic<bool> s_Enabled{false};
// Set by the first crash and never cleared, so a process writes at most one report.
std::atomic<bool> s_Handling{false};
ImageRecord s_Images[kMaxImages];
std::atomic<size_t> s_ImageCount{0};
// Only the one handler that wins s_Handling fills this, and being static it takes no room on the
// small signal stack.
uint64_t s_Frames[kMaxFrames];

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "UNKNOWN";
    }
}

// Codes for sent signals mean the same for each signal and are tested first. The others share
// numbers, for instance 1 is SEGV_MAPERR for SIGSEGV but FPE_INTDIV for SIGFPE, so the signal has
// to be compared too. Null means unnamed, and the caller falls back to FormatCode.
const char* SignalCodeName(int signal, int code)
{
    switch (code)
    {
    case SI_USER: return "SI_USER";
    case SI_TKILL: return "SI_TKILL";
    case SI_QUEUE: return "SI_QUEUE";
    default: break;
    }
    if (signal == SIGSEGV && code == SEGV_MAPERR) return "SEGV_MAPERR";
    if (signal == SIGSEGV && code == SEGV_ACCERR) return "SEGV_ACCERR";
    if (signal == SIGBUS && code == BUS_ADRALN) return "BUS_ADRALN";
    if (signal == SIGBUS && code == BUS_ADRERR) return "BUS_ADRERR";
    if (signal == SIGBUS && code == BUS_OBJERR) return "BUS_OBJERR";
    if (signal == SIGILL && code == ILL_ILLOPC) return "ILL_ILLOPC";
    if (signal == SIGILL && code == ILL_ILLOPN) return "ILL_ILLOPN";
    if (signal == SIGILL && code == ILL_PRVOPC) return "ILL_PRVOPC";
    if (signal == SIGFPE && code == FPE_INTDIV) return "FPE_INTDIV";
    if (signal == SIGFPE && code == FPE_FLTDIV) return "FPE_FLTDIV";
    if (signal == SIGFPE && code == FPE_FLTINV) return "FPE_FLTINV";
    if (signal == SIGTRAP && code == TRAP_BRKPT) return "TRAP_BRKPT";
    if (signal == SIGTRAP && code == TRAP_TRACE) return "TRAP_TRACE";
    return nullptr;
}

// Decimal text of a code the table does not name, into the caller's buffer.
const char* FormatCode(int code, char (&buffer)[16])
{
    char digits[16];
    size_t count = 0;
    // Negating as unsigned also works for the smallest int, whose positive counterpart does not
    // fit an int. The longest text has 11 characters and a terminator.
    unsigned value = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
    // Digits come out lowest first and are reversed below: -60 yields 0, 6 and is written as -60.
    // The body runs at least once, so 0 prints as a digit.
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    size_t at = 0;
    if (code < 0)
        buffer[at++] = '-';
    while (count > 0)
        buffer[at++] = digits[--count];
    buffer[at] = '\0';
    return buffer;
}

// A read that cannot fault: the kernel copies, and answers an error for an unmapped address.
bool ReadWord(uint64_t address, uint64_t& value)
{
    iovec local = {&value, sizeof(value)};
    iovec remote = {reinterpret_cast<void*>(address), sizeof(value)};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(sizeof(value));
}

// The interrupted instruction, then the return addresses of the frame-pointer chain for as long as
// it reads and climbs the stack.
size_t CollectFrames(const ucontext_t* context)
{
    if (context == nullptr)
        return 0;
#if defined(__x86_64__)
    uint64_t pc = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RIP]);
    uint64_t fp = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RBP]);
#elif defined(__aarch64__)
    uint64_t pc = context->uc_mcontext.pc;
    uint64_t fp = context->uc_mcontext.regs[29];
#else
    uint64_t pc = 0;
    uint64_t fp = 0;
#endif
    size_t count = 0;
    // The interrupted address is stored even when it is 0, so a jump through a null pointer still
    // shows as the first frame.
    s_Frames[count++] = pc;
    while (count < kMaxFrames && fp != 0)
    {
        uint64_t nextFp = 0;
        uint64_t returnAddress = 0;
        // A frame pointer addresses the caller's saved frame pointer, with the return address in
        // the next word. If the kernel refuses the read, the walk ends with the frames found so
        // far.
        if (!ReadWord(fp, nextFp) || !ReadWord(fp + sizeof(uint64_t), returnAddress) || returnAddress == 0)
            break;
        s_Frames[count++] = returnAddress;
        // The chain must climb strictly and by no more than 8 MiB per step, otherwise the next
        // pointer is taken as garbage. From 0x1000, a next value of 0x1040 goes on, while 0x1000
        // itself would loop and ends the walk. The return address was already stored and stays.
        if (nextFp <= fp || nextFp - fp > 8 * 1024 * 1024)
            break;
        fp = nextFp;
    }
    return count;
}

size_t WriteSignalRecord(int fd, const char* name, const char* code, uint64_t address)
{
    // This sum becomes the length prefix, so it must cover exactly the fields and values written
    // below. A mismatch would make the parser misread everything after this record.
    const size_t body = WriteStringField(-1, 1, name) + WriteStringField(-1, 2, code) + WriteVarintField(-1, 3, address);
    size_t count = WriteMessageHeader(fd, kCrashReportSignal, body);
    count += WriteStringField(fd, 1, name);
    count += WriteStringField(fd, 2, code);
    count += WriteVarintField(fd, 3, address);
    return count;
}

// Describes the crashing thread only, as number 0 with the crashed flag set. It reads s_Frames,
// which must not change between the measuring and the writing call.
size_t WriteThreadFields(int fd, size_t frameCount)
{
    size_t count = WriteVarintField(fd, 1, 0);
    count += WriteVarintField(fd, 2, 1);
    for (size_t i = 0; i < frameCount; ++i)
        count += WriteVarintField(fd, 3, s_Frames[i]);
    return count;
}

size_t WriteImageFields(int fd, const ImageRecord& image)
{
    // The operands of + may be evaluated in any order, so the fields may land in the file in any
    // order. The parser goes by field number and does not mind.
    return WriteStringField(fd, 1, image.name) + WriteStringField(fd, 2, image.uuid) +
           WriteVarintField(fd, 3, image.baseAddress) + WriteVarintField(fd, 4, image.size);
}

void WriteLiveReport(int signal, const siginfo_t* info, const ucontext_t* context)
{
    // Truncation replaces a report that is still pending from an earlier run. Only the owner may
    // read the new file.
    const int fd = open(s_LivePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        static const char kMessage[] = "CrashReporter: could not open the live report\n";
        (void)!write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
        return;
    }
    char codeBuffer[16];
    const int code = info != nullptr ? info->si_code : 0;
    const char* codeName = SignalCodeName(signal, code);
    if (codeName == nullptr)
        codeName = FormatCode(code, codeBuffer);
    const uint64_t address = info != nullptr ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
    WriteSignalRecord(fd, SignalName(signal), codeName, address);

    // Collected once, before both passes, so that the measured and the written frames agree.
    const size_t frameCount = CollectFrames(context);
    WriteMessageHeader(fd, kCrashReportThread, WriteThreadFields(-1, frameCount));
    WriteThreadFields(fd, frameCount);

    // The acquire pairs with the release in RefreshLoadedImages, so the records below this count
    // are complete.
    const size_t imageCount = s_ImageCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < imageCount; ++i)
    {
        WriteMessageHeader(fd, kCrashReportImage, WriteImageFields(-1, s_Images[i]));
        WriteImageFields(fd, s_Images[i]);
    }
    // Pushed to the disk and closed before the callback runs, so the report does not depend on
    // what happens next.
    fsync(fd);
    close(fd);
}

size_t SignalIndex(int signal)
{
    for (size_t i = 0; i < kCaughtSignalCount; ++i)
        if (kCaughtSignals[i] == signal)
            return i;
    return kCaughtSignalCount;
}

void PassOn(int signal, siginfo_t* info, void* context)
{
    // The lookup always succeeds here, because OnCrashSignal is installed only for signals in the
    // list. For others SignalIndex would return the count, one past the last slot.
    const size_t index = SignalIndex(signal);
    const struct sigaction previous = s_Previous[index];
    // The two handler members may share storage, so SA_SIGINFO decides which of them may be read.
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
    {
        // If the earlier handler returns, a faulting instruction runs again and the signal comes
        // back here, this time without a second report.
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
    {
        previous.sa_handler(signal);
        return;
    }
    // The default action, also for an ignored one: a fault cannot be ignored.
    struct sigaction fallback;
    memset(&fallback, 0, sizeof(fallback));
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // The signal is blocked while its handler runs, so a raised one stays pending and takes the
    // default action on return.
    sigaction(signal, &fallback, nullptr);
    // A fault runs again on return and ends the process; a sent signal has to be sent again.
    if (info == nullptr || info->si_code <= 0)
        raise(signal);
}

void OnCrashSignal(int signal, siginfo_t* info, void* context)
{
    // The system calls below overwrite errno, which the interrupted code may still need if it
    // resumes.
    const int savedErrno = errno;
    // Only the first crash is written: a fault inside the callback or on a second thread goes on to
    // the earlier handler at once.
    if (!s_Handling.exchange(true))
    {
        ucontext_t* interrupted = static_cast<ucontext_t*>(context);
        WriteLiveReport(signal, info, interrupted);
        if (s_HasCallbacks.load(std::memory_order_acquire) && s_Callbacks.handleSignal != nullptr)
            s_Callbacks.handleSignal(info, interrupted, s_Callbacks.context);
    }
    // Restored before passing on, so the earlier handler also sees the original value.
    errno = savedErrno;
    PassOn(signal, info, context);
}

// Cuts the text to capacity - 1 characters and terminates it; null gives an empty string. The
// capacity must be at least 1.
void CopyText(char* destination, size_t capacity, const char* text)
{
    const size_t length = text != nullptr ? strnlen(text, capacity - 1) : 0;
    if (length > 0)
        memcpy(destination, text, length);
    destination[length] = '\0';
}

void HexText(const uint8_t* bytes, size_t count, char (&out)[41])
{
    static const char kDigits[] = "0123456789abcdef";
    size_t at = 0;
    // The bound leaves room for the terminator: the last pair goes to positions 38 and 39, so
    // input beyond 20 bytes is dropped.
    for (size_t i = 0; i < count && at + 2 < sizeof(out); ++i)
    {
        out[at++] = kDigits[bytes[i] >> 4];
        out[at++] = kDigits[bytes[i] & 15];
    }
    out[at] = '\0';
}

// The GNU build identifier stands in for an image UUID.
void ReadBuildId(const dl_phdr_info* info, ImageRecord& image)
{
    // An image without a build identifier keeps this empty text.
    image.uuid[0] = '\0';
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const uint8_t* note = reinterpret_cast<const uint8_t*>(info->dlpi_addr + header.p_vaddr);
        const uint8_t* end = note + header.p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end)
        {
            const ElfW(Nhdr)* entry = reinterpret_cast<const ElfW(Nhdr)*>(note);
            // Name and description are each padded to four bytes, so a length of 5 takes up 8. The
            // unpadded length is still the one used for the hex text.
            const size_t nameSize = (entry->n_namesz + 3u) & ~3u;
            const size_t descSize = (entry->n_descsz + 3u) & ~3u;
            const uint8_t* name = note + sizeof(ElfW(Nhdr));
            const uint8_t* desc = name + nameSize;
            if (desc + descSize > end)
                break;
            // The name length of 4 includes the terminator, and the compare covers it too.
            if (entry->n_type == NT_GNU_BUILD_ID && entry->n_namesz == 4 && memcmp(name, "GNU", 4) == 0)
            {
                HexText(desc, entry->n_descsz, image.uuid);
                return;
            }
            note = desc + descSize;
        }
    }
}

// Called by dl_iterate_phdr once per loaded object; a nonzero result ends the iteration, which
// happens when the table is full.
int RecordImage(dl_phdr_info* info, size_t, void* data)
{
    size_t& count = *static_cast<size_t*>(data);
    if (count >= kMaxImages)
        return 1;
    // The image spans from its lowest to its highest loadable byte, gaps included. Segments at 0
    // with size 0x1000 and at 0x2000 with size 0x500 give a size of 0x2500.
    uint64_t low = UINT64_MAX;
    uint64_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        low = header.p_vaddr < low ? header.p_vaddr : low;
        high = header.p_vaddr + header.p_memsz > high ? header.p_vaddr + header.p_memsz : high;
    }
    // Without a loadable segment low is still above high. The object is skipped and its slot goes
    // to the next one.
    if (low >= high)
        return 0;
    ImageRecord& image = s_Images[count];
    // The load bias alone is not the start: a program linked at 0x400000 has a bias of 0 and
    // starts at low.
    image.baseAddress = info->dlpi_addr + low;
    image.size = high - low;
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        CopyText(image.name, sizeof(image.name), info->dlpi_name);
    else
    {
        // The program itself has no name in the loader's list.
        const ssize_t length = readlink("/proc/self/exe", image.name, sizeof(image.name) - 1);
        // readlink does not terminate its result and returns -1 on failure, which leaves an empty
        // name.
        image.name[length > 0 ? length : 0] = '\0';
    }
    ReadBuildId(info, image);
    ++count;
    return 0;
}

} // namespace

PlatformCrashReporter& PlatformCrashReporter::Shared()
{
    static PlatformCrashReporter s_Reporter;
    return s_Reporter;
}

std::string PlatformCrashReporter::LiveReportPathFor(const std::string& cachesFolder, const std::string& applicationIdentifier)
{
    std::string identifier = applicationIdentifier;
    // A slash would split the identifier into nested folders; "a/b" becomes "a_b".
    for (char& c : identifier)
        if (c == '/')
            c = '_';
    return cachesFolder + "/com.zorov3i.crashreporter.data/" + identifier + "/live_report.vzcrash";
}

const char* PlatformCrashReporter::ReportExtension()
{
    return ".vzcrash";
}

const char* PlatformCrashReporter::PendingCopyName()
{
    return "pending_report.vzcrash";
}

bool PlatformCrashReporter::SetLiveReportPath(const std::string& path)
{
    // Refused once enabled, because the handler reads the buffer without a lock. A path that does
    // not fit with its terminator is rejected instead of being cut to a different one.
    if (s_Enabled.load() || path.empty() || path.size() >= sizeof(s_LivePath))
        return false;
    CopyText(s_LivePath, sizeof(s_LivePath), path.c_str());
    return true;
}

const char* PlatformCrashReporter::GetLiveReportPath() const
{
    return s_LivePath;
}

bool PlatformCrashReporter::SetCrashCallbacks(const CrashReporterCallbacks* callbacks)
{
    if (callbacks != nullptr && callbacks->version != 0)
        return false;
    // Lowered before the copy and raised after it, so a crash that starts in between finds no
    // callbacks instead of half of them. The structure is copied, but whatever its context points
    // to must stay valid while it is registered.
    s_HasCallbacks.store(false, std::memory_order_release);
    if (callbacks == nullptr)
        return true;
    s_Callbacks = *callbacks;
    s_HasCallbacks.store(true, std::memory_order_release);
    return true;
}

bool PlatformCrashReporter::Enable(std::string& error)
{
    // A repeated call changes nothing. Installing twice would store our own handler in s_Previous,
    // and PassOn would then call back into it.
    if (s_Enabled.load())
        return true;
    if (s_LivePath[0] == '\0')
    {
        error = "no live report path";
        return false;
    }
    const std::string path = s_LivePath;
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!CreateDirectoryRecursive(core::string(folder.c_str())))
    {
        error = "cannot create " + folder + ": " + strerror(errno);
        return false;
    }
    // Done before the handlers go in, so the first crash already finds the table. Libraries loaded
    // later appear only after another refresh.
    RefreshLoadedImages();

    // A stack overflow leaves no room for the handler on the thread's own stack.
    stack_t current;
    // An alternate stack belongs to one thread, so this covers the calling thread only, and one
    // that is already set is kept.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0)
    {
        // The mapping stays for good once it is registered, since the kernel goes on using it. A
        // failure here is tolerated and the handler then runs on the normal stack.
        void* memory = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
        {
            stack_t alternate;
            alternate.ss_sp = memory;
            alternate.ss_size = kAlternateStackSize;
            alternate.ss_flags = 0;
            if (sigaltstack(&alternate, nullptr) != 0)
                munmap(memory, kAlternateStackSize);
        }
    }

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = &OnCrashSignal;
    // SA_SIGINFO selects the three-argument handler. Threads without an alternate stack still run
    // it on their own.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCaughtSignals)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < kCaughtSignalCount; ++i)
    {
        if (sigaction(kCaughtSignals[i], &action, &s_Previous[i]) != 0)
        {
            error = std::string("cannot install the handler for ") + SignalName(kCaughtSignals[i]) + ": " + strerror(errno);
            // Undoes only the signals already taken over: a failure at index 2 restores 1 and then
            // 0. The error text is built first because these calls may change errno.
            while (i-- > 0)
                sigaction(kCaughtSignals[i], &s_Previous[i], nullptr);
            return false;
        }
    }
    // Set last, so after a failure the path can still be changed and Enable tried again.
    s_Enabled.store(true);
    return true;
}

bool PlatformCrashReporter::IsEnabled() const
{
    return s_Enabled.load();
}

bool PlatformCrashReporter::HasPendingReport() const
{
    struct stat info;
    // An empty file, as left by a crash that got no further than opening it, does not count as a
    // report.
    return s_LivePath[0] != '\0' && stat(s_LivePath, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool PlatformCrashReporter::LoadPendingReportData(std::vector<uint8_t>& data, std::string& error) const
{
    // Returns the raw bytes without parsing them. If a read fails midway, the bytes read so far
    // stay in the vector.
    data.clear();
    const int fd = open(s_LivePath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = std::string("cannot open ") + s_LivePath + ": " + strerror(errno);
        return false;
    }
    uint8_t buffer[16384];
    for (;;)
    {
        // A read may return less than the buffer holds, so only 0 means the end of the file.
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // Composed before close, which may overwrite errno.
            error = std::string("cannot read ") + s_LivePath + ": " + strerror(errno);
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        data.insert(data.end(), buffer, buffer + got);
    }
    close(fd);
    return true;
}

bool PlatformCrashReporter::PurgePendingReport(std::string& error)
{
    // A file that is already gone counts as success, so purging twice does no harm.
    if (unlink(s_LivePath) != 0 && errno != ENOENT)
    {
        error = std::string("cannot remove ") + s_LivePath + ": " + strerror(errno);
        return false;
    }
    return true;
}

void PlatformCrashReporter::RefreshLoadedImages()
{
    // The handler sees no images while the table is rewritten rather than half-written ones.
    s_ImageCount.store(0, std::memory_order_release);
    size_t count = 0;
    // Takes the loader's locks, so this belongs in normal code and not in the handler.
    dl_iterate_phdr(&RecordImage, &count);
    // The release makes the records visible before the count that admits them.
    s_ImageCount.store(count, std::memory_order_release);
}

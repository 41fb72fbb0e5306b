/*
 * Maps a file with mmap one window at a time and runs scans so that a bus error from a page past a
 * shrunken end abandons the scan. The constructor fixes the mapped length, and each Next unmaps
 * the previous window before mapping the next at End(). RunMapped installs a shared SIGBUS
 * handler, counted across threads. On Windows there are no windows, and the work runs unguarded.
 */
#include "mappedfilereader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#ifndef _WIN32
#include <csetjmp>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hueforge {

#ifndef _WIN32

namespace {

std::size_t PageSize()
{
    static const std::size_t size = [] {
        const long page = sysconf(_SC_PAGESIZE);
        return page > 0 ? std::size_t(page) : std::size_t(4096);
    }();
    return size;
}

std::int64_t CurrentLength(int descriptor)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return std::int64_t(status.st_size);
}

} // namespace

MappedFileReader::MappedFileReader(std::FILE *file, std::size_t windowBytes)
{
    const std::size_t page = PageSize();
    // Windows are whole pages, at least one, so every window starts at a page-aligned offset as
    // mmap requires: with 4096-byte pages, 10000 becomes 8192 and 100 becomes 4096.
    windowBytes_ = std::max(page, windowBytes / page * page);
    descriptor_ = fileno(file);
    if (descriptor_ < 0)
        return;
    const std::int64_t length = CurrentLength(descriptor_);
    // An unreadable, non-regular or empty file, or one too long for size_t or off_t, leaves the
    // mapped length 0, so Next shows no window.
    if (length <= 0 || std::uint64_t(length) > std::uint64_t(SIZE_MAX) ||
        length > std::int64_t(std::numeric_limits<off_t>::max()))
        return;
    mappedLength_ = length;
#ifdef POSIX_FADV_SEQUENTIAL
    posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL); // a hint: larger read-ahead
#endif
}

MappedFileReader::~MappedFileReader()
{
    Release();
}

void MappedFileReader::Release()
{
    if (window_)
        munmap(window_, windowLength_);
    window_ = nullptr;
    windowLength_ = 0;
}

std::span<const std::uint8_t> MappedFileReader::Next()
{
    // The span the previous call returned is invalid from here on.
    Release();
    if (end_ >= mappedLength_)
        return {};
    const auto length = std::size_t(std::min<std::int64_t>(mappedLength_ - end_, windowBytes_));
    int flags = MAP_SHARED;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE; // one call sets up the pages instead of a fault for each
#endif
    void *window = mmap(nullptr, length, PROT_READ, flags, descriptor_, off_t(end_));
    if (window == MAP_FAILED) {
        // Ending the mapped length here makes later calls return empty and leaves End() where
        // ordinary reading must begin.
        mappedLength_ = end_; // the rest is read instead
        return {};
    }
    window_ = window;
    windowLength_ = length;
    end_ += std::int64_t(length);
    return {static_cast<const std::uint8_t *>(window), length};
}

bool MappedFileReader::Shrank() const
{
    // A failing fstat gives -1, which also counts as shrunk.
    return mappedLength_ > 0 && CurrentLength(descriptor_) < mappedLength_;
}

namespace {

struct MappedRun {
    const MappedFileReader *windows;
    sigjmp_buf jump;
};

// The current thread's running scan, so a fault is matched only against the window of the thread
// that faulted.
thread_local MappedRun *activeRun = nullptr;

std::mutex handlerMutex;
// Guards alive across all threads; the first installs the handler and saves previousAction, and
// the last restores it.
int handlerUsers = 0;
struct sigaction previousAction;

} // namespace

class BusErrorGuard {
public:
    static bool Owns(const MappedFileReader &windows, const void *address)
    {
        const auto *begin = static_cast<const std::uint8_t *>(windows.window_);
        const auto *at = static_cast<const std::uint8_t *>(address);
        return begin && at >= begin && at < begin + windows.windowLength_;
    }

    static void OnBusError(int signal, siginfo_t *info, void *context)
    {
        MappedRun *run = activeRun;
        if (run && info && Owns(*run->windows, info->si_addr))
            siglongjmp(run->jump, 1);
        // Not a window of a scan: act as if this handler had never been installed.
        if (previousAction.sa_flags & SA_SIGINFO) {
            if (previousAction.sa_sigaction) {
                previousAction.sa_sigaction(signal, info, context);
                return;
            }
        } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
            previousAction.sa_handler(signal);
            return;
        }
        // The access is repeated on return and ends the program the default way.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGBUS, &fallback, nullptr);
    }

    BusErrorGuard()
    {
        const std::lock_guard lock(handlerMutex);
        if (handlerUsers++ > 0)
            return;
        struct sigaction action = {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousAction);
    }

    ~BusErrorGuard()
    {
        activeRun = nullptr;
        const std::lock_guard lock(handlerMutex);
        if (--handlerUsers == 0)
            sigaction(SIGBUS, &previousAction, nullptr);
    }
};

bool RunMapped(const MappedFileReader &windows, void (*work)(void *), void *context)
{
    MappedRun run{&windows, {}};
    BusErrorGuard guard;
    // The signal mask is saved because the handler runs with SIGBUS blocked; jumping out without
    // restoring the mask would leave it blocked for this thread.
    if (sigsetjmp(run.jump, 1) != 0)
        return false;
    // Set only after sigsetjmp, so the handler never jumps to a buffer not yet filled.
    activeRun = &run;
    work(context);
    return true;
}

#else

MappedFileReader::MappedFileReader(std::FILE *, std::size_t windowBytes) : windowBytes_(windowBytes)
{
}
MappedFileReader::~MappedFileReader() = default;
void MappedFileReader::Release() {}
std::span<const std::uint8_t> MappedFileReader::Next()
{
    return {};
}
bool MappedFileReader::Shrank() const
{
    return false;
}

bool RunMapped(const MappedFileReader &, void (*work)(void *), void *context)
{
    work(context);
    return true;
}

#endif

} // namespace hueforge

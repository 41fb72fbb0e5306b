#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace hueforge {

// Shows an open file's bytes a window at a time through the system's file mapping, so a
// scan reads them where they lie instead of copying them, and its memory use does not grow
// with the file. Only the length the file had when this was made is mapped; the caller
// reads whatever follows with ordinary reads. Where the system cannot map the file (on
// Windows, for an empty file, or a file system without mapping) there are no windows.
class MappedFileReader {
public:
    MappedFileReader(std::FILE *file, std::size_t windowBytes);
    ~MappedFileReader();
    MappedFileReader(const MappedFileReader &) = delete;
    MappedFileReader &operator=(const MappedFileReader &) = delete;

    // The next window, after the one before it is let go; empty once the mapped length is
    // passed or a window cannot be mapped.
    std::span<const std::uint8_t> Next();

    // Offset just after the last byte shown; ordinary reading goes on from there.
    std::int64_t End() const { return end_; }

    // Whether the file is now shorter than the length that was mapped. Bytes a window
    // showed past the new end of the file read as zeros and are not the file's.
    bool Shrank() const;

private:
    friend class BusErrorGuard;
    void Release();

    int descriptor_ = -1;
    std::int64_t mappedLength_ = 0;
    std::size_t windowBytes_ = 0;
    std::int64_t end_ = 0;
    void *window_ = nullptr;
    std::size_t windowLength_ = 0;
};

// Runs work(context). A file that shrinks while it is mapped makes the system raise a bus
// error when a window shows a page beyond the new end; such an error is caught, and work
// is abandoned at once: frames between here and the access are left without being
// unwound, so everything work keeps on its stack must be trivially destructible. Returns
// false when that happened. Any other bus error ends the program as it would have.
bool RunMapped(const MappedFileReader &windows, void (*work)(void *), void *context);

// Size of a window: 4 MiB unless tests or benchmarks choose another. A multiple of 2 MiB, so
// that where the page cache holds the file in 2 MiB pages, a window maps them whole.
inline constexpr std::size_t DefaultWindowBytes = 4u << 20;

} // namespace hueforge

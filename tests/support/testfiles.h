#pragma once

#include "materialrecord.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winioctl.h>
#endif

namespace hueforge::testing {

using Bytes = std::vector<std::uint8_t>;

// A folder of its own for each test, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        static std::atomic<int> counter{0};
        static const auto run = std::random_device{}();
        path_ = std::filesystem::temp_directory_path() /
                ("hueforge-test-" + std::to_string(run) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteFileBytes(const std::filesystem::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadFileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A path's name as UTF-8 text, the way the tools take and print file names.
inline std::string Utf8(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A path from UTF-8 text, such as a non-ASCII name written in a test.
inline std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t *>(text.data()), text.size()));
}

// A file of the given length that holds `bytes` at each offset given and zeros elsewhere.
// The zeros take no disk space where the file system has sparse files (on Windows the file is
// marked sparse first), so a file of several GiB costs little. Returns false on failure.
inline bool WriteSparseFile(const std::filesystem::path &path, std::int64_t length,
                            const std::vector<std::pair<std::int64_t, Bytes>> &pieces)
{
#ifdef _WIN32
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD ignored = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = length;
    bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    for (const auto &[offset, bytes] : pieces) {
        LARGE_INTEGER at;
        at.QuadPart = offset;
        DWORD written = 0;
        ok = ok && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
             WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
             written == bytes.size();
    }
    return CloseHandle(file) && ok;
#else
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    std::error_code error;
    std::filesystem::resize_file(path, std::uintmax_t(length), error);
    if (error)
        return false;
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto &[offset, bytes] : pieces) {
        file.seekp(std::streamoff(offset));
        file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    file.close();
    return bool(file);
#endif
}

// Builds a byte sequence piece by piece for hand-made model files.
class ByteBuilder {
public:
    ByteBuilder &Text(std::string_view text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    ByteBuilder &U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    ByteBuilder &Fill(std::size_t count, std::uint8_t value = 0)
    {
        bytes_.insert(bytes_.end(), count, value);
        return *this;
    }
    ByteBuilder &Chunk(std::string_view tag, std::uint32_t size) { return Text(tag).U32(size); }
    ByteBuilder &Name(std::string_view name)
    {
        Text(name);
        return Fill(64 - name.size());
    }
    ByteBuilder &Record(const MaterialRecord &record)
    {
        bytes_.insert(bytes_.end(), record.Bytes.begin(), record.Bytes.end());
        return *this;
    }
    std::size_t size() const { return bytes_.size(); }
    const Bytes &bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// A model over 4 GiB, mostly sparse zeros: a material chunk holding `first` at the start, then
// two texture chunks of 2 GiB each, whose data a scan moves past without reading, then `tail`.
inline bool WriteModelOverFourGiB(const std::filesystem::path &path, const MaterialRecord &first,
                                  const Bytes &tail)
{
    constexpr std::uint32_t textureSize = 0x7FFFFFFF;
    const std::int64_t secondTexture = 8 + 120 + 8 + std::int64_t(textureSize);
    const std::int64_t tailOffset = secondTexture + 8 + std::int64_t(textureSize);
    return WriteSparseFile(path, tailOffset + std::int64_t(tail.size()) + 4096,
                           {{0, ByteBuilder().Chunk("MATE", 120).Record(first).bytes()},
                            {128, ByteBuilder().Chunk("TEXT", textureSize).bytes()},
                            {secondTexture, ByteBuilder().Chunk("TEXT", textureSize).bytes()},
                            {tailOffset, tail}});
}

} // namespace hueforge::testing

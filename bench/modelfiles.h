#pragma once

// What the file benchmarks share: a large generated model written once to the temporary
// folder, and the plain buffered read the readers are measured against.
#include "modelgen.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace bench {

inline std::filesystem::path WriteModelFile(const char *name,
                                            const hueforge::sample::ModelLayout &layout)
{
    auto path = std::filesystem::temp_directory_path() / name;
    const auto model = hueforge::sample::GenerateModel(layout);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(model.bytes.data()),
               std::streamsize(model.bytes.size()));
    return path;
}

// The file read through a 64 KiB buffer, the bytes thrown away.
inline void PlainRead(benchmark::State &state, const std::filesystem::path &path)
{
    std::array<char, 64 * 1024> buffer;
    const auto size = std::filesystem::file_size(path);
    for (auto _ : state) {
        std::FILE *file = std::fopen(path.string().c_str(), "rb");
        std::setvbuf(file, nullptr, _IONBF, 0);
        std::size_t total = 0, got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
            total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

} // namespace bench

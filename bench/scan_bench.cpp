// Scan of a realistic 64 MiB model beside a plain buffered read of the same file.
#include "modelfiles.h"
#include "modelgen.h"
#include "modelscanner.h"
#include "tagsearch.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// 64 MiB, 67,108,864 bytes, the size asked of the realistic layout.
constexpr std::size_t ModelBytes = 64u << 20;

const std::filesystem::path &ModelPath()
{
    // Written once, on the first call, under a file name of its own.
    static const std::filesystem::path path = bench::WriteModelFile(
        "hueforge-bench-64m.mdl", hueforge::sample::LargeModelLayout(ModelBytes));
    return path;
}

// The first argument picks the tag search: 0 plain, 1 SSE2, 2 AVX2, 3 AVX-512; the second
// how the file is read: 0 through mapped windows, 1 copied through a buffer.
void ScanFile(benchmark::State &state)
{
    // range(0) becomes the search kind; when it cannot be used the whole run is marked skipped
    // before any timing.
    if (!hueforge::UseTagSearch(hueforge::TagSearchKind(state.range(0)))) {
        state.SkipWithError("this processor lacks that search");
        return;
    }
    // range(1) picks between mapped windows (0) and a buffered copy (1).
    if (!hueforge::UseFileReading(hueforge::FileReading(state.range(1)))) {
        state.SkipWithError("this system cannot map files");
        return;
    }
    // Both tables are made once and handed to every scan, which fills them anew each pass.
    auto materials = std::make_unique<hueforge::MaterialTable>();
    auto textures = std::make_unique<hueforge::TextureNameTable>();
    const auto size = std::filesystem::file_size(ModelPath());
    for (auto _ : state) {
        const auto outcome = hueforge::ScanModelFile(ModelPath(), *materials, *textures);
        // The layout is expected to yield 160 materials; any other count, or an outcome other than
        // Scanned, marks the run with an error.
        if (outcome != hueforge::ScanOutcome::Scanned || materials->MaterialCount != 160)
            state.SkipWithError("scan did not find the model's materials");
        benchmark::DoNotOptimize(materials->MaterialCount);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

void ScanMemory(benchmark::State &state)
{
    if (!hueforge::UseTagSearch(hueforge::TagSearchKind(state.range(0)))) {
        state.SkipWithError("this processor lacks that search");
        return;
    }
    // The model stays in memory, so this times the scan alone without opening or reading a file.
    const auto model =
        hueforge::sample::GenerateModel(hueforge::sample::LargeModelLayout(ModelBytes));
    auto materials = std::make_unique<hueforge::MaterialTable>();
    auto textures = std::make_unique<hueforge::TextureNameTable>();
    for (auto _ : state) {
        hueforge::ScanModelBytes(model.bytes, *materials, *textures);
        benchmark::DoNotOptimize(materials->MaterialCount);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * model.bytes.size()));
}

void PlainRead(benchmark::State &state)
{
    bench::PlainRead(state, ModelPath());
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// ArgsProduct gives (3,0), (2,0), (1,0) and (0,0), every search over mapped windows; the two Args
// add buffered reading for AVX-512 and AVX2 only, six runs in all.
BENCHMARK(ScanFile)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ArgNames({"search", "buffered"})
    ->ArgsProduct({{3, 2, 1, 0}, {0}})
    ->Args({3, 1})
    ->Args({2, 1});
// Four runs, one per search kind, from AVX-512 (3) down to plain (0).
BENCHMARK(ScanMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(3)->Arg(2)->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();

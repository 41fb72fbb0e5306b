// Reading the meshes of a 64 MiB generated model beside a plain buffered read of its bytes.
#include "modelfiles.h"
#include "modelgen.h"
#include "modelgeometry.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// 64u << 20 is 67,108,864 bytes, the size asked of the mesh layout.
constexpr std::size_t ModelBytes = 64u << 20;

const std::filesystem::path &ModelPath()
{
    // A function-local static, so the model is generated and written on the first call only, and
    // every benchmark here reads that same file.
    static const std::filesystem::path path = bench::WriteModelFile(
        "hueforge-bench-meshes-64m.mdl", hueforge::sample::LargeMeshModelLayout(ModelBytes));
    return path;
}

void PlainRead(benchmark::State &state)
{
    bench::PlainRead(state, ModelPath());
}

// The whole file read into memory allocated for it, as any reader that keeps it must.
void ReadWhole(benchmark::State &state)
{
    // Taken before the loop, which also makes the first ModelPath call, and so the file write,
    // fall outside the timed part.
    const auto size = std::filesystem::file_size(ModelPath());
    for (auto _ : state) {
        std::FILE *file = std::fopen(ModelPath().string().c_str(), "rb");
        // The buffer is left uninitialised, so the timing covers the allocation and the read but
        // no zero fill.
        auto bytes = std::make_unique_for_overwrite<char[]>(size);
        const auto got = std::fread(bytes.get(), 1, size, file);
        std::fclose(file);
        // Reading one received byte keeps the fread from being dropped as unused.
        benchmark::DoNotOptimize(bytes[got / 2]);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

void ReadMeshes(benchmark::State &state)
{
    const auto size = std::filesystem::file_size(ModelPath());
    std::size_t triangles = 0;
    for (auto _ : state) {
        const auto result = hueforge::ReadModelGeometry(ModelPath());
        if (result.Outcome != hueforge::GeometryOutcome::Read) {
            state.SkipWithError(result.Reason.c_str());
            break;
        }
        // Reset each pass, so the counter holds one read's triangles, not a sum over all
        // iterations.
        triangles = 0;
        for (const auto &lod : result.Geometry.Lods)
            for (const auto &part : lod.Parts)
                triangles += part.TriangleCount;
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = double(triangles);
    // Iterations times file size, the same measure PlainRead reports, so their throughputs compare
    // directly.
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReadWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReadMeshes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

// hueforge-mdlgen: writes the sample model, or a large one for benchmarks.
#include "commandline.h"
#include "modelgen.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitUsage = 64;
// The whole model is built in memory before it is written.
constexpr int MaxSizeMiB = 1024;

constexpr std::string_view Usage =
    "usage: hueforge-mdlgen [--p3d] [--meshes] OUTPUT [SIZE_MIB]\n"
    "  without SIZE_MIB writes the sample model; SIZE_MIB is a whole number from 1 to 1024\n"
    "  --p3d      write the model as a Prepar3D build (\"MAT3\" materials)\n"
    "  --meshes   give every material a mesh: boxes and planes on nested nodes, in levels of\n"
    "             detail\n";

std::optional<int> ParseSizeMiB(std::string_view text)
{
    int value = 0;
    const auto *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end || value < 1 || value > MaxSizeMiB)
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    hueforge::PrepareStandardStreams();
    bool prepar3d = false, meshes = false, unknownOption = false;
    std::vector<std::string> arguments;
    for (std::string &argument : hueforge::CommandLineArguments(argc, argv)) {
        if (argument == "--p3d")
            prepar3d = true;
        else if (argument == "--meshes")
            meshes = true;
        else if (argument.starts_with("--"))
            unknownOption = true;
        else
            arguments.push_back(std::move(argument));
    }
    const std::optional<int> sizeMiB =
        arguments.size() == 2 ? ParseSizeMiB(arguments[1]) : std::nullopt;
    if (unknownOption || arguments.empty() || arguments.size() > 2 ||
        (arguments.size() == 2 && !sizeMiB)) {
        std::cerr << Usage;
        return ExitUsage;
    }
    namespace sample = hueforge::sample;
    const std::size_t bytes = sizeMiB ? std::size_t(*sizeMiB) << 20 : 0;
    auto layout =
        meshes ? (sizeMiB ? sample::LargeMeshModelLayout(bytes) : sample::MeshSampleModelLayout())
               : (sizeMiB ? sample::LargeModelLayout(bytes) : sample::SampleModelLayout());
    if (prepar3d)
        layout = hueforge::sample::Prepar3DLayout(std::move(layout));
    const auto model = hueforge::sample::GenerateModel(layout);
    std::ofstream out(hueforge::PathFromUtf8(arguments[0]), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(model.bytes.data()),
              std::streamsize(model.bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "hueforge-mdlgen: cannot write '" << arguments[0] << "'\n";
        return 1;
    }
    return 0;
}

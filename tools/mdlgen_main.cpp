// hueforge-mdlgen: writes the sample model, or a large one for benchmarks.
#include "commandline.h"
#include "fileaccess.h"
#include "generatorarguments.h"
#include "modelgen.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

namespace {

// Exit status returned when the arguments do not parse; the usage text goes to standard error
// first.
constexpr int ExitUsage = 64;

constexpr std::string_view Usage =
    "usage: hueforge-mdlgen [--p3d] [--meshes] OUTPUT [SIZE_MIB]\n"
    "  without SIZE_MIB writes the sample model; SIZE_MIB is a whole number from 1 to 1024\n"
    "  --p3d      write the model as a Prepar3D build (\"MAT3\" materials)\n"
    "  --meshes   give every material a mesh: boxes and planes on nested nodes, in levels of\n"
    "             detail\n";

} // namespace

int main(int argc, char **argv)
{
    hueforge::PrepareStandardStreams();
    const auto parsed =
        hueforge::ParseGeneratorArguments(hueforge::CommandLineArguments(argc, argv));
    if (!parsed) {
        std::cerr << Usage;
        return ExitUsage;
    }
    const hueforge::GeneratorArguments &arguments = *parsed.Value;
    namespace sample = hueforge::sample;
    // SIZE_MIB becomes bytes by a shift of 20, so 8 gives 8 << 20 = 8388608 bytes; without a size
    // this stays 0 and the sample layouts, which take no size, are used.
    const std::size_t bytes = arguments.SizeMiB ? std::size_t(*arguments.SizeMiB) << 20 : 0;
    // --meshes and the presence of a size together pick one of four layouts; the --p3d conversion
    // below is applied to whichever was picked, so it combines with all four.
    auto layout = arguments.Meshes ? (arguments.SizeMiB ? sample::LargeMeshModelLayout(bytes)
                                                        : sample::MeshSampleModelLayout())
                                   : (arguments.SizeMiB ? sample::LargeModelLayout(bytes)
                                                        : sample::SampleModelLayout());
    if (arguments.Prepar3D)
        layout = hueforge::sample::Prepar3DLayout(std::move(layout));
    const auto model = hueforge::sample::GenerateModel(layout);
    std::ofstream out(hueforge::PathFromUtf8(arguments.Output), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(model.bytes.data()),
              std::streamsize(model.bytes.size()));
    out.close();
    // close() flushes the stream, so one check afterwards catches a failed open, write or final
    // flush alike; those report status 1, apart from 64 for usage.
    if (!out) {
        std::cerr << "hueforge-mdlgen: cannot write '" << arguments.Output << "'\n";
        return 1;
    }
    return 0;
}

// hueforge-mdlgen: writes the sample model, or a large one for benchmarks.
#include "commandline.h"
#include "modelgen.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

int main(int argc, char **argv)
{
    hueforge::PrepareStandardStreams();
    const auto arguments = hueforge::CommandLineArguments(argc, argv);
    if (arguments.empty() || arguments.size() > 2) {
        std::cerr << "usage: hueforge-mdlgen OUTPUT [SIZE_MIB]\n"
                     "  without SIZE_MIB writes the sample model\n";
        return 64;
    }
    const auto layout =
        arguments.size() == 2
            ? hueforge::sample::LargeModelLayout(std::size_t(std::atoi(arguments[1].c_str())) << 20)
            : hueforge::sample::SampleModelLayout();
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

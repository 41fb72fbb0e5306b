// hueforge-export: one level of detail of a model's meshes as a glTF file, with its materials
// and their textures.
#include "commandline.h"
#include "fileaccess.h"
#include "gltfdocument.h"
#include "hueforgeversion.h"
#include "latin1text.h"
#include "modelgeometry.h"
#include "modelscanner.h"
#include "texturepicture.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit statuses, matching the list at the end of Details.
constexpr int ExitWritten = 0;
constexpr int ExitNotOpened = 1;
constexpr int ExitNotRead = 2;
constexpr int ExitUsage = 64;
constexpr int ExitOutputFailed = 74;

// Printed alone after a parse error; help prints it followed by Details.
constexpr std::string_view Usage =
    "usage: hueforge-export [--lod N] [--no-textures] [--livery NAME] [--simulator FOLDER]\n"
    "                       -o OUT.gltf|OUT.glb MODEL\n";

constexpr std::string_view Details =
    "  -o OUT        the file to write: binary glTF when its name ends in .glb, else glTF\n"
    "                JSON with its data inline\n"
    "  --lod N       the level of detail, from 0 (the most detailed, the default)\n"
    "  --no-textures materials without their texture pictures\n"
    "  --livery NAME       the livery whose textures are used (its texture= value, folder\n"
    "                      or title; the first by default)\n"
    "  --simulator FOLDER  the simulator's folder, where texture.cfg fallbacks into the\n"
    "                      simulator's own folders are looked up\n"
    "  --version     print the version\n"
    "exit status: 0 written, 1 the model cannot be opened, 2 its materials or meshes cannot\n"
    "  be read (or it has no such level), 64 bad usage, 74 the output cannot be written\n";

// Filled by the command-line parser; level 0, the most detailed, is used when --lod is not given.
struct Options {
    std::string model;
    std::string output;
    int level = 0;
    bool noTextures = false;
    std::string livery;
    std::string simulator;
    bool version = false;
};

// Text for an errno value, with a fixed phrase when errno stayed 0 because the failure had no
// system cause.
std::string_view SystemReason(int error)
{
    return error ? std::strerror(error) : "the system gave no reason";
}

} // namespace

int main(int argc, char **argv)
{
    hueforge::PrepareStandardStreams();
    Options options;
    CLI::App app("Writes a level of detail of a model's meshes as glTF.", "hueforge-export");
    app.set_help_flag("-h,--help");
    app.add_option("MODEL", options.model)->required();
    app.add_option("-o", options.output)->required();
    // A level outside 0 to 255 is a parse error and so exits with 64.
    app.add_option("--lod", options.level)->check(CLI::Range(0, 255));
    app.add_flag("--no-textures", options.noTextures);
    app.add_option("--livery", options.livery);
    app.add_option("--simulator", options.simulator);
    app.add_flag("--version", options.version);

    std::vector<std::string> arguments = hueforge::CommandLineArguments(argc, argv);
    // "--version" is looked for anywhere on the line, so it can be answered even when the required
    // MODEL and -o are absent.
    const bool versionAlone =
        std::find(arguments.begin(), arguments.end(), "--version") != arguments.end();
    // CLI11's parse of a vector takes the arguments from its back, so they are reversed first.
    std::reverse(arguments.begin(), arguments.end());
    try {
        app.parse(arguments);
    } catch (const CLI::CallForHelp &) {
        std::cout << Usage << Details;
        return ExitWritten;
    } catch (const CLI::ParseError &error) {
        // Without --version any parse error is bad usage; with it the error is dropped and the
        // version printed, so "hueforge-export --version" exits 0 despite the missing required
        // options.
        if (!versionAlone) {
            std::cerr << "hueforge-export: " << error.what() << '\n' << Usage;
            return ExitUsage;
        }
        options.version = true;
    }
    if (options.version) {
        std::cout << "hueforge-export " << hueforge::VersionString << '\n';
        return ExitWritten;
    }

    const auto modelPath = hueforge::PathFromUtf8(options.model);
    auto materials = std::make_unique<hueforge::MaterialTable>();
    auto names = std::make_unique<hueforge::TextureNameTable>();
    const hueforge::ScanResult scan = hueforge::ScanModelFile(modelPath, *materials, *names);
    // Unlike hueforge-list, a failed scan stops the export: no glTF is written from a partial
    // table.
    if (scan.Outcome == hueforge::ScanOutcome::NotOpened) {
        std::cerr << "hueforge-export: cannot open '" << options.model << "': " << scan.Reason
                  << '\n';
        return ExitNotOpened;
    }
    if (scan.Outcome == hueforge::ScanOutcome::Failed) {
        std::cerr << "hueforge-export: " << options.model << ": the scan failed: " << scan.Reason
                  << '\n';
        return ExitNotRead;
    }
    // The meshes are read from the same file in a second pass, apart from the material scan.
    const hueforge::GeometryResult meshes = hueforge::ReadModelGeometry(modelPath);
    if (meshes.Outcome == hueforge::GeometryOutcome::NotOpened) {
        std::cerr << "hueforge-export: cannot open '" << options.model << "': " << meshes.Reason
                  << '\n';
        return ExitNotOpened;
    }
    if (meshes.Outcome == hueforge::GeometryOutcome::Failed) {
        std::cerr << "hueforge-export: " << options.model
                  << ": the meshes cannot be read: " << meshes.Reason << '\n';
        return ExitNotRead;
    }

    // The finder is made and an unknown --livery rejected with 64 even under --no-textures.
    hueforge::TextureFinder finder(modelPath, hueforge::PathFromUtf8(options.simulator));
    if (!options.livery.empty() && !finder.ChooseLivery(options.livery)) {
        std::cerr << "hueforge-export: " << finder.NoSuchLivery(options.livery) << '\n';
        return ExitUsage;
    }
    hueforge::TexturePngSource textures;
    if (!options.noTextures) {
        // The callable borrows finder and names by reference; both outlive BuildGltf, the call
        // that uses it. A picture that cannot be loaded is reported but still passed to EncodePng.
        textures = [&](int index) {
            const std::string_view name = names->Name(index);
            const auto picture = hueforge::LoadTexturePicture(finder, name);
            if (!picture.Ok()) {
                std::cerr << "hueforge-export: texture '" << hueforge::Latin1ToUtf8(name)
                          << "': " << picture.Error << '\n';
            }
            return hueforge::EncodePng(picture);
        };
    }
    const hueforge::GltfExport gltf =
        hueforge::BuildGltf(meshes.Geometry, options.level, *materials, *names, textures);
    // Notes are printed before the error check, so they appear even when no model could be built.
    for (const std::string &note : gltf.Notes)
        std::cerr << "hueforge-export: " << note << '\n';
    if (!gltf.Model) {
        std::cerr << "hueforge-export: " << options.model << ": " << gltf.Error << '\n';
        return ExitNotRead;
    }

    // Only the exact endings ".glb" and ".GLB" choose binary; "out.Glb" gets JSON.
    const bool binary = options.output.ends_with(".glb") || options.output.ends_with(".GLB");
    std::ofstream out(hueforge::PathFromUtf8(options.output), std::ios::binary | std::ios::trunc);
    // Cleared so that a failure with no system cause prints the fixed phrase rather than an older
    // errno.
    errno = 0;
    if (!out || !hueforge::WriteGltf(*gltf.Model, out, binary)) {
        std::cerr << "hueforge-export: cannot write '" << options.output
                  << "': " << SystemReason(errno) << '\n';
        return ExitOutputFailed;
    }
    // Closing flushes buffered output, which can fail only now, so the stream is checked again.
    out.close();
    if (!out) {
        std::cerr << "hueforge-export: cannot write '" << options.output
                  << "': " << SystemReason(errno) << '\n';
        return ExitOutputFailed;
    }
    return ExitWritten;
}

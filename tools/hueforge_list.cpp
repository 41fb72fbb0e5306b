// hueforge-list: prints what the editor's material list would show for a model file.
#include "commandline.h"
#include "fileaccess.h"
#include "hueforgeversion.h"
#include "latin1text.h"
#include "listarguments.h"
#include "materialjson.h"
#include "materiallines.h"
#include "modelscanner.h"
#include "texturefilesjson.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit statuses, matching the list at the end of Usage.
constexpr int ExitScanned = 0;
constexpr int ExitNotOpened = 1;
constexpr int ExitScanFailed = 2;
constexpr int ExitUsage = 64;
constexpr int ExitOutputFailed = 74;

// Printed for help and, with no message of its own, after an unusable command line.
constexpr std::string_view Usage =
    "usage: hueforge-list [--show N] [--filter N]\n"
    "                     [--textures | --json [--livery NAME] [--simulator FOLDER]] FILE\n"
    "  --show N     0 Diffuse (default), 1 Specular, 2 Specularity\n"
    "  --filter N   file dialog filter: 1 (default), 2 gives OBJ, 3\n"
    "  --textures   print the texture names instead\n"
    "  --json       print every material with all its fields as one JSON document\n"
    "  --livery NAME       with --json: the livery whose texture files are named (its\n"
    "                      texture= value, folder or title; the first by default)\n"
    "  --simulator FOLDER  with --json: the simulator's folder, where texture.cfg fallbacks\n"
    "                      into the simulator's own folders are looked up\n"
    "  --version    print the version\n"
    "exit status: 0 scanned, 1 the file cannot be opened, 2 the scan failed, 64 bad usage,\n"
    "  74 the output cannot be written\n";

// Writes all of the output; false, with errno set, when it cannot be written (a full disk, a
// closed pipe).
bool WriteOutput(std::string_view text)
{
    errno = 0;
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

// The scan's own count of the file's size is used when it recorded one (0 or more); otherwise the
// file system is asked, and -1 means neither could tell.
std::int64_t FileSize(const hueforge::MaterialTable &materials, const std::string &file)
{
    if (materials.ScannedFileSize >= 0)
        return materials.ScannedFileSize;
    std::error_code error;
    const auto size = std::filesystem::file_size(hueforge::PathFromUtf8(file), error);
    return error ? -1 : std::int64_t(size);
}

// The file's first bytes, for its form; fewer when the file is shorter or cannot be read.
std::vector<std::uint8_t> FirstBytes(const std::string &file, std::size_t count)
{
    // Opened as the scan opens it, so a pipe put in the file's place cannot make it wait.
    std::vector<std::uint8_t> bytes(count);
    const hueforge::FileHandle in = hueforge::OpenFile(hueforge::PathFromUtf8(file), "rb");
    // The vector shrinks to the bytes actually read, so a 5-byte file gives 5 and an unopenable
    // one gives none.
    bytes.resize(in ? std::fread(bytes.data(), 1, count, in.get()) : 0);
    return bytes;
}

// The list's lines as the window shows them after a complete scan.
std::vector<std::string> MaterialLines(const hueforge::ListArguments &options,
                                       const hueforge::MaterialTable &materials)
{
    std::vector<std::string> lines;
    // Lines are numbered from 1, and the prefix depends only on the dialog filter, so it is the
    // same for every line.
    for (int i = 0; i < materials.MaterialCount; ++i)
        lines.push_back(hueforge::FormatMaterialLine(hueforge::LinePrefix(options.Filter),
                                                     options.Show,
                                                     materials.Entries[std::size_t(i)], i + 1));
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    hueforge::PrepareStandardStreams();
    // A parse failure prints only the usage text and exits with 64.
    const auto parsed = hueforge::ParseListArguments(hueforge::CommandLineArguments(argc, argv));
    if (!parsed) {
        std::cerr << Usage;
        return ExitUsage;
    }
    const hueforge::ListArguments &options = *parsed.Value;
    if (options.Help) {
        std::cout << Usage;
        return ExitScanned;
    }
    if (options.Version) {
        std::cout << "hueforge-list " << hueforge::VersionString << '\n';
        return ExitScanned;
    }

    auto materials = std::make_unique<hueforge::MaterialTable>();
    auto textures = std::make_unique<hueforge::TextureNameTable>();
    const hueforge::ScanResult scan =
        hueforge::ScanModelFile(hueforge::PathFromUtf8(options.File), *materials, *textures);
    if (scan.Outcome == hueforge::ScanOutcome::NotOpened) {
        std::cerr << "hueforge-list: cannot open '" << options.File << "': " << scan.Reason << '\n';
        return ExitNotOpened;
    }
    // A failed scan is reported but not yet fatal: JSON output still shows what was read.
    const bool failed = scan.Outcome == hueforge::ScanOutcome::Failed;
    if (failed)
        std::cerr << "hueforge-list: " << options.File << ": the scan failed: " << scan.Reason
                  << '\n';

    std::string output;
    if (options.Json) {
        // Texture files are looked up only for JSON; --textures prints the names alone.
        hueforge::TextureFinder finder(hueforge::PathFromUtf8(options.File),
                                       hueforge::PathFromUtf8(options.Simulator));
        // A warning only: liveries after the first missing "[fltsim.N]" number are not offered.
        if (!finder.SkippedSections().empty())
            std::cerr << "hueforge-list: warning: " << finder.SkippedSections() << '\n';
        // An unknown livery exits with 64 before anything is written to standard output.
        if (options.Livery && !finder.ChooseLivery(*options.Livery)) {
            std::cerr << "hueforge-list: " << finder.NoSuchLivery(*options.Livery) << '\n';
            return ExitUsage;
        }
        // A failed scan still shows what was read, with the error as its status.
        const std::string status(failed ? hueforge::ScanErrorMessage
                                        : hueforge::MaterialCountText(materials->MaterialCount));
        auto document = hueforge::ModelDocument(options.File, FileSize(*materials, options.File),
                                                hueforge::RiffForm(FirstBytes(options.File, 12)),
                                                status, *materials, *textures);
        hueforge::AddTextureFiles(document, finder, *textures);
        output = hueforge::DocumentText(document);
    } else if (failed) {
        return ExitScanFailed;
    } else if (options.Textures) {
        // One texture name per line, converted from Latin-1 to UTF-8.
        for (int i = 0; i < textures->TextureCount; ++i)
            output.append(hueforge::Latin1ToUtf8(textures->Name(i))).append("\n");
    } else {
        // The count line comes first, as in the window, then one line per material.
        output.append(hueforge::MaterialCountText(materials->MaterialCount)).append("\n");
        for (const auto &line : MaterialLines(options, *materials))
            output.append(line).append("\n");
    }
    if (!WriteOutput(output)) {
        // errno is saved at once, before the stream output below can change it.
        const int error = errno;
        std::cerr << "hueforge-list: cannot write the output: "
                  << (error ? std::strerror(error) : "the system gave no reason") << '\n';
        return ExitOutputFailed;
    }
    // A failed scan still exits with 2 even though its JSON document was written.
    return failed ? ExitScanFailed : ExitScanned;
}

// hueforge-texture: writes the picture of one of a model's textures as a PNG file.
#include "commandline.h"
#include "foldernames.h"
#include "hueforgeversion.h"
#include "latin1text.h"
#include "fileaccess.h"
#include "modelscanner.h"
#include "textureimage.h"
#include "texturelookup.h"

#include <QBuffer>
#include <QImageWriter>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace hueforge;

constexpr int ExitWritten = 0;
constexpr int ExitNotFound = 1;
constexpr int ExitNotDecodable = 2;
constexpr int ExitUsage = 64;
constexpr int ExitNotWritten = 74;

constexpr std::string_view Usage =
    "usage: hueforge-texture [--livery NAME] [--simulator FOLDER] -o OUT.png MODEL TEXTURE\n"
    "  TEXTURE             a texture name of the model (without regard to case), or its\n"
    "                      number in the model's texture list, counted from 0\n"
    "  -o OUT.png          the PNG file to write; - writes it to standard output\n"
    "  --livery NAME       the livery to take the texture from (its texture= value, folder\n"
    "                      or title; the first by default)\n"
    "  --simulator FOLDER  the simulator's folder, where texture.cfg fallbacks into the\n"
    "                      simulator's own folders are looked up\n"
    "  --version           print the version\n"
    "The picture is written the way its painter sees it, at the size of its largest level.\n"
    "exit status: 0 written, 1 the model or the texture's file is not found or cannot be\n"
    "  read, 2 the texture cannot be decoded, 64 bad usage, 74 the PNG cannot be written\n";

struct Options {
    std::string model;
    std::string texture;
    std::string output;
    std::optional<std::string> livery;
    std::string simulator;
    bool help = false;
    bool version = false;
};

bool ParseArguments(const std::vector<std::string> &arguments, Options &options)
{
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "-o" || arg == "--livery" || arg == "--simulator") {
            if (++i == arguments.size())
                return false;
            if (arg == "-o")
                options.output = arguments[i];
            else if (arg == "--livery")
                options.livery = arguments[i];
            else
                options.simulator = arguments[i];
        } else if (arg.starts_with("-") && arg != "-") {
            return false;
        } else {
            operands.push_back(arguments[i]);
        }
    }
    if (options.help || options.version)
        return true;
    if (operands.size() != 2 || options.output.empty())
        return false;
    options.model = operands[0];
    options.texture = operands[1];
    return true;
}

int Fail(int code, const std::string &message)
{
    std::cerr << "hueforge-texture: " << message << '\n';
    return code;
}

// The model's texture a TEXTURE operand means: a number counts in the list, anything else is a
// name compared without regard to case. None when the model has no such texture.
std::optional<std::string> ChosenTexture(const TextureNameTable &textures, std::string_view given)
{
    const int count = std::min(textures.TextureCount, MaxTextureNames);
    int index = -1;
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), index);
    if (error == std::errc() && end == given.data() + given.size())
        return index >= 0 && index < count ? std::optional(std::string(textures.Name(index)))
                                           : std::nullopt;
    const std::optional<std::string> wanted = Utf8ToLatin1(given);
    for (int i = 0; wanted && i < count; ++i)
        if (Latin1EqualsIgnoringCase(textures.Name(i), *wanted))
            return std::string(textures.Name(i));
    return std::nullopt;
}

bool WritePng(const QImage &image, const std::string &output, std::string &reason)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    if (!writer.write(image)) {
        reason = writer.errorString().toStdString();
        return false;
    }
    const QByteArray &bytes = png.data();
    if (output == "-") {
        std::cout.write(bytes.constData(), bytes.size());
        std::cout.flush();
        reason = "the standard output cannot be written";
        return bool(std::cout);
    }
    const std::filesystem::path path = PathFromUtf8(output);
    FileHandle file = OpenFile(path, "wb");
    if (!file) {
        reason = OpenFailureReason();
        return false;
    }
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file.get()) ==
                             std::size_t(bytes.size()) &&
                         std::fclose(file.release()) == 0;
    if (!written) {
        reason = "the disk did not take all of it";
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    PrepareStandardStreams();
    Options options;
    if (!ParseArguments(CommandLineArguments(argc, argv), options)) {
        std::cerr << Usage;
        return ExitUsage;
    }
    if (options.help) {
        std::cout << Usage;
        return ExitWritten;
    }
    if (options.version) {
        std::cout << "hueforge-texture " << VersionString << '\n';
        return ExitWritten;
    }

    auto materials = std::make_unique<MaterialTable>();
    auto textures = std::make_unique<TextureNameTable>();
    const ScanOutcome scanned = ScanModelFile(PathFromUtf8(options.model), *materials, *textures);
    if (scanned == ScanOutcome::NotOpened)
        return Fail(ExitNotFound, "cannot open '" + options.model + "': " + OpenFailureReason());
    if (scanned == ScanOutcome::Failed)
        return Fail(ExitNotFound, options.model + ": " + std::string(ScanErrorMessage));

    TextureFinder finder(PathFromUtf8(options.model), PathFromUtf8(options.simulator));
    if (options.livery && !finder.ChooseLivery(*options.livery))
        return Fail(ExitUsage, finder.NoSuchLivery(*options.livery));
    const auto name = ChosenTexture(*textures, options.texture);
    if (!name)
        return Fail(ExitNotFound, options.model + " has no texture \"" + options.texture + "\"");
    const std::string shownName = Latin1ToUtf8(*name);
    const TextureFileResult found = finder.Find(*name);
    if (found.Status != TextureFileStatus::Found)
        return Fail(ExitNotFound, shownName + ": " + found.How);

    const TextureImage picture = LoadTextureImage(found.File);
    if (picture.Image.isNull())
        return Fail(picture.Unreadable ? ExitNotFound : ExitNotDecodable,
                    PathUtf8(found.File) + ": " + picture.Error.toStdString());
    std::string reason;
    if (!WritePng(picture.Image, options.output, reason))
        return Fail(ExitNotWritten, "cannot write '" + options.output + "': " + reason);
    return ExitWritten;
}

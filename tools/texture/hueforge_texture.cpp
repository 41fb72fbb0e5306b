// hueforge-texture: writes the picture of one of a model's textures as a PNG file.
#include "commandline.h"
#include "fileaccess.h"
#include "foldernames.h"
#include "hueforgeversion.h"
#include "latin1text.h"
#include "modelscanner.h"
#include "texturearguments.h"
#include "textureimage.h"
#include "texturelookup.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace hueforge;

// These statuses are the ones the usage text lists; each failure below maps to exactly one of
// them.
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

// Prints the message with the program's prefix to standard error and hands the code back, so a
// caller can write return Fail(...).
int Fail(int code, const std::string &message)
{
    std::cerr << "hueforge-texture: " << message << '\n';
    return code;
}

// The model's texture a TEXTURE operand means: a number counts in the list, anything else is a
// name compared without regard to case. None when the model has no such texture.
std::optional<std::string> ChosenTexture(const TextureNameTable &textures, std::string_view given)
{
    // The count is capped at MaxTextureNames, so neither the index check nor the name loop goes
    // past that bound.
    const int count = std::min(textures.TextureCount, MaxTextureNames);
    int index = -1;
    // Only an operand that is digits all the way through counts as an index: "3" picks entry 3,
    // while "3a" goes on to the name search; "-1" parses as a number and fails the range check, so
    // it yields none rather than being tried as a name.
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), index);
    if (error == std::errc() && end == given.data() + given.size())
        return index >= 0 && index < count ? std::optional(std::string(textures.Name(index)))
                                           : std::nullopt;
    // Table names are Latin-1, so the operand is converted first; when it holds a character
    // Latin-1 lacks, wanted is empty and the loop never runs. A match returns the table's own
    // spelling, not the operand's.
    const std::optional<std::string> wanted = Utf8ToLatin1(given);
    for (int i = 0; wanted && i < count; ++i)
        if (Latin1EqualsIgnoringCase(textures.Name(i), *wanted))
            return std::string(textures.Name(i));
    return std::nullopt;
}

// Writes the bytes to the file the way a picture should be replaced: a plain file (or a new
// one) through a temporary file in its folder, renamed into place once complete, so a failed
// write leaves the old picture as it was; anything else (a device, a pipe) directly.
bool WriteBytes(const QByteArray &bytes, const std::string &output, std::string &reason)
{
    const QString name = QString::fromStdString(output);
    std::error_code error;
    // A stat error or a missing path falls through to the save-file branch, which creates the
    // file; only an existing path that is neither a regular file nor a folder is written in place.
    const auto status = std::filesystem::status(PathFromUtf8(output), error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        // A device or pipe cannot take a rename, so it is opened and written unbuffered, straight
        // through.
        QFile device(name);
        const bool written = device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                             device.write(bytes) == bytes.size();
        // The reason is set whether or not the write worked; the caller reads it only after a
        // failure.
        reason = device.errorString().toStdString();
        return written;
    }
    // QSaveFile writes to a temporary file and commit() renames it over the target; when open or
    // write fails, commit() is never reached and the temporary file is discarded, leaving any old
    // picture untouched.
    QSaveFile file(name);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    reason = file.errorString().toStdString();
    return written;
}

bool WritePng(const QImage &image, const std::string &output, std::string &reason)
{
    // The PNG is encoded whole into memory first, so an encoding failure leaves the output
    // unopened and untouched.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    if (!writer.write(image)) {
        reason = writer.errorString().toStdString();
        return false;
    }
    const QByteArray &bytes = png.data();
    // "-" sends the bytes to standard output; the reason is preset because a stream gives none,
    // and it counts only if the stream state went bad.
    if (output == "-") {
        std::cout.write(bytes.constData(), bytes.size());
        std::cout.flush();
        reason = "the standard output cannot be written";
        return bool(std::cout);
    }
    return WriteBytes(bytes, output, reason);
}

} // namespace

// Steps run in order: arguments, help or version, scan, texture lookup, decode, write; the first
// failure returns its own status and later steps never run.
int main(int argc, char **argv)
{
    PrepareStandardStreams();
    const auto parsed = ParseTextureArguments(CommandLineArguments(argc, argv));
    if (!parsed) {
        std::cerr << Usage;
        return ExitUsage;
    }
    const TextureArguments &options = *parsed.Value;
    if (options.Help) {
        std::cout << Usage;
        return ExitWritten;
    }
    if (options.Version) {
        std::cout << "hueforge-texture " << VersionString << '\n';
        return ExitWritten;
    }

    auto materials = std::make_unique<MaterialTable>();
    auto textures = std::make_unique<TextureNameTable>();
    const ScanResult scanned = ScanModelFile(PathFromUtf8(options.Model), *materials, *textures);
    // The scan reports a file it cannot open apart from a failed scan; the first message adds the
    // system's reason for the failed open.
    if (scanned == ScanOutcome::NotOpened)
        return Fail(ExitNotFound, "cannot open '" + options.Model + "': " + OpenFailureReason());
    if (scanned == ScanOutcome::Failed)
        return Fail(ExitNotFound, options.Model + ": the scan failed: " + scanned.Reason);

    TextureFinder finder(PathFromUtf8(options.Model), PathFromUtf8(options.Simulator));
    // Skipped sections are only warned about; the lookup goes on with what was read.
    if (!finder.SkippedSections().empty())
        std::cerr << "hueforge-texture: warning: " << finder.SkippedSections() << '\n';
    // Naming a livery the finder does not know is a usage error (64), not a missing file.
    if (options.Livery && !finder.ChooseLivery(*options.Livery))
        return Fail(ExitUsage, finder.NoSuchLivery(*options.Livery));
    const auto name = ChosenTexture(*textures, options.Texture);
    if (!name)
        return Fail(ExitNotFound, options.Model + " has no texture \"" + options.Texture + "\"");
    // The Latin-1 name stays the key for the file lookup; the UTF-8 copy is only for messages.
    const std::string shownName = Latin1ToUtf8(*name);
    const TextureFileResult found = finder.Find(*name);
    if (found.Status != TextureFileStatus::Found)
        return Fail(ExitNotFound, shownName + ": " + found.How);

    const TextureImage picture = LoadTextureImage(found.File);
    // A file that cannot be read exits with 1, like a missing one; a file read but not decoded
    // exits with 2.
    if (picture.Image.isNull())
        return Fail(picture.Unreadable ? ExitNotFound : ExitNotDecodable,
                    PathUtf8(found.File) + ": " + picture.Error.toStdString());
    std::string reason;
    if (!WritePng(picture.Image, options.Output, reason))
        return Fail(ExitNotWritten, "cannot write '" + options.Output + "': " + reason);
    return ExitWritten;
}

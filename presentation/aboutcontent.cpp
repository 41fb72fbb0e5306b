/*
 * Provides the program's version and the versions of its companion libraries, and turns them into
 * text lines for a listing. On Windows, versions come from a file's version resource through the
 * version API. Elsewhere the program's version is the project version it was built with. There, a
 * library's version comes from the last four numbers of the name of the file its path resolves to.
 * LibrarySearchFolders builds the ordered folder list that FindLibraryVersion walks. LibraryLine
 * and AddLibraryLine turn a found or missing version into a padded line, keeping Lines and
 * Descriptions index-aligned.
 */
#include "aboutcontent.h"

#include "hueforgeversion.h"

#include <charconv>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace hueforge {

namespace fs = std::filesystem;

// Each entry names its library as the system calls such a file: a shared object on Linux, a
// DLL (a name of at most 12 characters) on Windows. The description starts with that name.
#ifdef _WIN32
#define COMPANION(sharedObject, dll, role)                                                         \
    {                                                                                              \
        dll, dll "\n\n" role                                                                       \
    }
#else
// Both branches take the same three parameters, so each entry lists both names and only one is
// kept. Adjacent string literals join, so the cvbgl entry becomes {"cvbgl.so", "cvbgl.so\n\nReads
// the sections of scenery files."} here.
#define COMPANION(sharedObject, dll, role)                                                         \
    {                                                                                              \
        sharedObject, sharedObject "\n\n" role                                                     \
    }
#endif
// Nine entries on either system, since the macro keeps exactly one of the two names per entry.
const std::array<CompanionLibrary, 9> CompanionLibraries = {{
    COMPANION("cvkit.so", "cvkit.dll",
              "Core toolkit shared by every Corvane Graphics program:\n"
              "file access, settings and error reporting."),
    COMPANION("cvmdl.so", "cvmdl.dll", "Reads and writes the parts of aircraft model files."),
    COMPANION("cvtexture.so", "cvtex.dll",
              "Loads, converts and previews aircraft textures,\n"
              "including their mipmaps and alpha channels."),
    COMPANION("cvpaint.so", "cvpaint.dll",
              "Drawing surface and colour tools used by the paint kits."),
    COMPANION("cvbgl.so", "cvbgl.dll", "Reads the sections of scenery files."),
    COMPANION("cvgauges.so", "cvgauges.dll",
              "Draws and animates the instrument gauges\nof the panel designer."),
    COMPANION("cvsound.so", "cvsound.dll", "Plays and mixes the engine and cockpit sounds."),
    COMPANION("cvmath.so", "cvmath.dll",
              "Vector, matrix and colour arithmetic\nshared by the model tools."),
    COMPANION("cvscenery.so", "cvscene.dll",
              "Places objects and builds the scenery libraries\nof the scenery designer."),
}};
#undef COMPANION

FixedVersionInfo MakeProductVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                                    std::uint16_t build)
{
    // Packs two 16-bit parts per word, the first shifted up 16 bits: 2, 0, 0, 7 gives 0x00020000
    // and 0x00000007.
    return {(std::uint32_t(major) << 16) | minor, (std::uint32_t(release) << 16) | build};
}

std::optional<FixedVersionInfo> ProgramVersion()
{
#ifdef _WIN32
    // Starts with MAX_PATH wide characters and doubles the buffer until the whole path fits.
    std::wstring executable(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, executable.data(), DWORD(executable.size()));
        // Zero means the call failed, so there is no path to read a version from.
        if (length == 0)
            return std::nullopt;
        // A length equal to the buffer size means the path was cut short. Only a shorter result is
        // kept, trimmed of the unused padding.
        if (length < executable.size()) {
            executable.resize(length);
            break;
        }
        executable.resize(executable.size() * 2);
    }
    // The executable is read the same way as any other file with a version resource.
    return ReadVersionResource(fs::path(executable));
#else
    return MakeProductVersion(VersionMajor, VersionMinor, VersionPatch, VersionTweak);
#endif
}

std::optional<FixedVersionInfo> ReadVersionResource(const fs::path &file)
{
#ifdef _WIN32
    DWORD ignored = 0;
    // A size of zero means the file has no version resource or could not be read.
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<unsigned char> resource(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, resource.data()))
        return std::nullopt;
    void *fixed = nullptr;
    UINT fixedSize = 0;
    // The root block "\\" yields the VS_FIXEDFILEINFO structure; a missing or too short block is
    // refused before it is read through the pointer.
    if (!VerQueryValueW(resource.data(), L"\\", &fixed, &fixedSize) || !fixed ||
        fixedSize < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto &info = *static_cast<const VS_FIXEDFILEINFO *>(fixed);
    // The signature check refuses a block that is not fixed file information.
    if (info.dwSignature != VS_FFI_SIGNATURE)
        return std::nullopt;
    // Only the product version fields are kept; the file version fields are not read.
    return FixedVersionInfo{info.dwProductVersionMS, info.dwProductVersionLS};
#else
    (void)file;
    return std::nullopt;
#endif
}

std::string VersionText(const FixedVersionInfo &info)
{
    // The cast makes a least significant word above 0x7FFFFFFF print as a negative number. The
    // minor half of the most significant word is dropped.
    return std::to_string(info.ProductVersionMS >> 16) + ".00." +
           std::to_string(static_cast<std::int32_t>(info.ProductVersionLS));
}

std::string LibraryLine(std::string_view fileName, const std::optional<FixedVersionInfo> &version)
{
    constexpr std::size_t NameColumn = 12;
    std::string line(fileName);
    if (line.size() < NameColumn)
        line.append(NameColumn - line.size(), ' ');
    line += " -   ";
    line += version ? VersionText(*version) : "Not found";
    return line;
}

void AddLibraryLine(LibraryRows &rows, const CompanionLibrary &library,
                    const std::optional<FixedVersionInfo> &version)
{
    // Pushing to both vectors together keeps line i paired with description i.
    rows.Lines.push_back(LibraryLine(library.FileName, version));
    rows.Descriptions.emplace_back(library.Description);
}

std::optional<FixedVersionInfo> VersionFromFileName(std::string_view fileName)
{
    // Parts are filled from the right: the last dotted number is the build, the fourth from last
    // the major version.
    std::uint16_t parts[4] = {};
    std::string_view rest = fileName;
    for (int i = 3; i >= 0; --i) {
        const auto dot = rest.find_last_of('.');
        if (dot == std::string_view::npos)
            return std::nullopt;
        const std::string_view digits = rest.substr(dot + 1);
        // Only plain decimal digits are taken, so a sign, a blank or an empty part between two
        // dots gives none.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), parts[i]);
        // Parsing into a 16-bit part fails as out of range above 65535, so "cvkit.so.70000.0.0.1"
        // gives none.
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        rest = rest.substr(0, dot);
    }
    if (rest.empty())
        return std::nullopt;
    return MakeProductVersion(parts[0], parts[1], parts[2], parts[3]);
}

std::optional<FixedVersionInfo> ReadFileVersion(const fs::path &file)
{
    std::error_code error;
    // canonical follows every symlink, so a link is judged by the name of the file it finally
    // points to; it fails for a missing file.
    const fs::path resolved = fs::canonical(file, error);
    if (error || !fs::is_regular_file(resolved, error))
        return std::nullopt;
    return VersionFromFileName(resolved.filename().string());
}

std::vector<fs::path> LibrarySearchFolders(const fs::path &programFolder,
                                           std::string_view ldLibraryPath)
{
    // The program's folder is searched first, ahead of LD_LIBRARY_PATH and the system folders.
    std::vector<fs::path> folders{programFolder};
    while (!ldLibraryPath.empty()) {
        // Either separator splits entries: "a::b;" yields a and b, the empty pieces being skipped.
        const auto separator = ldLibraryPath.find_first_of(":;");
        const std::string_view entry = ldLibraryPath.substr(0, separator);
        if (!entry.empty())
            folders.emplace_back(entry);
        if (separator == std::string_view::npos)
            break;
        ldLibraryPath.remove_prefix(separator + 1);
    }
    folders.emplace_back("/lib");
    folders.emplace_back("/usr/lib");
#if defined(__x86_64__)
    constexpr const char *multiarch = "x86_64-linux-gnu";
#elif defined(__aarch64__)
    constexpr const char *multiarch = "aarch64-linux-gnu";
#elif defined(__i386__)
    constexpr const char *multiarch = "i386-linux-gnu";
#elif defined(__arm__)
    constexpr const char *multiarch = "arm-linux-gnueabihf";
#else
    constexpr const char *multiarch = nullptr;
#endif
    // On an architecture not listed, only /lib and /usr/lib are added.
    if (multiarch) {
        folders.push_back(fs::path("/lib") / multiarch);
        folders.push_back(fs::path("/usr/lib") / multiarch);
    }
    return folders;
}

std::optional<FixedVersionInfo> FindLibraryVersion(std::string_view name,
                                                   const std::vector<fs::path> &folders)
{
    if (name.empty())
        return std::nullopt;
    // A name holding a slash is a path and is read as given, without searching.
    if (name.find('/') != std::string_view::npos)
        return ReadFileVersion(fs::path(name));
    for (const fs::path &folder : folders) {
        std::error_code error;
        const fs::path candidate = folder / name;
        // Errors are ignored per candidate, so a folder that cannot be read just moves the search
        // on to the next one.
        if (fs::is_regular_file(candidate, error))
            return ReadFileVersion(candidate);
    }
    return std::nullopt;
}

} // namespace hueforge

#include "texturelookup.h"

#include "cfgfile.h"
#include "fileaccess.h"
#include "latin1text.h"

#include <algorithm>
#include <charconv>

namespace hueforge {
namespace {

using Characters = std::u32string;

// The number after `prefix` in a name such as "fltsim.12", compared without regard to case.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() ||
        !Latin1EqualsIgnoringCase(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0)
        return std::nullopt;
    return number;
}

// The parts of a name or a relative path written with "\" or "/", without empty and "." parts.
std::vector<Characters> PathParts(std::u32string_view text)
{
    std::vector<Characters> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\\' && text[i] != U'/')
            continue;
        const std::u32string_view part = text.substr(start, i - start);
        if (!part.empty() && part != U".")
            parts.emplace_back(part);
        start = i + 1;
    }
    return parts;
}

// The name with ".bmp" for ".dds" or the other way round, in the case of the rest of the name.
std::optional<Characters> OtherExtension(std::u32string_view name)
{
    if (name.size() < 4)
        return std::nullopt;
    const std::u32string_view extension = name.substr(name.size() - 4);
    const bool small = name.back() >= U'a' && name.back() <= U'z';
    Characters other(name.substr(0, name.size() - 4));
    if (Latin1EqualsIgnoringCase(extension, U".bmp"))
        other += small ? U".dds" : U".DDS";
    else if (Latin1EqualsIgnoringCase(extension, U".dds"))
        other += small ? U".bmp" : U".BMP";
    else
        return std::nullopt;
    return other;
}

// Whether the path is the folder or lies below it.
bool Inside(const std::filesystem::path &path, const std::filesystem::path &folder)
{
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::string FolderList(const std::vector<std::filesystem::path> &folders)
{
    std::string text;
    for (const auto &folder : folders)
        text += (text.empty() ? "" : "; ") + PathUtf8(folder);
    return text;
}

} // namespace

std::string TextureLivery::Label() const
{
    return Title.empty() ? PathUtf8(Folder.filename()) : Title;
}

bool TextureLivery::Matches(std::string_view name) const
{
    const Characters given = TextCharacters(name);
    return Latin1EqualsIgnoringCase(given, TextCharacters(PathUtf8(Folder.filename()))) ||
           (!Texture.empty() && Latin1EqualsIgnoringCase(given, TextCharacters(Texture))) ||
           (!Title.empty() && Latin1EqualsIgnoringCase(given, TextCharacters(Title)));
}

std::string_view TextureStatusText(TextureFileStatus status)
{
    switch (status) {
    case TextureFileStatus::Found:
        return "found";
    case TextureFileStatus::PanelTexture:
        return "panel texture";
    case TextureFileStatus::InSimulatorFolders:
        return "in the simulator's folders";
    case TextureFileStatus::Missing:
        break;
    }
    return "missing";
}

TextureFinder::TextureFinder(const std::filesystem::path &modelFile,
                             std::filesystem::path simulatorFolder)
{
    std::error_code error;
    if (!modelFile.empty()) {
        modelFolder_ = std::filesystem::absolute(modelFile, error).lexically_normal().parent_path();
        addonFolder_ = modelFolder_.parent_path();
    }
    if (!simulatorFolder.empty()) {
        simulatorFolder_ = std::filesystem::absolute(simulatorFolder, error).lexically_normal();
        if (!simulatorFolder_.has_filename())
            simulatorFolder_ = simulatorFolder_.parent_path();
    }
    ReadLiveries();
}

std::filesystem::path TextureFinder::ChildFolder(const std::filesystem::path &parent,
                                                 std::u32string_view name)
{
    if (name == U"..")
        return parent.parent_path();
    if (auto found = names_.Find(parent, name, FolderNames::Kind::Folder))
        return *found;
    return parent / PathFromUtf8(Utf8Text(name));
}

void TextureFinder::ReadLiveries()
{
    std::optional<CfgFile> cfg;
    for (const char32_t *name : {U"aircraft.cfg", U"sim.cfg"}) {
        if (const auto file = names_.Find(addonFolder_, name, FolderNames::Kind::File))
            cfg = ReadCfgFile(*file);
        if (cfg)
            break;
    }

    struct Use {
        int Number;
        Characters Texture, Title;
    };
    std::vector<Use> uses;
    const Characters modelFolderName = TextCharacters(PathUtf8(modelFolder_.filename()));
    for (const CfgSection &section : cfg ? cfg->Sections : std::vector<CfgSection>{}) {
        const auto number = NumberAfter(section.Name, "fltsim.");
        if (!number)
            continue;
        const Characters model = TextCharacters(section.Value("model").value_or(""));
        if (!Latin1EqualsIgnoringCase(model.empty() ? U"model" : U"model." + model,
                                      modelFolderName))
            continue;
        uses.push_back({*number, TextCharacters(section.Value("texture").value_or("")),
                        TextCharacters(section.Value("title").value_or(""))});
    }
    std::stable_sort(uses.begin(), uses.end(),
                     [](const Use &a, const Use &b) { return a.Number < b.Number; });

    std::vector<Characters> folderNames;
    for (const Use &use : uses) {
        const Characters folder = use.Texture.empty() ? U"texture" : U"texture." + use.Texture;
        if (std::any_of(folderNames.begin(), folderNames.end(), [&](const Characters &known) {
                return Latin1EqualsIgnoringCase(known, folder);
            }))
            continue;
        folderNames.push_back(folder);
        liveries_.push_back(
            {Utf8Text(use.Texture), Utf8Text(use.Title), ChildFolder(addonFolder_, folder)});
    }
    if (liveries_.empty())
        liveries_.push_back({{}, {}, ChildFolder(addonFolder_, U"texture")});
}

void TextureFinder::ChooseLivery(std::size_t index)
{
    if (index < liveries_.size())
        chosen_ = index;
}

bool TextureFinder::ChooseLivery(std::string_view name)
{
    const auto found = std::find_if(liveries_.begin(), liveries_.end(),
                                    [name](const TextureLivery &l) { return l.Matches(name); });
    if (found == liveries_.end())
        return false;
    chosen_ = std::size_t(found - liveries_.begin());
    return true;
}

std::string TextureFinder::NoSuchLivery(std::string_view name) const
{
    std::string text = "no livery \"" + std::string(name) + "\" uses the model; its liveries:";
    for (const TextureLivery &livery : liveries_)
        text += " \"" + livery.Label() + "\"";
    return text;
}

std::optional<std::filesystem::path> TextureFinder::FallbackFolder(std::string_view fallback)
{
    const Characters text = TextCharacters(fallback);
    const std::vector<Characters> parts = PathParts(text);
    const bool absolute = text.starts_with(U'\\') || text.starts_with(U'/') ||
                          (!parts.empty() && parts.front().ends_with(U':'));
    std::filesystem::path resolved = liveries_[chosen_].Folder;
    if (!absolute) {
        for (const Characters &part : parts)
            resolved = ChildFolder(resolved, part);
        if (Inside(resolved, addonFolder_))
            return resolved;
    }
    if (simulatorFolder_.empty())
        return std::nullopt;
    if (!absolute && Inside(resolved, simulatorFolder_))
        return resolved;
    // The add-on lies elsewhere: the part of the fallback after its steps up (or after its
    // drive) is taken from the simulator's folder.
    std::filesystem::path underSimulator = simulatorFolder_;
    auto part = parts.begin();
    while (part != parts.end() && (*part == U".." || part->ends_with(U':')))
        ++part;
    for (; part != parts.end(); ++part)
        underSimulator = ChildFolder(underSimulator, *part);
    return underSimulator;
}

void TextureFinder::AddFallbackFolders(std::vector<SearchFolder> &folders,
                                       std::vector<std::string> &notLookedUp)
{
    const auto file =
        names_.Find(liveries_[chosen_].Folder, U"texture.cfg", FolderNames::Kind::File);
    const auto cfg = file ? ReadCfgFile(*file) : std::nullopt;
    const CfgSection *section = cfg ? cfg->Section("fltsim") : nullptr;
    if (!section)
        return;
    std::vector<std::pair<int, std::string>> fallbacks;
    for (const auto &[key, value] : section->Entries)
        if (const auto number = NumberAfter(key, "fallback."))
            fallbacks.emplace_back(*number, Utf8Text(TextCharacters(value)));
    std::stable_sort(fallbacks.begin(), fallbacks.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[number, text] : fallbacks) {
        const std::string line =
            "texture.cfg fallback." + std::to_string(number) + " (" + text + ")";
        const auto folder = FallbackFolder(text);
        if (!folder)
            notLookedUp.push_back(line);
        else if (Inside(*folder, addonFolder_))
            folders.push_back({*folder, "found through " + line});
        else
            folders.push_back({*folder, "found in the simulator's folders through " + line});
    }
}

std::optional<std::filesystem::path> TextureFinder::FindIn(const std::filesystem::path &folder,
                                                           std::u32string_view name,
                                                           bool &otherExtension)
{
    std::vector<Characters> parts = PathParts(name);
    if (parts.empty())
        return std::nullopt;
    std::filesystem::path at = folder;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto child = names_.Find(at, parts[i], FolderNames::Kind::Folder);
        if (!child)
            return std::nullopt;
        at = *child;
    }
    if (auto file = names_.Find(at, parts.back(), FolderNames::Kind::File))
        return file;
    const auto other = OtherExtension(parts.back());
    if (!other)
        return std::nullopt;
    auto file = names_.Find(at, *other, FolderNames::Kind::File);
    otherExtension = file.has_value();
    return file;
}

TextureFileResult TextureFinder::Find(std::string_view latin1Name)
{
    TextureFileResult result;
    if (latin1Name.starts_with('$')) {
        result.Status = TextureFileStatus::PanelTexture;
        result.How = "panel texture: drawn by the simulator, no file";
        return result;
    }
    if (latin1Name.empty()) {
        result.How = "missing: the texture has no name";
        return result;
    }
    if (modelFolder_.empty()) {
        result.How = "missing: no model file was given";
        return result;
    }
    const Characters name = Latin1Characters(latin1Name);

    std::vector<SearchFolder> folders{{liveries_[chosen_].Folder, "found in the texture folder"}};
    std::vector<std::string> notLookedUp;
    AddFallbackFolders(folders, notLookedUp);
    folders.push_back({modelFolder_, "found in the model's folder"});

    for (const SearchFolder &folder : folders) {
        if (std::find(result.FoldersTried.begin(), result.FoldersTried.end(), folder.Path) !=
            result.FoldersTried.end())
            continue;
        result.FoldersTried.push_back(folder.Path);
        bool otherExtension = false;
        if (auto file = FindIn(folder.Path, name, otherExtension)) {
            result.Status = TextureFileStatus::Found;
            result.File = std::move(*file);
            result.How = folder.Place;
            if (otherExtension)
                result.How += ", with the other extension";
            return result;
        }
    }
    if (notLookedUp.empty()) {
        result.How = "missing; looked in " + FolderList(result.FoldersTried);
        return result;
    }
    result.Status = TextureFileStatus::InSimulatorFolders;
    result.How = "in the simulator's folders";
    for (const std::string &line : notLookedUp)
        result.How += (&line == &notLookedUp.front() ? " (" : ", ") + line;
    result.How += "; no simulator folder is set); not in " + FolderList(result.FoldersTried);
    return result;
}

} // namespace hueforge

/*
 * Finds the file behind a texture name the way the simulator looks for it, and explains where it
 * was found or why it was not. TextureFinder reads the add-on's aircraft.cfg or sim.cfg to list
 * the liveries whose [fltsim.N] sections use the model's folder. A lookup then tries the chosen
 * livery's folder, the fallbacks listed in that folder's texture.cfg and the model's own folder,
 * in that order. Names are resolved through the file cache in files_, and the liveries are re-read
 * on each lookup; a changed list keeps the chosen folder when it is still there.
 */
#include "texturelookup.h"

#include "cfgfile.h"
#include "fileaccess.h"
#include "latin1text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <span>

namespace hueforge {
namespace {

using Characters = std::u32string;

// The number after `prefix` in a name such as "fltsim.12", compared without regard to case.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix)
{
    // A name no longer than the prefix is refused, so "fltsim." alone has no number; "FLTSIM.3"
    // gives 3.
    if (name.size() <= prefix.size() ||
        !Latin1EqualsIgnoringCase(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Anything but plain digits up to the end is refused: "12a", "+1", "-1" and a number too large
    // for int all give no number.
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0)
        return std::nullopt;
    return number;
}

// The parts of a name or a relative path written with "\" or "/", without empty and "." parts.
std::vector<Characters> PathParts(std::u32string_view text)
{
    std::vector<Characters> parts;
    std::size_t start = 0;
    // The loop runs one past the end so the last part is added. "..\tex\.\a.bmp" gives "..", "tex"
    // and "a.bmp"; ".." stays for callers to resolve.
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
    // The new extension's case follows the name's last character only: "Wing.BMP" gives
    // "Wing.DDS", while "a.Bmp" gives "a.dds".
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
    // The test is purely lexical and never looks at the disk. The folder itself gives "." and
    // counts as inside; paths that cannot be related, such as on another drive, give an empty
    // relative path and do not.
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
    // A livery matches its folder's name, its texture suffix or its title, without regard to case.
    // An empty suffix or title matches nothing.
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
        // Missing falls out of the switch, so a value outside the enum also reads as "missing".
        break;
    }
    return "missing";
}

TextureFinder::TextureFinder(const std::filesystem::path &modelFile,
                             std::filesystem::path simulatorFolder,
                             AddonFileCache::CfgReader readCfg)
    : files_(std::move(readCfg))
{
    Open(modelFile, std::move(simulatorFolder));
}

void TextureFinder::Open(const std::filesystem::path &modelFile,
                         std::filesystem::path simulatorFolder)
{
    std::error_code error;
    // The model's folder is the absolute, normalised parent of its file. With no model file it
    // stays empty, which Find reports as missing.
    const std::filesystem::path modelFolder =
        modelFile.empty()
            ? std::filesystem::path()
            : std::filesystem::absolute(modelFile, error).lexically_normal().parent_path();
    // Liveries are dropped only for another model folder. An empty list forces ReadLiveries past
    // its early return, so the cfg is read again.
    if (modelFolder != modelFolder_ || liveries_.empty()) {
        modelFolder_ = modelFolder;
        addonFolder_ = modelFolder_.parent_path();
        liveries_.clear(); // made anew for this model
    }
    simulatorFolder_.clear();
    if (!simulatorFolder.empty()) {
        simulatorFolder_ = std::filesystem::absolute(simulatorFolder, error).lexically_normal();
        // A folder given with a trailing separator has an empty filename after normalising. Its
        // parent_path is the same folder without the separator.
        if (!simulatorFolder_.has_filename())
            simulatorFolder_ = simulatorFolder_.parent_path();
    }
    // Each Open starts again at the first livery.
    chosen_ = 0;
    files_.CheckAgain();
    ReadLiveries();
}

std::filesystem::path TextureFinder::ChildFolder(const std::filesystem::path &parent,
                                                 std::u32string_view name)
{
    // ".." steps up from the path itself. Any other name takes the folder the cache finds for it,
    // or the name joined as written when there is none.
    if (name == U"..")
        return parent.parent_path();
    if (auto found = files_.Find(parent, name, FolderNames::Kind::Folder))
        return *found;
    return parent / PathFromUtf8(Utf8Text(name));
}

void TextureFinder::ReadLiveries()
{
    std::shared_ptr<const CfgFile> cfg;
    std::filesystem::path cfgFile;
    // aircraft.cfg comes first; sim.cfg is tried only when aircraft.cfg is absent or yields no
    // cfg.
    for (const char32_t *name : {U"aircraft.cfg", U"sim.cfg"}) {
        if (const auto file = files_.Find(addonFolder_, name, FolderNames::Kind::File)) {
            cfg = files_.Cfg(*file);
            cfgFile = *file;
        }
        if (cfg)
            break;
    }
    // There is nothing to redo when the same cfg object is loaded and the cache has read no new
    // listings since the liveries were made.
    if (!liveries_.empty() && cfg == liveriesCfg_ && files_.ListingsRead() == liveriesListings_)
        return;
    liveriesCfg_ = cfg;

    // The simulator reads [fltsim.0], [fltsim.1], ... and stops at the first missing number.
    std::map<int, const CfgSection *> numbered;
    for (const CfgSection &section : cfg ? cfg->Sections : std::span<const CfgSection>())
        if (const auto number = NumberAfter(section.Name, "fltsim."))
            numbered.emplace(*number, &section);
    // read counts the numbers present from 0 on. With [fltsim.0], [fltsim.1] and [fltsim.3] it is
    // 2, so [fltsim.3] goes to skipped.
    int read = 0;
    while (numbered.contains(read))
        ++read;

    struct Use {
        Characters Texture, Title;
    };
    std::vector<Use> uses;
    std::string skipped;
    const Characters modelFolderName = TextCharacters(PathUtf8(modelFolder_.filename()));
    for (const auto &[number, section] : numbered) {
        if (number > read) {
            skipped += (skipped.empty() ? "" : ", ") + ("[" + section->Name + "]");
            continue;
        }
        const Characters model = TextCharacters(section->Value("model").value_or(""));
        // A section with no model= uses the folder named "model", and model=hd uses "model.hd".
        // Sections naming any other folder belong to other models.
        if (!Latin1EqualsIgnoringCase(model.empty() ? U"model" : U"model." + model,
                                      modelFolderName))
            continue;
        uses.push_back({TextCharacters(section->Value("texture").value_or("")),
                        TextCharacters(section->Value("title").value_or(""))});
    }
    skippedSections_.clear();
    if (!skipped.empty())
        skippedSections_ = PathUtf8(cfgFile.filename()) + " has no [fltsim." +
                           std::to_string(read) + "], where the simulator stops reading; " +
                           "skipped: " + skipped;

    std::vector<TextureLivery> liveries;
    std::vector<Characters> folderNames;
    for (const Use &use : uses) {
        // texture=blue names the folder "texture.blue", and an empty texture names "texture". A
        // folder named twice, in any case, keeps its first section's title.
        const Characters folder = use.Texture.empty() ? U"texture" : U"texture." + use.Texture;
        if (std::any_of(folderNames.begin(), folderNames.end(), [&](const Characters &known) {
                return Latin1EqualsIgnoringCase(known, folder);
            }))
            continue;
        folderNames.push_back(folder);
        liveries.push_back(
            {Utf8Text(use.Texture), Utf8Text(use.Title), ChildFolder(addonFolder_, folder)});
    }
    // With no section for this model there is still one livery, the plain texture folder. So
    // liveries_ is never empty after this, and liveries_[chosen_] is indexed elsewhere without a
    // check.
    if (liveries.empty())
        liveries.push_back({{}, {}, ChildFolder(addonFolder_, U"texture")});
    liveriesListings_ = files_.ListingsRead();
    if (liveries == liveries_)
        return;
    // The chosen livery stays chosen while it is there.
    const std::filesystem::path chosenFolder =
        liveries_.empty() ? std::filesystem::path() : liveries_[chosen_].Folder;
    liveries_ = std::move(liveries);
    chosen_ = 0;
    // With no match, the first livery stays chosen.
    for (std::size_t i = 0; i < liveries_.size(); ++i)
        if (liveries_[i].Folder == chosenFolder)
            chosen_ = i;
}

void TextureFinder::ChooseLivery(std::size_t index)
{
    // An index past the list is ignored, and the choice stays.
    if (index < liveries_.size())
        chosen_ = index;
}

bool TextureFinder::ChooseLivery(std::string_view name)
{
    const auto found = std::find_if(liveries_.begin(), liveries_.end(),
                                    [name](const TextureLivery &l) { return l.Matches(name); });
    if (found == liveries_.end())
        return false;
    // The first livery that matches wins, since one name may match several.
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
    const std::vector<Characters> parts = PathParts(TextCharacters(fallback));
    // Relative fallbacks start at the chosen livery's folder. From A/texture.blue, "..\..\texture"
    // leads to A's parent's texture folder.
    std::filesystem::path resolved = liveries_[chosen_].Folder;
    for (const Characters &part : parts)
        resolved = ChildFolder(resolved, part);
    if (Inside(resolved, addonFolder_))
        return resolved;
    // A fallback outside the add-on cannot be followed without a simulator folder; the caller
    // lists it as not looked up.
    if (simulatorFolder_.empty())
        return std::nullopt;
    if (Inside(resolved, simulatorFolder_))
        return resolved;
    // The add-on lies elsewhere: the part of the fallback after its steps up is taken from the
    // simulator's folder.
    std::filesystem::path underSimulator = simulatorFolder_;
    auto part = parts.begin();
    // Only the leading ".." parts are dropped, so with simulator folder S, "..\..\texture" becomes
    // S/texture.
    while (part != parts.end() && *part == U"..")
        ++part;
    for (; part != parts.end(); ++part)
        underSimulator = ChildFolder(underSimulator, *part);
    return underSimulator;
}

// An absolute fallback is the folder it names. Without drives, one that starts with a drive
// names no folder here.
std::optional<std::filesystem::path> TextureFinder::AbsoluteFolder(std::u32string_view text)
{
#ifdef _WIN32
    return PathFromUtf8(Utf8Text(text)).lexically_normal();
#else
    if (!text.starts_with(U'\\') && !text.starts_with(U'/'))
        return std::nullopt;
    // Each part goes through ChildFolder so names match what the cache finds. ".." at "/" stays at
    // "/".
    std::filesystem::path folder = "/";
    for (const Characters &part : PathParts(text))
        folder = ChildFolder(folder, part);
    return folder;
#endif
}

void TextureFinder::AddFallbackFolders(std::vector<SearchFolder> &folders,
                                       std::vector<std::string> &notLookedUp,
                                       std::vector<std::string> &unreachable)
{
    const auto file =
        files_.Find(liveries_[chosen_].Folder, U"texture.cfg", FolderNames::Kind::File);
    // Fallbacks come only from a texture.cfg in the chosen livery's folder, and only from its
    // [fltsim] section.
    const auto cfg = file ? files_.Cfg(*file) : nullptr;
    const CfgSection *section = cfg ? cfg->Section("fltsim") : nullptr;
    if (!section)
        return;
    std::vector<std::pair<int, std::string>> fallbacks;
    for (const auto &[key, value] : section->Entries)
        if (const auto number = NumberAfter(key, "fallback."))
            fallbacks.emplace_back(*number, Utf8Text(TextCharacters(value)));
    // The sort is stable, so entries with the same number keep their order in the file; fallback.0
    // is tried before fallback.1.
    std::stable_sort(fallbacks.begin(), fallbacks.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[number, text] : fallbacks) {
        const std::string line =
            "texture.cfg fallback." + std::to_string(number) + " (" + text + ")";
        const Characters characters = TextCharacters(text);
        // A leading separator or a drive such as "C:" makes a fallback absolute; anything else is
        // taken relative to the livery folder.
        const bool absolute = characters.starts_with(U'\\') || characters.starts_with(U'/') ||
                              (characters.size() >= 2 && characters[1] == U':');
        const auto folder = absolute ? AbsoluteFolder(characters) : FallbackFolder(text);
        if (!folder) {
            (absolute ? unreachable : notLookedUp).push_back(line);
            continue;
        }
        // A relative fallback out of the add-on leads into the simulator's folders; an absolute
        // one only where it names a folder inside them.
        const bool inSimulator =
            !Inside(*folder, addonFolder_) &&
            (!absolute || (!simulatorFolder_.empty() && Inside(*folder, simulatorFolder_)));
        folders.push_back({*folder, (inSimulator ? "found in the simulator's folders through "
                                                 : "found through ") +
                                        line});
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
    // All parts but the last must be existing folders: "sub\wing.bmp" walks into "sub" and looks
    // for "wing.bmp" there.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto child = files_.Find(at, parts[i], FolderNames::Kind::Folder);
        if (!child)
            return std::nullopt;
        at = *child;
    }
    if (auto file = files_.Find(at, parts.back(), FolderNames::Kind::File))
        return file;
    // The other extension is tried only when the name as given is absent, and otherExtension
    // records that it was used.
    const auto other = OtherExtension(parts.back());
    if (!other)
        return std::nullopt;
    auto file = files_.Find(at, *other, FolderNames::Kind::File);
    otherExtension = file.has_value();
    return file;
}

TextureFileResult TextureFinder::Find(std::string_view latin1Name)
{
    TextureFileResult result;
    // A "$" name is a panel texture and is never looked for as a file.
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
    // Each lookup re-reads the liveries; ReadLiveries returns early when neither the cfg nor the
    // listings have changed.
    files_.CheckAgain();
    ReadLiveries();

    std::vector<SearchFolder> folders{{liveries_[chosen_].Folder, "found in the texture folder"}};
    std::vector<std::string> notLookedUp, unreachable;
    AddFallbackFolders(folders, notLookedUp, unreachable);
    // The model's folder comes last and is marked as one the simulator does not look in, so a file
    // found only there is flagged.
    folders.push_back({modelFolder_, "found in the model's folder", false});

    for (const SearchFolder &folder : folders) {
        // A folder reached twice, such as a fallback naming the livery folder, is searched only
        // once, by exact path comparison.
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
            if (!folder.SimulatorLooks) {
                result.NotWhereTheSimulatorLooks = true;
                result.How += " (the simulator does not look there: it will not show this file)";
            }
            return result;
        }
    }
    std::string unreachableText;
    for (const std::string &line : unreachable)
        unreachableText += (unreachableText.empty() ? "; not looked up: " : ", ") + line;
    // This adds text such as "; not looked up: texture.cfg fallback.1 (C:\x) (a drive's folder)".
    if (!unreachable.empty())
        unreachableText += " (a drive's folder)";
    // When every fallback could be followed, the file is simply missing.
    if (notLookedUp.empty()) {
        result.How = "missing; looked in " + FolderList(result.FoldersTried) + unreachableText;
        return result;
    }
    // A relative fallback that could not be followed may hold the file, so the result says the
    // simulator's folders rather than missing.
    result.Status = TextureFileStatus::InSimulatorFolders;
    result.How = "in the simulator's folders";
    for (const std::string &line : notLookedUp)
        result.How += (&line == &notLookedUp.front() ? " (" : ", ") + line;
    result.How += "; no simulator folder is set); not in " + FolderList(result.FoldersTried) +
                  unreachableText;
    return result;
}

} // namespace hueforge

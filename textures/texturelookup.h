#pragma once

#include "addonfilecache.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hueforge {

// One texture folder used with the model: a livery of an aircraft, or the plain "texture"
// folder beside the model's folder.
struct TextureLivery {
    std::string Texture; // the cfg's "texture=" value, UTF-8; empty for the plain folder
    std::string Title;   // the "title=" of its first cfg section; may be empty
    std::filesystem::path Folder;

    // What a chooser shows: the title, or the folder's name without one.
    std::string Label() const;
    // Whether a name given by the user means this livery: its "texture=" value, its folder's
    // name or its title, without regard to case.
    bool Matches(std::string_view name) const;

    bool operator==(const TextureLivery &) const = default;
};

enum class TextureFileStatus {
    Found,
    PanelTexture,       // a "$" name: drawn by the simulator's panel, no file
    InSimulatorFolders, // not in the add-on; texture.cfg sends the simulator to its own folders
    Missing,
};

struct TextureFileResult {
    TextureFileStatus Status = TextureFileStatus::Missing;
    std::filesystem::path File; // when found
    // How it was found or why there is none, with the folders tried; UTF-8.
    std::string How;
    std::vector<std::filesystem::path> FoldersTried;
    // Found only where the simulator itself does not look (the model's own folder): the
    // simulator will not show this file. How says so too.
    bool NotWhereTheSimulatorLooks = false;
};

// The status as a short text: "found", "panel texture", "in the simulator's folders",
// "missing".
std::string_view TextureStatusText(TextureFileStatus status);

// Finds the files behind a model's texture names as the simulator does. For an aircraft, the
// "[fltsim.N]" sections of its aircraft.cfg (or sim.cfg) pair the model's folder with texture
// folders (liveries); otherwise the "texture" folder beside the model's folder is used. In
// that folder a name is found without regard to case, then with the other extension
// (".bmp"/".dds"), then in the folders named by its texture.cfg ("fallback.1", ...), last in the
// model's own folder (where the simulator does not look; the result says so). Relative
// fallbacks that leave the add-on's folder are looked up only under the simulator's folder,
// when one is given; absolute ones as they stand.
//
// The finder keeps the folder listings and cfg files it read and reads each again only when
// it changed on disk, checked once per Find() or Open(). A finder may live on a worker thread:
// it shares nothing with other finders, and one finder is used by one thread at a time.
class TextureFinder {
public:
    explicit TextureFinder(const std::filesystem::path &modelFile,
                           std::filesystem::path simulatorFolder = {},
                           AddonFileCache::CfgReader readCfg = ReadCfgFile);

    // Turns to a model (another, or the same again), keeping what was read of the folders;
    // the first livery is chosen.
    void Open(const std::filesystem::path &modelFile, std::filesystem::path simulatorFolder = {});

    // Every livery that uses the model, the first one chosen at the start. Never empty.
    const std::vector<TextureLivery> &Liveries() const { return liveries_; }
    std::size_t ChosenLivery() const { return chosen_; }
    // Chooses a livery by its index (ignored when out of range) or by a name it Matches;
    // false when no livery matches the name.
    void ChooseLivery(std::size_t index);
    bool ChooseLivery(std::string_view name);
    // Why ChooseLivery(name) failed, naming the liveries there are.
    std::string NoSuchLivery(std::string_view name) const;
    // Which "[fltsim.N]" sections the simulator skips, as it stops reading at the first missing
    // number, and so are no liveries (for a livery chooser's tooltip or a tool's warning);
    // empty when none is skipped.
    const std::string &SkippedSections() const { return skippedSections_; }

    // Looks a texture name of the model up (8-bit text, each byte a Latin-1 character). The
    // liveries are read again first when the cfg file changed; the chosen one stays chosen.
    TextureFileResult Find(std::string_view latin1Name);

private:
    struct SearchFolder {
        std::filesystem::path Path;
        std::string Place; // how a file found here was found: "found in ..."
        bool SimulatorLooks = true;
    };
    void ReadLiveries();
    std::optional<std::filesystem::path> AbsoluteFolder(std::u32string_view text);
    std::filesystem::path ChildFolder(const std::filesystem::path &parent,
                                      std::u32string_view name);
    void AddFallbackFolders(std::vector<SearchFolder> &folders,
                            std::vector<std::string> &notLookedUp,
                            std::vector<std::string> &unreachable);
    std::optional<std::filesystem::path> FallbackFolder(std::string_view fallback);
    std::optional<std::filesystem::path> FindIn(const std::filesystem::path &folder,
                                                std::u32string_view name, bool &otherExtension);

    std::filesystem::path modelFolder_;
    std::filesystem::path addonFolder_;
    std::filesystem::path simulatorFolder_;
    std::vector<TextureLivery> liveries_;
    std::size_t chosen_ = 0;
    std::string skippedSections_;
    // What the liveries were made from: the cfg file and the listings read by then.
    std::shared_ptr<const CfgFile> liveriesCfg_;
    std::uint64_t liveriesListings_ = 0;
    AddonFileCache files_;
};

} // namespace hueforge

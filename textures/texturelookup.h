#pragma once

#include "foldernames.h"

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
};

// The status as a short text: "found", "panel texture", "in the simulator's folders",
// "missing".
std::string_view TextureStatusText(TextureFileStatus status);

// Finds the files behind a model's texture names as the simulator does. For an aircraft, the
// "[fltsim.N]" sections of its aircraft.cfg (or sim.cfg) pair the model's folder with texture
// folders (liveries); otherwise the "texture" folder beside the model's folder is used. In
// that folder a name is found without regard to case, then with the other extension
// (".bmp"/".dds"), then in the folders named by its texture.cfg ("fallback.1", ...), last in the
// model's own folder. Fallbacks that leave the add-on's folder are looked up only under the
// simulator's folder, when one is given.
class TextureFinder {
public:
    explicit TextureFinder(const std::filesystem::path &modelFile,
                           std::filesystem::path simulatorFolder = {});

    // Every livery that uses the model, the first one chosen at the start. Never empty.
    const std::vector<TextureLivery> &Liveries() const { return liveries_; }
    std::size_t ChosenLivery() const { return chosen_; }
    // Chooses a livery by its index (ignored when out of range) or by a name it Matches;
    // false when no livery matches the name.
    void ChooseLivery(std::size_t index);
    bool ChooseLivery(std::string_view name);
    // Why ChooseLivery(name) failed, naming the liveries there are.
    std::string NoSuchLivery(std::string_view name) const;

    // Looks a texture name of the model up (8-bit text, each byte a Latin-1 character).
    TextureFileResult Find(std::string_view latin1Name);

private:
    struct SearchFolder {
        std::filesystem::path Path;
        std::string Place; // how a file found here was found: "found in ..."
    };
    void ReadLiveries();
    std::filesystem::path ChildFolder(const std::filesystem::path &parent,
                                      std::u32string_view name);
    void AddFallbackFolders(std::vector<SearchFolder> &folders,
                            std::vector<std::string> &notLookedUp);
    std::optional<std::filesystem::path> FallbackFolder(std::string_view fallback);
    std::optional<std::filesystem::path> FindIn(const std::filesystem::path &folder,
                                                std::u32string_view name, bool &otherExtension);

    std::filesystem::path modelFolder_;
    std::filesystem::path addonFolder_;
    std::filesystem::path simulatorFolder_;
    std::vector<TextureLivery> liveries_;
    std::size_t chosen_ = 0;
    FolderNames names_;
};

} // namespace hueforge

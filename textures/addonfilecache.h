#pragma once

#include "cfgfile.h"
#include "filestamp.h"
#include "foldernames.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace hueforge {

// What a texture lookup reads of add-on folders, kept between lookups: folder listings and
// parsed cfg files. Each is compared with the disk (time of change, and size for a file) at its
// first use after CheckAgain() and read again only when it changed. One object is used by one
// thread at a time.
class AddonFileCache {
public:
    using CfgReader = std::function<std::optional<CfgFile>(const std::filesystem::path &)>;

    // `readCfg` reads and parses one cfg file; tests count reads through it.
    explicit AddonFileCache(CfgReader readCfg = ReadCfgFile);

    std::optional<std::filesystem::path> Find(const std::filesystem::path &folder,
                                              std::u32string_view name, FolderNames::Kind kind)
    {
        return names_.Find(folder, name, kind);
    }

    std::uint64_t ListingsRead() const { return names_.ListingsRead(); }

    // The parsed cfg file; null when it cannot be read.
    std::shared_ptr<const CfgFile> Cfg(const std::filesystem::path &file);

    // Starts a new round: what is kept is compared with the disk again at its next use.
    void CheckAgain();

private:
    struct KeptCfg {
        KeptStamp Kept;
        std::shared_ptr<const CfgFile> Cfg;
    };

    CfgReader readCfg_;
    FolderNames names_;
    std::map<std::filesystem::path, KeptCfg> cfgs_;
    unsigned round_ = 1;
};

} // namespace hueforge

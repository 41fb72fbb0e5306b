/*
 * Keeps parsed cfg files per path and reads one again only when its stamp changed since the last
 * round; folder lookups go to the FolderNames member.
 */
#include "addonfilecache.h"

namespace hueforge {

AddonFileCache::AddonFileCache(CfgReader readCfg) : readCfg_(std::move(readCfg)) {}

std::shared_ptr<const CfgFile> AddonFileCache::Cfg(const std::filesystem::path &file)
{
    KeptCfg &kept = cfgs_[file];
    if (!kept.Kept.NeedsReading(file, round_))
        return kept.Cfg;
    std::optional<CfgFile> read = readCfg_(file);
    kept.Cfg = read ? std::make_shared<const CfgFile>(std::move(*read)) : nullptr;
    return kept.Cfg;
}

void AddonFileCache::CheckAgain()
{
    constexpr std::size_t MostCfgsKept = 256;
    if (cfgs_.size() > MostCfgsKept)
        cfgs_.clear();
    names_.CheckAgain();
    // Round 0 is skipped because KeptStamp reads it as never checked.
    if (++round_ == 0)
        round_ = 1;
}

} // namespace hueforge

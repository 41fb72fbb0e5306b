#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hueforge {

// Where the backup of a model goes: the same folder, the full file name plus ".bak".
std::filesystem::path BackupPath(const std::filesystem::path &model);

// Copies the model byte for byte to its backup path and flushes the copy to the disk, unless
// something already stands at that path: an existing backup is never overwritten. Returns
// the reason when no backup could be made; a partial copy is removed again.
std::optional<std::string> EnsureBackup(const std::filesystem::path &model);

} // namespace hueforge

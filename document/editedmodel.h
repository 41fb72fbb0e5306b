#pragma once

#include "materialpatch.h"
#include "materialtable.h"
#include "materialwriter.h"
#include "modelscanner.h"
#include "writtenrecords.h"

#include <filesystem>
#include <memory>
#include <span>

namespace hueforge {

// One model being edited: its file, what the last scan of it read (materials, texture names,
// outcome and reason), the changes waiting to be saved and the records saves wrote since that
// scan. Edits change the rows of Materials(); a row marked modified, or whose record differs
// from the bytes the scan read, waits to be saved.
class EditedModel {
public:
    EditedModel();
    explicit EditedModel(std::filesystem::path path);
    EditedModel(EditedModel &&) noexcept;
    EditedModel &operator=(EditedModel &&) noexcept;
    ~EditedModel();

    const std::filesystem::path &Path() const { return path_; }
    // Another file; the tables stay as they are until the next scan.
    void SetPath(std::filesystem::path path) { path_ = std::move(path); }

    // Reads the file again into the tables. The changes waiting and what earlier saves wrote
    // are forgotten, since they were made against the last scan.
    const ScanResult &Scan();
    // The same, from bytes already in memory that stand for the file.
    const ScanResult &ScanBytes(std::span<const std::uint8_t> bytes);
    const ScanResult &LastScan() const { return scan_; }

    MaterialTable &Materials() { return *materials_; }
    const MaterialTable &Materials() const { return *materials_; }
    const TextureNameTable &Textures() const { return *textures_; }

    // The rows waiting to be saved, as patches over the last scan.
    ModelPatches Patches() const { return PendingPatches(*materials_); }

    // Writes every patch, with the writer's checks, backup (options.Backup) and flush. A save
    // that fails part way may be retried: the records it wrote are accepted on disk until
    // the next scan. Leaves the tables as they are; scan again to see the file as saved.
    SaveResult Save(const SaveOptions &options = {});
    // The checks Save makes before its first write; writes nothing.
    SaveResult Check();

private:
    std::filesystem::path path_;
    std::unique_ptr<MaterialTable> materials_;
    std::unique_ptr<TextureNameTable> textures_;
    ScanResult scan_;
    WrittenRecords written_;
};

} // namespace hueforge

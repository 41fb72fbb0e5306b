/*
 * Keeps a model's file path, its scanned material and texture tables, and the records earlier
 * saves wrote. Each scan clears those records first. Each save or check hands the writer the
 * pending patches, together with a pointer to those records.
 */
#include "editedmodel.h"

namespace hueforge {

EditedModel::EditedModel()
    : materials_(std::make_unique<MaterialTable>()), textures_(std::make_unique<TextureNameTable>())
{
}

EditedModel::EditedModel(std::filesystem::path path) : EditedModel()
{
    path_ = std::move(path);
}

EditedModel::EditedModel(EditedModel &&) noexcept = default;
EditedModel &EditedModel::operator=(EditedModel &&) noexcept = default;
EditedModel::~EditedModel() = default;

const ScanResult &EditedModel::Scan()
{
    written_.Clear();
    scan_ = ScanModelFile(path_, *materials_, *textures_);
    return scan_;
}

const ScanResult &EditedModel::ScanBytes(std::span<const std::uint8_t> bytes)
{
    written_.Clear();
    scan_ = ScanModelBytes(bytes, *materials_, *textures_);
    return scan_;
}

SaveResult EditedModel::Save(const SaveOptions &options)
{
    // The caller's options are copied, so their Written pointer is never changed; the copy points
    // the writer at this model's own records.
    SaveOptions own = options;
    own.Written = &written_;
    return WriteMaterialPatches(path_, Patches(), own);
}

SaveResult EditedModel::Check()
{
    SaveOptions own;
    own.Written = &written_;
    return CheckMaterialPatches(path_, Patches(), own);
}

} // namespace hueforge

/*
 * Drives an edit for the edit tool. ScanForEditing points an EditedModel at a file and scans it,
 * ApplyToSelection applies parsed edits to the selected rows, and WriteChanges or CheckChanges
 * save the pending patches or only check them. Each step reports an EditError whose outcome is an
 * exit code, and EditErrorOf maps the writer's save statuses onto those outcomes.
 */
#include "modeledit.h"

#include "modelbackup.h"

#include <algorithm>

namespace hueforge {

std::optional<EditError> ScanForEditing(const std::filesystem::path &path, EditedModel &model)
{
    model.SetPath(path);
    const ScanResult &scan = model.Scan();
    switch (scan.Outcome) {
    case ScanOutcome::Scanned:
        return std::nullopt;
    case ScanOutcome::NotOpened:
        return EditError{EditOutcome::NotOpened, "cannot be opened: " + scan.Reason};
    case ScanOutcome::Failed:
        break;
    }
    return EditError{EditOutcome::ScanFailed, "the scan failed: " + scan.Reason};
}

std::optional<EditError> ApplyToSelection(EditedModel &model,
                                          const std::vector<MaterialSelector> &selectors,
                                          const std::vector<FieldEdit> &edits)
{
    MaterialTable &materials = model.Materials();
    // Every selector is tested on each row, without stopping at the first match, so each
    // selector's use is recorded.
    std::vector<bool> matchedAny(selectors.size(), false);
    for (int row = 0; row < materials.MaterialCount; ++row) {
        bool selected = false;
        for (std::size_t s = 0; s < selectors.size(); ++s) {
            if (SelectorMatches(selectors[s], materials, model.Textures(), row)) {
                matchedAny[s] = true;
                selected = true;
            }
        }
        if (!selected)
            continue;
        // The first edit that fails ends the call, and earlier rows and edits stay applied.
        for (const FieldEdit &edit : edits) {
            if (auto error = ApplyFieldEdit(edit, materials.Records[std::size_t(row)],
                                            model.Textures().TextureCount))
                return EditError{EditOutcome::Invalid, std::move(*error)};
        }
    }
    // Only the first unmatched selector, in the order given, is reported.
    const auto unmatched = std::find(matchedAny.begin(), matchedAny.end(), false);
    if (unmatched != matchedAny.end())
        return EditError{EditOutcome::Invalid,
                         "selector '" +
                             selectors[std::size_t(unmatched - matchedAny.begin())].Text +
                             "' matches no material"};
    return std::nullopt;
}

ModelPatches CollectChanges(const EditedModel &model)
{
    return model.Patches();
}

namespace {

std::optional<EditError> EditErrorOf(const SaveResult &result)
{
    switch (result.Status) {
    case SaveStatus::Saved:
        return std::nullopt;
    case SaveStatus::ChangedOnDisk:
        return EditError{EditOutcome::Changed, result.Reason};
    // A failed write is reported with the NotOpened outcome, like a file that cannot be opened.
    case SaveStatus::NotOpened:
    case SaveStatus::WriteFailed:
        break;
    }
    return EditError{EditOutcome::NotOpened, result.Reason};
}

} // namespace

std::optional<EditError> WriteChanges(EditedModel &model, const SaveOptions &options)
{
    // With no pending patch the writer is not called, so the file is never opened.
    if (model.Patches().Materials.empty())
        return std::nullopt;
    return EditErrorOf(model.Save(options));
}

std::optional<EditError> CheckChanges(EditedModel &model)
{
    if (model.Patches().Materials.empty())
        return std::nullopt;
    return EditErrorOf(model.Check());
}

void WriteEveryFile(std::vector<FileEdit> &files, const SaveOptions &options)
{
    bool allReady = true;
    // Every file is checked even after one fails, so each failing file gets its own error; a file
    // that already has a planning error keeps it and is not checked.
    for (FileEdit &file : files) {
        if (!file.Error)
            file.Error = CheckChanges(file.Model);
        allReady = allReady && !file.Error;
    }
    if (!allReady)
        return;
    // A backup is no byte of a model, so all are made before the first model is written.
    for (FileEdit &file : files) {
        // A failed backup marks its file, and the remaining files still get their backups before
        // the function returns.
        if (!options.Backup || file.Model.Patches().Materials.empty())
            continue;
        if (auto reason = EnsureBackup(file.Path)) {
            file.Error = EditError{EditOutcome::NotOpened, *reason + ". Nothing was written."};
            allReady = false;
        }
    }
    if (!allReady)
        return;
    // The backups already exist, so the writer is told not to make them again.
    SaveOptions each = options;
    each.Backup = false;
    for (FileEdit &file : files) {
        file.Error = WriteChanges(file.Model, each);
        // A file with no changes gets no error and therefore counts as written.
        file.Written = !file.Error;
    }
}

} // namespace hueforge

#pragma once

#include "editedmodel.h"
#include "materialedit.h"
#include "materialpatch.h"
#include "materialwriter.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hueforge {

// How an edit of one file ended; the values are the edit tool's exit codes.
enum class EditOutcome {
    Done = 0,
    NotOpened = 1,  // the file cannot be opened, read or written
    ScanFailed = 2, // the file cannot be scanned
    Changed = 3,    // the file changed since it was scanned or exported; a save check refused
    Invalid = 64,   // a value or selector does not fit the file
};

struct EditError {
    EditOutcome Outcome = EditOutcome::Invalid;
    std::string Message;
};

// Points the model at the file and scans it; the error says why the file cannot be opened or
// why the scan failed.
std::optional<EditError> ScanForEditing(const std::filesystem::path &path, EditedModel &model);

// Applies every edit, in order, to each material that at least one selector matches. A
// selector that matches nothing, or an edit that does not fit the file, is an error; the
// records may then be partly edited and must not be written.
std::optional<EditError> ApplyToSelection(EditedModel &model,
                                          const std::vector<MaterialSelector> &selectors,
                                          const std::vector<FieldEdit> &edits);

// The model's patches: the materials whose record now differs from the bytes the scan read
// (the edit tool marks none modified).
ModelPatches CollectChanges(const EditedModel &model);

// Saves the model's changes as the window saves them (EditedModel::Save), with the checks
// that the file still has its length and, at each record, the bytes the scan read, and its
// backup. No changes open nothing.
std::optional<EditError> WriteChanges(EditedModel &model, const SaveOptions &options = {});

// The checks that save makes before its first write (the file opens for update and still
// holds what was scanned); writes nothing. No changes need no check.
std::optional<EditError> CheckChanges(EditedModel &model);

// One file of an edit of several: the model scanned and edited, its planned changes, or the
// error that stopped planning.
struct FileEdit {
    std::filesystem::path Path;
    EditedModel Model;
    ModelPatches Changes;
    std::optional<EditError> Error;
    bool Written = false; // all its changes are on the disk (none needed counts)
};

// Writes every file's changes, all or none as far as can be known before writing: unless
// every file was planned without error, passes the checks of its save and has its backup
// made (when options.Backup), no byte of any file is written and each failing file gets its
// error. Then each file is saved on its own, in order: one whose save fails keeps its error,
// the files before it stay written and the files after it are still saved.
void WriteEveryFile(std::vector<FileEdit> &files, const SaveOptions &options = {});

} // namespace hueforge

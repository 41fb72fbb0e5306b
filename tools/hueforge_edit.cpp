// hueforge-edit: changes material fields of model files from the command line.
#include "commandline.h"
#include "editarguments.h"
#include "fileaccess.h"
#include "hueforgeversion.h"
#include "materialjson.h"
#include "modeledit.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

using namespace hueforge;

// Exit status for a bad argument or value; the status list at the end of Usage names it as 64.
constexpr int ExitUsage = 64;

// The whole text is printed for help; after a parse error main prints only the part before "
// SEL", which is the two synopsis lines.
constexpr std::string_view Usage =
    "usage: hueforge-edit [--dry-run] [--no-backup] (--select SEL)... FIELD=VALUE... FILE...\n"
    "       hueforge-edit [--dry-run] [--no-backup] --apply EDITS.json FILE\n"
    "  SEL          BLOCK:POSITION, @OFFSET, all, flag=NAME, or texture=NAME\n"
    "  FIELD=VALUE  DiffuseColor=#RRGGBB, SpecularPower=32, SourceBlend=srcAlpha,\n"
    "               Flags1=0x12, Flags1+=MASK, Flags1-=MASK, DiffuseTexture=N, ...\n"
    "               a flag by name, NoZWrite=on or DoubleSided=off; EmissiveMode=Blend\n"
    "  --apply      write the fields of an edited hueforge-list --json export\n"
    "  --dry-run    print each change as FILE BLOCK:POSITION FIELD old -> new\n"
    "  --no-backup  do not copy a file to FILE.bak before its first change\n"
    "Every file is scanned, edited and checked, and backed up, before any is written; when\n"
    "one fails, none is written.\n"
    "exit status: 0 done, 1 a file cannot be opened or written, 2 a scan failed,\n"
    "  3 a file changed since it was scanned or exported, 64 bad usage or value\n";

// The exit status is the outcome's numeric value, so the statuses 0 to 3 listed in Usage follow
// EditOutcome's numbering, and reordering that enum changes what scripts see.
int Code(EditOutcome outcome)
{
    return int(outcome);
}

// Returns the outcome's code so that callers can keep the highest over several files with
// std::max.
int Report(const std::string &file, const EditError &error)
{
    std::cerr << "hueforge-edit: " << file << ": " << error.Message << '\n';
    return Code(error.Outcome);
}

// Flag bits changed by name are printed by name, as they were asked for.
void PrintChanges(const std::string &file, const ModelPatches &changes, bool flagsByName)
{
    // One line per changed field of each changed material; the position is printed one-based, so
    // Row 0 of block 2 prints as "2:1".
    for (const MaterialPatch &material : changes.Materials)
        for (const FieldChange &change :
             DescribeChanges(material.Before, material.After, flagsByName))
            std::cout << file << ' ' << material.Block << ':' << material.Row + 1 << ' '
                      << change.Name << ' ' << change.Old << " -> " << change.New << '\n';
}

// Prints or writes the changes planned for the files, named as given; returns the exit code.
int Finish(const std::vector<std::string> &names, std::vector<FileEdit> &files,
           const EditArguments &arguments)
{
    // Writing happens only here, after every file was scanned and edited; the loop below then
    // reads each file's Error and Written as they stand after WriteEveryFile.
    if (!arguments.DryRun) {
        SaveOptions options;
        options.Backup = arguments.Backup;
        WriteEveryFile(files, options);
    }
    int code = 0;
    std::string written;
    // names[i] pairs with files[i] because both come from arguments.Files in the same order.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].Error) {
            // The highest code wins: one file that cannot be written (1) and another that changed
            // since its scan (3) give exit status 3.
            code = std::max(code, Report(names[i], *files[i].Error));
        } else if (arguments.DryRun) {
            // Flags print by name in every file's output when any edit of the run named a flag.
            PrintChanges(names[i], files[i].Changes,
                         std::ranges::any_of(arguments.Edits, &FieldEdit::ByName));
        } else if (files[i].Written) {
            std::cout << names[i] << ": " << files[i].Changes.Materials.size()
                      << " materials changed\n";
            written += (written.empty() ? "" : ", ") + names[i];
        }
    }
    // The summary appears only when something failed, more than one file was given and this was no
    // dry run, e.g. "only these files were written: a.mdl, b.mdl".
    if (code != 0 && files.size() > 1 && !arguments.DryRun)
        std::cerr << "hueforge-edit: "
                  << (written.empty() ? "no file was written"
                                      : "only these files were written: " + written)
                  << '\n';
    return code;
}

// Each step runs only when the step before left no Error, so a failing file keeps its first error
// while the other files are still scanned and edited.
int EditFields(const EditArguments &arguments)
{
    // Every file is scanned, edited and checked before the first byte of any is written.
    std::vector<FileEdit> files;
    for (const std::string &name : arguments.Files) {
        FileEdit &file = files.emplace_back();
        file.Path = PathFromUtf8(name);
        EditedModel &model = file.Model;
        file.Error = ScanForEditing(file.Path, model);
        if (!file.Error)
            file.Error = ApplyToSelection(model, arguments.Selectors, arguments.Edits);
        if (!file.Error)
            file.Changes = CollectChanges(model);
    }
    return Finish(arguments.Files, files, arguments);
}

int ApplyDocument(const EditArguments &arguments)
{
    // The document is read whole in binary; a file that cannot be opened leaves the stream failed,
    // which the next check catches.
    std::ifstream in(PathFromUtf8(arguments.ApplyDocument), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return Report(arguments.ApplyDocument, {EditOutcome::NotOpened, "cannot be read"});
    const auto document = ParseEditsDocument(text.str());
    if (!document)
        return Report(arguments.ApplyDocument, {EditOutcome::Invalid, document.Error});

    // With --apply a single file is edited, the first name given; Finish still receives all names
    // and pairs names[0] with it.
    std::vector<FileEdit> files(1);
    FileEdit &file = files.front();
    file.Path = PathFromUtf8(arguments.Files.front());
    EditedModel &model = file.Model;
    file.Error = ScanForEditing(file.Path, model);
    if (!file.Error)
        file.Error = ApplyEditsDocument(*document.Value, model);
    if (!file.Error)
        file.Changes = CollectChanges(model);
    return Finish(arguments.Files, files, arguments);
}

} // namespace

int main(int argc, char **argv)
{
    PrepareStandardStreams();
    // An unusable command line exits with 64 after the error and the synopsis lines.
    const auto arguments = ParseEditArguments(CommandLineArguments(argc, argv));
    if (!arguments) {
        std::cerr << "hueforge-edit: " << arguments.Error << '\n'
                  << Usage.substr(0, Usage.find("  SEL"));
        return ExitUsage;
    }
    // Help and version are answered before any file is opened.
    if (arguments.Value->Help) {
        std::cout << Usage;
        return 0;
    }
    if (arguments.Value->Version) {
        std::cout << "hueforge-edit " << hueforge::VersionString << '\n';
        return 0;
    }
    // An empty --apply path selects the FIELD=VALUE edits.
    const int code = arguments.Value->ApplyDocument.empty() ? EditFields(*arguments.Value)
                                                            : ApplyDocument(*arguments.Value);
    // Flushing first surfaces a failed write of the printed lines (a closed pipe, a full disk);
    // the exit status then becomes at least 1.
    std::cout.flush();
    return std::cout ? code : std::max(code, 1);
}

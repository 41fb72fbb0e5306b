// Feeds arbitrary bytes to the edit tool's argument parser (first byte even: arguments
// separated by NUL bytes) or to the edits-document reader (first byte odd), then applies
// what was accepted to the sample model and to its Prepar3D build. Each must end in a clear
// error or a valid edit that changes no byte outside the fields it names.
#include "editarguments.h"
#include "editedmodel.h"
#include "materialjson.h"
#include "modelgen.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace hueforge;

const std::vector<std::vector<std::uint8_t>> &Samples()
{
    static const std::vector<std::vector<std::uint8_t>> samples = {
        sample::GenerateModel(sample::SampleModelLayout()).bytes,
        sample::GenerateModel(sample::Prepar3DSampleModelLayout()).bytes};
    return samples;
}

void ScanSample(const std::vector<std::uint8_t> &bytes, EditedModel &model)
{
    if (model.ScanBytes(bytes) != ScanOutcome::Scanned)
        std::abort();
}

// Every byte outside the named fields must be as scanned.
void CheckOnlyFieldsChanged(const EditedModel &model, const std::vector<bool> &named)
{
    for (int row = 0; row < model.Materials().MaterialCount; ++row) {
        const auto &before = model.Materials().ScannedRecords[std::size_t(row)].Bytes;
        const auto &after = model.Materials().Records[std::size_t(row)].Bytes;
        for (std::size_t i = 0; i < MaterialRecordSize; ++i)
            if (!named[i] && before[i] != after[i])
                std::abort();
    }
}

void FuzzArguments(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += char(data[i]);
    }
    const auto parsed = ParseEditArguments(arguments);
    if (!parsed) {
        if (parsed.Error.empty())
            std::abort();
        return;
    }
    std::vector<bool> named(MaterialRecordSize, false);
    for (const FieldEdit &edit : parsed.Value->Edits)
        for (std::size_t i = 0; i < edit.Field->Width(); ++i)
            named[edit.Field->Offset + i] = true;
    for (const auto &bytes : Samples()) {
        EditedModel model;
        ScanSample(bytes, model);
        if (!ApplyToSelection(model, parsed.Value->Selectors, parsed.Value->Edits))
            CheckOnlyFieldsChanged(model, named);
    }
}

void FuzzDocument(const std::uint8_t *data, std::size_t size)
{
    const auto document =
        ParseEditsDocument(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!document) {
        if (document.Error.empty())
            std::abort();
        return;
    }
    for (const auto &bytes : Samples()) {
        EditedModel model;
        ScanSample(bytes, model);
        if (const auto error = ApplyEditsDocument(*document.Value, model); error) {
            if (error->Message.empty())
                std::abort();
            continue;
        }
        // Only the document's field keys can have changed anything.
        std::vector<bool> named(MaterialRecordSize, false);
        for (const auto &item : (*document.Value)["materials"])
            for (const auto &entry : item.items())
                if (const MaterialField *field = FindMaterialField(entry.key()))
                    for (std::size_t i = 0; i < field->Width(); ++i)
                        named[field->Offset + i] = true;
        CheckOnlyFieldsChanged(model, named);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        FuzzArguments(data + 1, size - 1);
    else
        FuzzDocument(data + 1, size - 1);
    return 0;
}

// The JSON export and the edits document: exact floats, round trips and refused documents.
#include "materialjson.h"
#include "modelgen.h"
#include "testfiles.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace hueforge {
namespace {

using testing::Bytes;

// Random 32-bit patterns reinterpreted as floats cover every class: normals, denormals, zeros of
// both signs, infinities and NaNs with any payload.
TEST(FloatValue, WritesTheShortestDecimalThatReadsBackExactly)
{
    // A fixed seed makes any failing pattern reproducible from run to run.
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        const auto value = std::bit_cast<float>(std::uint32_t(random()));
        std::string text = DocumentText(FloatValue(value));
        // DocumentText ends its output with a newline, as the expected texts below show, so it is
        // dropped before parsing.
        text.pop_back();
        // JSON has no literal for non-finite numbers, so they come out as quoted strings, and a
        // NaN of either sign and any payload becomes just "NaN".
        if (!std::isfinite(value)) {
            EXPECT_EQ(text, std::isnan(value) ? "\"NaN\""
                            : value < 0       ? "\"-Infinity\""
                                              : "\"Infinity\"");
            continue;
        }
        float back = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Bit patterns are compared rather than values so that -0 and 0 count as different and the
        // round trip must be exact.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
        char shortest[32];
        // to_chars with no format gives the shortest text that reads back to the same float, so
        // 0.1f must print as 0.1 and not 0.100000001.
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
        ASSERT_EQ(text, std::string_view(shortest, std::size_t(end - shortest)));
    }
    // In a document, beside texts that hold the character the writer marks floats with.
    const ExportJson document = {
        {"name", "\x01\x01x\x01"},
        {"values", {FloatValue(0.1f), FloatValue(-0.0f), FloatValue(1e20f)}},
        {"plain", 0.1}};
    EXPECT_EQ(DocumentText(document),
              "{\n  \"name\": \"\\u0001\\u0001x\\u0001\",\n  \"values\": [\n    0.1,\n    -0,\n"
              "    1e+20\n  ],\n  \"plain\": 0.1\n}\n");
}

// The sample model with awkward values in its first material: NaN payloads, a negative zero,
// a denormal, an infinity and flags with the top bit set.
class DocumentTest : public ::testing::Test {
protected:
    // Virtual so that a derived fixture can swap in another layout before SetUp generates the
    // bytes.
    virtual sample::ModelLayout Layout() const { return sample::SampleModelLayout(); }

    void SetUp() override
    {
        // The generated model is kept so that derived tests can read its material offsets.
        generated = sample::GenerateModel(Layout());
        const auto &model = generated;
        original = model.bytes;
        // Stores a word little-endian at the given offset inside the first material's record.
        auto put = [&](std::size_t offset, std::uint32_t word) {
            for (std::size_t i = 0; i < 4; ++i)
                original[std::size_t(model.materialOffsets[0]) + offset + i] =
                    std::uint8_t(word >> (8 * i));
        };
        // Channel 1 of DiffuseColor gets a quiet NaN with a payload; the export shows it only as
        // "NaN", so the payload survives solely in Record.
        put(RecordOffset::DiffuseColor + 4, 0x7FC0BEEF);
        // Channel 3 gets a NaN with the sign bit and a payload.
        put(RecordOffset::DiffuseColor + 12, 0xFFA00001);
        // 0x80000000 is negative zero, which the export must write as -0.
        put(RecordOffset::SpecularPower, 0x80000000);
        // 0x00000003 has a zero exponent, so it is a denormal.
        put(RecordOffset::DetailMapScale, 0x00000003);
        // 0xFF800000 is negative infinity, exported as "-Infinity".
        put(RecordOffset::Unknown1, 0xFF800000);
        // Bit 31 and bit 0 of Flags2 are set; the export lists Flags2Bit31 as the last flag name.
        put(RecordOffset::Flags2, 0x80000001);
        // The edited bytes go to disk, and original keeps a copy as the reference for each
        // expected file.
        testing::WriteFileBytes(path, original);
        Rescan();
    }

    void Rescan()
    {
        // A fresh EditedModel keeps no edits from an earlier scan; the scan returns no error on
        // success.
        model = EditedModel{};
        ASSERT_FALSE(ScanForEditing(path, model));
    }

    ExportJson Export() const
    {
        // The top-level keys come out in this order: file, size, form, status, textures,
        // materials.
        return ModelDocument("model.mdl", std::int64_t(original.size()), RiffForm(original),
                             "12 Materials found", model.Materials(), model.Textures());
    }

    // Applies the text of a document to a fresh scan.
    std::optional<EditError> ApplyText(const std::string &text)
    {
        // Every application starts from the file's current bytes, so edits from an earlier
        // document or a refused one cannot leak in.
        Rescan();
        const auto document = ParseEditsDocument(text);
        // A parse failure becomes an Invalid outcome that carries the parser's message.
        if (!document)
            return EditError{EditOutcome::Invalid, document.Error};
        return ApplyEditsDocument(*document.Value, model);
    }

    // The directory is declared before path because path's initializer calls into it, and members
    // are initialized in declaration order.
    testing::TempDir dir;
    std::filesystem::path path = dir.file("model.mdl");
    sample::GeneratedModel generated;
    Bytes original;
    EditedModel model;
};

TEST_F(DocumentTest, ExportsEveryFieldAndTheExactRecord)
{
    const ExportJson document = Export();
    // The sample model has 5 texture names and 12 materials.
    EXPECT_EQ(document["textures"].size(), 5u);
    ASSERT_EQ(document["materials"].size(), 12u);
    const ExportJson &first = document["materials"][0];
    std::vector<std::string> keys;
    for (const auto &item : first.items())
        keys.push_back(item.key());
    // Four keys come before the material fields, one key follows per MaterialFields entry, and
    // seven more come after.
    EXPECT_EQ(keys.size(), 4 + MaterialFields().size() + 2 + 5);
    EXPECT_EQ(keys[0], "Block");
    EXPECT_EQ(keys[4], "Flags1");
    EXPECT_EQ(keys[6], "Flags");
    EXPECT_EQ(keys[7], "EmissiveMode");
    EXPECT_EQ(keys.back(), "Chunk");
    EXPECT_EQ(first["Chunk"], "MATE");
    std::vector<std::string> topKeys;
    for (const auto &item : document.items())
        topKeys.push_back(item.key());
    EXPECT_EQ(topKeys, (std::vector<std::string>{"file", "size", "form", "status", "textures",
                                                 "materials"}));
    EXPECT_EQ(document["form"], "MDLX");
    EXPECT_EQ(first["Flags2"], 0x80000001u);
    EXPECT_EQ(first["Flags"].back(), "Flags2Bit31");
    EXPECT_EQ(first["Flags"][first["Flags"].size() - 2], "BlendConstant");
    EXPECT_EQ(first["DiffuseColor"][1], "NaN");
    EXPECT_EQ(first["Unknown1"], "-Infinity");
    EXPECT_EQ(DocumentText(first["SpecularPower"]), "-0\n");
    // Record holds the record's first 120 bytes as 240 hex digits, two per byte in file order.
    const std::string record = first["Record"];
    ASSERT_EQ(record.size(), 240u);
    const auto offset = std::size_t(first["FileOffset"].get<int>());
    for (std::size_t i = 0; i < 120; ++i)
        ASSERT_EQ(std::strtoul(record.substr(2 * i, 2).c_str(), nullptr, 16), original[offset + i]);
    // Only lowercase hex digits are used.
    EXPECT_EQ(record.find_first_of("ABCDEF"), std::string::npos);
}

TEST_F(DocumentTest, AnUnchangedExportChangesNothing)
{
    // NaN channels, negative zero and the denormal read back without counting as changes.
    ASSERT_FALSE(ApplyText(DocumentText(Export())));
    EXPECT_TRUE(CollectChanges(model).Materials.empty());
}

TEST_F(DocumentTest, AnEditedExportWritesExactlyItsChanges)
{
    ExportJson document = Export();
    // Setting only channel 0 leaves channels 1 and 3 with their NaN bits.
    document["materials"][0]["DiffuseColor"][0] = 0.25; // the NaN channels stay as they are
    document["materials"][0]["SourceBlend"] = "srcAlpha";
    // 4294967295 is the largest unsigned 32-bit value, so every bit of Flags1 gets set.
    document["materials"][3]["Flags1"] = 4294967295u;
    document["materials"].erase(5); // materials left out are left alone
    ASSERT_FALSE(ApplyText(DocumentText(document)));
    // Materials 0 and 3 changed; Materials[0] is material 0 and Materials[1] is material 3.
    const ModelPatches changes = CollectChanges(model);
    ASSERT_EQ(changes.Materials.size(), 2u);
    ASSERT_FALSE(WriteChanges(model));

    Bytes expected = original;
    const auto first = std::size_t(changes.Materials[0].FileOffset);
    const auto quarter = std::bit_cast<std::uint32_t>(0.25f);
    for (std::size_t i = 0; i < 4; ++i) {
        expected[first + RecordOffset::DiffuseColor + i] = std::uint8_t(quarter >> (8 * i));
        // The name srcAlpha is stored as the word 5, so in little-endian order only byte 0 is
        // nonzero.
        expected[first + RecordOffset::SourceBlend + i] = i == 0 ? 5 : 0;
        expected[std::size_t(changes.Materials[1].FileOffset) + RecordOffset::Flags1 + i] = 0xFF;
    }
    // Every other byte, the NaN payloads included, must match the file from before.
    EXPECT_TRUE(testing::ReadFileBytes(path) == expected);
}

// Bits changed by name, by number and by both in agreement: the file changes in those bits only.
TEST_F(DocumentTest, FlagsApplyByNameOrByNumber)
{
    ExportJson document = Export();
    ExportJson &byName = document["materials"][1];
    const auto flags1 = byName["Flags1"].get<std::uint32_t>();
    const auto flags2 = byName["Flags2"].get<std::uint32_t>();
    // Material 1 changes only by names: the NoZWrite flag and an emissive mode.
    byName["Flags"].push_back("NoZWrite");
    byName["EmissiveMode"] = "MultiplyBlend";
    ExportJson &both = document["materials"][2];
    // Material 2 sets bit 0x08000000 in the number and names AllowBloom too; the two agree, so the
    // numbered word is what gets written.
    both["Flags1"] = both["Flags1"].get<std::uint32_t>() | 0x08000000u;
    both["Flags"].push_back("AllowBloom");
    ASSERT_FALSE(ApplyText(DocumentText(document)));
    const ModelPatches changes = CollectChanges(model);
    ASSERT_EQ(changes.Materials.size(), 2u);
    ASSERT_FALSE(WriteChanges(model));

    Bytes expected = original;
    const auto put = [&](std::size_t at, std::uint32_t word) {
        for (std::size_t i = 0; i < 4; ++i)
            expected[at + i] = std::uint8_t(word >> (8 * i));
    };
    const auto second = std::size_t(byName["FileOffset"].get<int>());
    // The expected words show what the named edits come to: Flags1 gains 0x00020000 and loses
    // 0x00800000, and Flags2's field under mask 0x03F0 becomes 0x0040.
    put(second + RecordOffset::Flags1, (flags1 | 0x00020000u) & ~0x00800000u);
    put(second + RecordOffset::Flags2, (flags2 & ~0x03F0u) | 0x0040u);
    put(std::size_t(both["FileOffset"].get<int>()) + RecordOffset::Flags1,
        both["Flags1"].get<std::uint32_t>());
    EXPECT_TRUE(testing::ReadFileBytes(path) == expected);
}

TEST_F(DocumentTest, AStaleExportIsRefused)
{
    ExportJson document = Export();
    document["materials"][2]["SpecularPower"] = 3;
    Bytes changed = original;
    // After the export, one byte of material 7 changes on disk, so that material's Record no
    // longer matches the file.
    changed[std::size_t(document["materials"][7]["FileOffset"].get<int>()) + 70] ^= 0x40;
    original = changed;
    testing::WriteFileBytes(path, changed);

    // The edit is to material 2, yet the whole document is refused with a Changed outcome, and the
    // message names material 7 as ":8".
    const auto error = ApplyText(DocumentText(document));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Outcome, EditOutcome::Changed);
    EXPECT_NE(error->Message.find(":8 at offset"), std::string::npos) << error->Message;
}

TEST_F(DocumentTest, BadDocumentsNameTheMaterialAndKey)
{
    // Each case changes a fresh export of material 1 and expects an Invalid outcome whose message
    // contains the given text.
    const struct {
        const char *name;
        void (*mutate)(ExportJson &);
        const char *error;
    } cases[] = {
        {"unknown key", [](ExportJson &d) { d["materials"][1]["Shininess"] = 1; },
         "material 1:2 at offset 0x0000023C: unknown key \"Shininess\""},
        {"string for a float", [](ExportJson &d) { d["materials"][1]["SpecularPower"] = "high"; },
         "material 1:2 at offset 0x0000023C, key \"SpecularPower\": expected a number"},
        {"float out of range", [](ExportJson &d) { d["materials"][1]["SpecularPower"] = 1e300; },
         "number overflow parsing '1e+300'"},
        {"negative flags", [](ExportJson &d) { d["materials"][1]["Flags1"] = -1; },
         "\"Flags1\": expected an unsigned 32-bit integer"},
        {"flags too wide", [](ExportJson &d) { d["materials"][1]["Flags2"] = 4294967296u; },
         "\"Flags2\": expected an unsigned 32-bit integer"},
        {"fraction for a blend", [](ExportJson &d) { d["materials"][1]["SourceBlend"] = 2.5; },
         "\"SourceBlend\": expected an item name"},
        {"three channels", [](ExportJson &d) { d["materials"][1]["DiffuseColor"].erase(3); },
         "\"DiffuseColor\": expected an array of four numbers"},
        {"texture beyond the names", [](ExportJson &d) { d["materials"][1]["BumpTexture"] = 5; },
         "\"BumpTexture\": BumpTexture 5 is not below the number of texture names"},
        {"derived name edited",
         [](ExportJson &d) { d["materials"][1]["SourceBlendName"] = "Zero"; },
         "\"SourceBlendName\": is shown for reading only; change \"SourceBlend\""},
        {"texture names edited", [](ExportJson &d) { d["materials"][1]["Textures"] = {}; },
         "\"Textures\": is shown for reading only"},
        {"position edited", [](ExportJson &d) { d["materials"][1]["Position"] = 9; },
         "\"Position\": is 2 in the file"},
        {"chunk edited", [](ExportJson &d) { d["materials"][1]["Chunk"] = "MAT3"; },
         "\"Chunk\": is \"MATE\" in the file and cannot be changed"},
        {"extra bytes given", [](ExportJson &d) { d["materials"][1]["Extra"] = "00000000"; },
         "\"Extra\": a \"MATE\" material has no extra bytes"},
        {"unknown flag", [](ExportJson &d) { d["materials"][1]["Flags"].push_back("Shiny"); },
         "\"Flags\": unknown flag \"Shiny\""},
        {"flags by number and name disagree",
         [](ExportJson &d) {
             // Clearing every Flags1 bit by number while the names still hold the old flags plus
             // NoZWrite leaves the two in conflict.
             d["materials"][1]["Flags1"] = 0;
             d["materials"][1]["Flags"].push_back("NoZWrite");
         },
         "material 1:2 at offset 0x0000023C, key \"Flags\": names other bits than the changed"},
        {"unknown emissive mode", [](ExportJson &d) { d["materials"][1]["EmissiveMode"] = "Glow"; },
         "\"EmissiveMode\": unknown emissive mode \"Glow\""},
        {"form of the wrong type", [](ExportJson &d) { d["form"] = 3; }, "wrong type"},
        {"bad record", [](ExportJson &d) { d["materials"][1]["Record"] = "00"; },
         "\"Record\": expected 240 hex digits"},
        {"no offset", [](ExportJson &d) { d["materials"][1].erase("FileOffset"); },
         "material 2 of the edits document has no integer \"FileOffset\""},
        {"unknown offset",
         [](ExportJson &d) {
             // Record is erased as well, so the offset 7 alone must cause the refusal.
             d["materials"][1].erase("Record");
             d["materials"][1]["FileOffset"] = 7;
         },
         "the file has no material at offset 7"},
        {"offset twice", [](ExportJson &d) { d["materials"].push_back(d["materials"][0]); },
         "offset 452 appears twice"},
        {"not an object", [](ExportJson &d) { d["materials"][0] = 1; }, "is not an object"},
        {"unknown top key", [](ExportJson &d) { d["comment"] = "x"; }, "unknown key \"comment\""},
        {"no materials", [](ExportJson &d) { d.erase("materials"); }, "no \"materials\" array"},
        {"materials not a list", [](ExportJson &d) { d["materials"] = 3; }, "wrong type"},
    };
    for (const auto &c : cases) {
        Rescan(); // a refused document may have edited the records in memory
        ExportJson document = Export();
        c.mutate(document);
        const auto error = ApplyText(DocumentText(document));
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->Outcome, EditOutcome::Invalid) << c.name;
        EXPECT_NE(error->Message.find(c.error), std::string::npos)
            << c.name << ": " << error->Message;
    }
    // None of the refused documents wrote anything to the file.
    EXPECT_TRUE(testing::ReadFileBytes(path) == original);
}

// The same on a Prepar3D build, whose "MAT3" records carry 4 more bytes.
class Prepar3DDocumentTest : public DocumentTest {
protected:
    // The Prepar3D layout writes "MAT3" records that carry 4 bytes after the 120-byte record.
    sample::ModelLayout Layout() const override { return sample::Prepar3DSampleModelLayout(); }

    // Builds the lowercase hex of the 4 bytes after byte 120 of the row's material, read from the
    // bytes that were written to disk.
    std::string TrailingHex(std::size_t row) const
    {
        std::string hex;
        const auto offset = std::size_t(generated.materialOffsets[row]) + 120;
        for (std::size_t i = offset; i < offset + 4; ++i) {
            // Two digits plus the terminating NUL fit in three chars.
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", original[i]);
            hex += digits;
        }
        return hex;
    }
};

TEST_F(Prepar3DDocumentTest, ExportsTheChunkTheExtraBytesAndTheForm)
{
    const ExportJson document = Export();
    EXPECT_EQ(document["form"], "PV20");
    ASSERT_EQ(document["materials"].size(), 12u);
    for (std::size_t row = 0; row < 12; ++row) {
        const ExportJson &material = document["materials"][row];
        EXPECT_EQ(material["FileOffset"], generated.materialOffsets[row]);
        EXPECT_EQ(material["Chunk"], "MAT3");
        EXPECT_EQ(material["Extra"], TrailingHex(row));
        EXPECT_EQ(material["Record"].get<std::string>().size(), 240u);
        // Extra is the last key of each material.
        EXPECT_EQ(std::prev(material.end()).key(), "Extra");
    }
    EXPECT_EQ(document["materials"][2]["Extra"], "0000a040"); // 5.0
    EXPECT_EQ(document["materials"][3]["Extra"], "00000000");
    // These values come from the Prepar3D sample layout.
    EXPECT_EQ(document["materials"][2]["ReflectionScale"], 100);
    EXPECT_EQ(document["materials"][2]["Unknown1"], 64);
}

TEST_F(Prepar3DDocumentTest, ExportAndApplyRoundTripsLeaveTheExtraBytesAlone)
{
    // An unedited export changes nothing here either.
    ASSERT_FALSE(ApplyText(DocumentText(Export())));
    EXPECT_TRUE(CollectChanges(model).Materials.empty());

    ExportJson document = Export();
    document["materials"][2]["SpecularPower"] = 12;
    document["materials"][11]["Flags2"] = 7;
    ASSERT_FALSE(ApplyText(DocumentText(document)));
    const ModelPatches changes = CollectChanges(model);
    ASSERT_EQ(changes.Materials.size(), 2u);
    // Only the SpecularPower of material 2 and the Flags2 of material 11 differ afterwards; the
    // extra bytes stay as they were.
    ASSERT_FALSE(WriteChanges(model));

    Bytes expected = original;
    // 12 is written as the bit pattern of 12.0f.
    const auto twelve = std::bit_cast<std::uint32_t>(12.0f);
    for (std::size_t i = 0; i < 4; ++i) {
        expected[std::size_t(generated.materialOffsets[2]) + RecordOffset::SpecularPower + i] =
            std::uint8_t(twelve >> (8 * i));
        expected[std::size_t(generated.materialOffsets[11]) + RecordOffset::Flags2 + i] =
            i == 0 ? 7 : 0;
    }
    EXPECT_TRUE(testing::ReadFileBytes(path) == expected);
}

TEST_F(Prepar3DDocumentTest, TheChunkAndTheExtraBytesAreForReadingOnly)
{
    const struct {
        const char *key;
        ExportJson value;
        const char *error;
    } cases[] = {
        {"Extra", "0000a041", "\"Extra\": is \"0000a040\" in the file and cannot be changed"},
        {"Extra", "0000A040", "\"Extra\": is \"0000a040\""},
        {"Extra", nullptr, "\"Extra\": is \"0000a040\""},
        {"Chunk", "MATE", "\"Chunk\": is \"MAT3\" in the file and cannot be changed"},
    };
    for (const auto &c : cases) {
        ExportJson document = Export();
        document["materials"][2][c.key] = c.value;
        const auto error = ApplyText(DocumentText(document));
        ASSERT_TRUE(error) << c.key << " " << c.value.dump();
        EXPECT_EQ(error->Outcome, EditOutcome::Invalid);
        EXPECT_NE(error->Message.find(c.error), std::string::npos) << error->Message;
        // Material index 2 appears as "1:3" in the message.
        EXPECT_NE(error->Message.find("material 1:3 "), std::string::npos) << error->Message;
    }
    EXPECT_TRUE(testing::ReadFileBytes(path) == original);
}

TEST(RiffForm, IsTheFourBytesAfterTheRiffHeader)
{
    // Strings are built with explicit lengths so that embedded NUL bytes are kept.
    const struct {
        const char *name;
        std::string bytes;
        std::optional<std::string> form;
    } cases[] = {
        {"fsx", std::string("RIFF\x10\0\0\0MDLXMDLH", 16), "MDLX"},
        {"prepar3d", std::string("RIFF\0\0\0\0PV20", 12), "PV20"},
        {"other form bytes", std::string("RIFF\0\0\0\0\0\xff\x01z", 12),
         std::string("\0\xff\x01z", 4)},
        {"no riff", std::string("RIFX\0\0\0\0MDLX", 12), std::nullopt},
        {"lower case", std::string("riff\0\0\0\0MDLX", 12), std::nullopt},
        {"too short", std::string("RIFF\0\0\0\0MDL", 11), std::nullopt},
        {"empty", std::string(), std::nullopt},
    };
    for (const auto &c : cases) {
        const Bytes bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(RiffForm(bytes), c.form) << c.name;
    }
}

TEST(EditsDocument, TextThatIsNoJsonSaysWhere)
{
    const auto parsed = ParseEditsDocument("{\n  \"materials\": [,]\n}");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.Error.find("line 2"), std::string::npos) << parsed.Error;
    // The message names the line but not the library's "[json." exception id.
    EXPECT_EQ(parsed.Error.find("[json."), std::string::npos) << parsed.Error;
}

} // namespace
} // namespace hueforge

/*
 * Shared fixture for the panel tests. PanelTest builds a MainWindow whose dialogs are
 * ScriptedDialogs, which read and record one DialogScript. Open writes a generated model to a
 * temporary folder and opens it through the scripted file answer, so a test calls Open before
 * touching materials. The helpers find widgets by object name and drive them with QTest as a user
 * would.
 */
#pragma once

#include "colourswatch.h"
#include "mainwindow.h"
#include "materiallistaccess.h"
#include "materialrecord.h"
#include "modelgen.h"
#include "numberedit.h"
#include "testsettingsstore.h"
#include "windowdialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace paneltest {

using hueforge::ColourChannel;
using hueforge::MaterialRecord;
namespace RecordOffset = hueforge::RecordOffset;

namespace {
// Table rows print as their names in test listings.
template <typename Case>
requires requires(const Case &c)
{
    // Only types with a name member get this PrintTo, so gtest lists a table row by its name
    // rather than its bytes.
    c.name;
}
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

// What the fake dialogs were asked and how they answer.
struct DialogScript {
    // The path ChooseFile selects; Open sets it to the model it writes.
    QString file;
    std::deque<std::optional<QColor>> colours; // nullopt: the user cancels
    // The colour each dialog opened with, recorded even when no answer is queued.
    QList<QColor> colourStarts;
    bool confirm = true;
    QStringList errors;
};

class ScriptedDialogs : public WindowDialogs {
public:
    explicit ScriptedDialogs(DialogScript &script) : script_(script) {}

    // Always accepts, with the scripted file, whatever the dialog offers.
    bool ChooseFile(QFileDialog &dialog) override
    {
        dialog.selectFile(script_.file);
        return true;
    }
    bool ChooseColour(QColorDialog &dialog) override
    {
        script_.colourStarts.append(dialog.currentColor());
        // Out of answers: records a test failure and acts as a cancel.
        if (script_.colours.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return false;
        }
        const auto answer = script_.colours.front();
        script_.colours.pop_front();
        if (answer)
            dialog.setCurrentColor(*answer);
        // True only for a chosen colour; a queued nullopt acts as a cancel.
        return answer.has_value();
    }
    bool Confirm(QWidget *, const QString &, const QString &) override { return script_.confirm; }
    void ShowError(QWidget *, const QString &, const QString &text) override
    {
        script_.errors.append(text);
    }

private:
    // Held by reference; PanelTest declares script before window, so the script outlives these
    // dialogs.
    DialogScript &script_;
};

// The texture list of every generated model: index k in a record names TextureNames[k].
inline const std::vector<std::string> TextureNames = {"body_t.dds", "wing_t.dds", "canopy_t.dds"};

inline MaterialRecord PlainMaterial()
{
    MaterialRecord record = hueforge::sample::MakeMaterial(0);
    // Zeroes all seven texture indexes and Flags1; the tests read index 0 with no flag bit as NO
    // TEXTURE.
    for (std::size_t offset :
         {RecordOffset::DiffuseTexture, RecordOffset::DetailTexture, RecordOffset::BumpTexture,
          RecordOffset::SpecularTexture, RecordOffset::EmissiveTexture,
          RecordOffset::ReflectionTexture, RecordOffset::FresnelTexture})
        record.SetInt(offset, 0);
    record.SetFlags1(0);
    return record;
}

inline void SetDiffuse(MaterialRecord &record, float r, float g, float b, float a)
{
    record.SetDiffuseColor(ColourChannel::Red, r);
    record.SetDiffuseColor(ColourChannel::Green, g);
    record.SetDiffuseColor(ColourChannel::Blue, b);
    record.SetDiffuseColor(ColourChannel::Alpha, a);
}

class PanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        ASSERT_TRUE(workDir.isValid());
        window = std::make_unique<MainWindow>();
        // Replaces the dialogs before anything can open one.
        window->SetDialogs(std::make_unique<ScriptedDialogs>(script));
    }

    // Writes a model with these materials in one block and opens it in the window.
    void Open(const std::vector<MaterialRecord> &materials)
    {
        hueforge::sample::ModelLayout description;
        description.textureNames = TextureNames;
        // One block holds all the materials, so record i is list row i.
        description.materialBlocks = {materials};
        description.verticesPerBlock = 4;
        model = hueforge::sample::GenerateModel(description);
        modelPath = workDir.filePath(QStringLiteral("panel.mdl"));
        QFile file(modelPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(model.bytes.data()), qint64(model.bytes.size()));
        file.close();
        // The scripted ChooseFile answer makes openModel pick this file.
        script.file = modelPath;
        window->openModel();
        ASSERT_EQ(window->Materials().MaterialCount, int(materials.size()));
    }

    template <typename T = QWidget> T *Find(const char *name) const
    {
        T *widget = window->findChild<T *>(QString::fromLatin1(name));
        // A missing widget is reported by its name, and null is returned to the caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    NumberEdit *Field(const char *name) const { return Find<NumberEdit>(name); }
    QString Text(const char *name) const { return Field(name)->text(); }
    int Colour(const char *shape) const { return Find<ColourSwatch>(shape)->BrushColor(); }
    QString Texture() const { return Find<QLabel>("slotTextureLabel")->text(); }
    void Click(const char *button) const
    {
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
    }
    void Select(int row) const { SetCurrentRow(Find<QListView>("materialList"), row); }
    // The names of the visible markers.
    QStringList VisibleMarkers() const
    {
        QStringList shown;
        for (const char *name :
             {"diffuseMarker", "specularMarker", "hiddenSpecularMarker", "emissiveMarker"})
            if (Find<ColourSwatch>(name)->isVisibleTo(window.get()))
                shown.append(QString::fromLatin1(name));
        return shown;
    }
    // Replaces a field's text as the user would type it.
    void Type(const char *name, const QString &text) const
    {
        NumberEdit *field = Field(name);
        // Focus, select-all and Backspace clear the old text the way a user would, so the field
        // gets key input instead of setText.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    hueforge::testing::TestSettingsStore settings;
    QTemporaryDir workDir;
    DialogScript script;
    // Declared after script and settings, so it is destroyed before them.
    std::unique_ptr<MainWindow> window;
    hueforge::sample::GeneratedModel model;
    QString modelPath;
};

} // namespace paneltest

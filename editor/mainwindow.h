#pragma once

#include "editedmodel.h"
#include "materialpanel.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QColorDialog;
class QFileDialog;
class QSettings;
class AboutBox;
class NumberEdit;
class ColourSwatch;
class TexturePreview;
class WindowDialogs;

namespace Ui {
class MainWindow;
}

// One swatch slot of the properties panel: its colour is the swatch shape's fill colour.
struct SwatchSlot {
    ColourSwatch *Shape = nullptr;
    ColourSwatch *Marker = nullptr;
    float Alpha = 0.0f;
};

// The main window. It owns the model being edited for the whole run, opens the settings
// store in its constructor and writes the settings when it closes. The constructor throws
// std::runtime_error when a stored setting is not a text value.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The box the "About" button shows; owned by the caller, which keeps it for the run.
    void SetAboutBox(AboutBox *aboutBox) { aboutBox_ = aboutBox; }

    // Replaces the dialogs the window shows; tests answer them through this.
    void SetDialogs(std::unique_ptr<WindowDialogs> dialogs);
    // Faults the following saves meet, as a full disk would; for tests.
    void SetSaveFaults(const hueforge::SaveFaults &faults) { saveFaults_ = faults; }

    // Rebuilds the material list and the status line from the table.
    void RefreshMaterialList();

    const hueforge::MaterialTable &Materials() const { return model_.Materials(); }
    hueforge::MaterialTable &Materials() { return model_.Materials(); }
    const hueforge::TextureNameTable &Textures() const { return model_.Textures(); }
    const SwatchSlot &Swatch(int slot) const { return swatches_[std::size_t(slot)]; }
    // The model file chosen last; empty before the first choice.
    QString ModelFilePath() const { return modelPath_; }
    // The picture of the texture the panel shows.
    TexturePreview *Preview() const { return texturePreview_; }

    // Opens and scans a model as if it had been chosen with "?" (from the command line or a
    // drop). A file that cannot be read is named in an error message and nothing changes;
    // false then.
    bool OpenModelFile(const QString &path);

    // Shows a row whose values changed outside the panel: refreshes the list, selects and
    // shows the row; saving stays enabled while any row is modified.
    void ShowChangedRow(int row);

    QFileDialog *openDialog = nullptr;
    QColorDialog *colourDialog = nullptr;

public slots:
    void openModel();
    void rescan();
    void saveModel();
    void saveSettings();
    void showAboutBox();
    void showSelectedMaterial();
    // Throws std::out_of_range when the slot's texture index is not a line of the texture name
    // list.
    void showSlotTexture();
    void sendBack();
    void takeColour();
    void putColourBack();
    void previewAdjustedColour();
    void chooseColour();

    // Shows entry and record `row` of the table on the properties panel.
    void FillMaterialPanel(int row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows what the last scan read: the texture names, and the materials, the status line
    // and saving disabled after a complete scan, or the scan's error box after a failed one.
    void ShowScan(const hueforge::ScanResult &scan);
    void ClearMaterialList();

    void ApplyFallbackFonts();
    void FitAutoSizeLabels();
    void ConnectHandlers();
    // Runs work where the toolkit calls the window: an error it throws is shown by the general
    // error handler, through the window's dialogs, and the window carries on.
    void RunGuarded(const std::function<void()> &work);
    // A slot that runs the handler that way.
    auto Guarded(void (MainWindow::*handler)())
    {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    }
    void RestoreSettings();
    QString ReadSettingText(const QString &name, const QString &fallback) const;
    int ReadSettingInteger(const QString &name, int fallback) const;
    QWidget *DialogOwner();
    void UseModelFile(const QString &path);

    void BindPanelControls();
    int SelectedRow() const;
    void ShowPanelValues(const hueforge::MaterialPanelValues &values);
    hueforge::MaterialPanelValues ReadPanelValues();
    std::array<NumberEdit *, 10> ParameterFields() const;
    // Hides every marker, then shows the one of `slot` (none for -1).
    void ShowMarker(int slot);
    void MoveSlotToPanel(int slot);
    static int SlotOf(const QObject *button);

    std::unique_ptr<Ui::MainWindow> ui;
    hueforge::EditedModel model_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<WindowDialogs> dialogs_;
    AboutBox *aboutBox_ = nullptr;
    TexturePreview *texturePreview_ = nullptr;
    std::array<SwatchSlot, 4> swatches_;
    // The last fill, with the stored values the controls cannot show.
    hueforge::MaterialPanelValues panel_;
    // The parameter fields' texts as the last fill wrote them.
    std::array<QString, 10> filledParameterTexts_;
    QString loadFolder_;
    QString modelPath_;
    int filterIndex_ = 1;
    // Copy the model to FILE.bak before its first save, unless a backup is there.
    bool backupBeforeSave_ = true;
    hueforge::SaveFaults saveFaults_;
};

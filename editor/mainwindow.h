#pragma once

#include "editedmodel.h"
#include "handlerguard.h"
#include "materialpanelview.h"

#include <QString>
#include <QWidget>
#include <memory>

class QColorDialog;
class QFileDialog;
class AboutBox;
class MaterialListModel;
class FlagBitsBinding;
class TexturePreview;
class WindowDialogs;
class WindowSettings;

namespace Ui {
class MainWindow;
}

// The main window. It owns the model being edited for the whole run, opens the settings
// store in its constructor and writes the settings when it closes. The constructor throws
// std::runtime_error when a stored setting is not a text value. Every handler runs guarded:
// the error it returns, or throws, is shown in the general error box and the window goes on.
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
    const SwatchSlot &Swatch(int slot) const { return panel_->Swatch(slot); }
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
    HandlerResult ShowChangedRow(int row);

    QFileDialog *openDialog = nullptr;
    QColorDialog *colourDialog = nullptr;

public slots:
    void openModel();
    void rescan();
    void saveModel();
    HandlerResult saveSettings();
    void showAboutBox();
    HandlerResult showSelectedMaterial();
    // The error "List index out of bounds" when the slot's texture index is not a line of the
    // texture name list.
    HandlerResult showSlotTexture();
    HandlerResult sendBack();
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
    void ConnectHandlers();
    // Runs work where the toolkit calls the window, through the guard.
    template <class Work> void RunGuarded(const Work &work)
    {
        RunHandler(work, [this](const QString &message) { ShowGeneralError(message); });
    }
    // A slot that runs the handler that way.
    template <class Result> auto Guarded(Result (MainWindow::*handler)())
    {
        return [this, handler] { RunGuarded([this, handler] { return (this->*handler)(); }); };
    }
    void ShowGeneralError(const QString &message);
    void RestoreSettings();
    QWidget *DialogOwner();
    void UseModelFile(const QString &path);
    int SelectedRow() const;
    // Selects the row as the user would, without showing it.
    void SelectRow(int row);
    static int SlotOf(const QObject *button);

    std::unique_ptr<Ui::MainWindow> ui;
    hueforge::EditedModel model_;
    MaterialListModel *listModel_ = nullptr;
    std::unique_ptr<MaterialPanelView> panel_;
    std::unique_ptr<WindowSettings> settings_;
    std::unique_ptr<WindowDialogs> dialogs_;
    AboutBox *aboutBox_ = nullptr;
    TexturePreview *texturePreview_ = nullptr;
    FlagBitsBinding *flagBits_ = nullptr;
    QString loadFolder_;
    QString modelPath_;
    int filterIndex_ = 1;
    // Copy the model to FILE.bak before its first save, unless a backup is there.
    bool backupBeforeSave_ = true;
    hueforge::SaveFaults saveFaults_;
};

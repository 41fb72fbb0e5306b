/*
 * Runs the main editor window. It restores its position and choices from WindowSettings, and takes
 * a model file from the open dialog, a drop or a direct call to OpenModelFile. It scans the file
 * into model_ and lists its materials through MaterialListModel. Selecting a row fills the
 * material panel and shows the chosen slot's texture. Sending back writes the panel into the
 * selected material and enables saving; saving asks for confirmation, writes the model and rescans
 * it. Handlers returning HandlerResult hand a failure back as a HandlerError, and closing the
 * window stores the settings.
 */
#include "mainwindow.h"

#include "aboutbox.h"
#include "application.h"
#include "filesystempath.h"
#include "flagbitsbinding.h"
#include "materiallines.h"
#include "materiallistmodel.h"
#include "materiallistrows.h"
#include "materialrowmenu.h"
#include "modelfileopen.h"
#include "settingstext.h"
#include "slottexture.h"
#include "texturepreview.h"
#include "ui_mainwindow.h"
#include "windowdialogs.h"
#include "windowfonts.h"
#include "windowsettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>
#include <algorithm>
#include <variant>

namespace {

const QString MessageCaption = QStringLiteral("Tintmark");
const QString SaveWarning = QStringLiteral("This will update the MDL with the new\n"
                                           "Poly Colour data. Ensure you have a\n"
                                           "backup copy somewhere safe!");
const QStringList ModelFileFilters = {QStringLiteral("Aircraft Model (*.mdl)"),
                                      QStringLiteral("Scenery File (*.bgl)"),
                                      QStringLiteral("Any File (*)")};

// These defaults are used when a setting was never stored; a Backup of 1 means a backup is made
// before each save.
constexpr int DefaultTop = 40;
constexpr int DefaultLeft = 60;
const QString DefaultLoadFolder = QStringLiteral("c:\\");
constexpr int DefaultShow = 0;
constexpr int DefaultBackup = 1;

// Model text such as texture names is taken byte for byte as Latin-1, so each byte becomes one
// character.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()),
      dialogs_(std::make_unique<WindowDialogs>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    ApplyFallbackFonts(*this, *ui->materialList);
    FitAutoSizeLabels(*this);
    // The list model is created once; every scan reuses it through Clear and Refresh.
    listModel_ = new MaterialListModel(model_.Materials(), model_.Textures(), this);
    listModel_->SetFont(ui->materialList->font());
    ui->materialList->setModel(listModel_);

    openDialog = new QFileDialog(this);
    openDialog->setObjectName(QStringLiteral("openDialog"));
    openDialog->setFileMode(QFileDialog::AnyFile);
    openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog->setNameFilters(ModelFileFilters);

    colourDialog = new QColorDialog(this);
    colourDialog->setObjectName(QStringLiteral("colourDialog"));

    // The settings must exist before RestoreSettings reads them; the panel view is built
    // afterwards from the same form.
    settings_ = std::make_unique<WindowSettings>();
    RestoreSettings();
    panel_ = std::make_unique<MaterialPanelView>(*ui);
    ConnectHandlers();

    // The simulator folder is read from the settings, and a folder chosen in the preview is stored
    // back at once.
    texturePreview_ = new TexturePreview(ui->materialPropertiesGroup);
    texturePreview_->SetSimulatorFolder(settings_->Text(QStringLiteral("SimFolder"), {}));
    connect(texturePreview_, &TexturePreview::SimulatorFolderChosen, this,
            [this](const QString &folder) {
                RunGuarded(
                    [this, &folder] { settings_->Set(QStringLiteral("SimFolder"), folder); });
            });

    connect(openDialog, &QDialog::finished, openDialog,
            [this] { RunGuarded([this] { HideCompletionPopups(*openDialog); }); });
    // A dropped file goes through OpenModelFile, which checks it before it is used.
    new ModelFileDrop(
        this, [this](const QString &file) { RunGuarded([this, &file] { OpenModelFile(file); }); });
    // After a change from the row menu, the list is rebuilt and the same row is reselected.
    new MaterialRowMenu(ui->materialList, model_.Materials(), [this](int row) {
        RunGuarded([this, row] { return ShowChangedRow(row); });
    });
    // Bits ticked by name show on the texture line at once.
    flagBits_ = new FlagBitsBinding(ui->materialPropertiesGroup, ui->flags1Edit, ui->flags2Edit,
                                    [this] { RunGuarded([this] { return showSlotTexture(); }); });
}

MainWindow::~MainWindow() = default;

void MainWindow::SetDialogs(std::unique_ptr<WindowDialogs> dialogs)
{
    dialogs_ = std::move(dialogs);
}

void MainWindow::ShowGeneralError(const QString &message)
{
    HueforgeApplication::ShowError(message, *dialogs_, DialogOwner());
}

void MainWindow::ConnectHandlers()
{
    connect(ui->chooseModelButton, &QPushButton::clicked, this, Guarded(&MainWindow::openModel));
    connect(ui->rescanButton, &QPushButton::clicked, this, Guarded(&MainWindow::rescan));
    connect(ui->listPropertyChooser, &QComboBox::activated, this, Guarded(&MainWindow::rescan));
    connect(ui->listPropertyChooser->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(&MainWindow::rescan));
    OnMaterialSelectionChanged(*ui->materialList, this, Guarded(&MainWindow::showSelectedMaterial));
    connect(ui->textureSlotChooser, &QComboBox::activated, this,
            Guarded(&MainWindow::showSlotTexture));
    connect(ui->sendBackButton, &QPushButton::clicked, this, Guarded(&MainWindow::sendBack));
    connect(ui->saveButton, &QPushButton::clicked, this, Guarded(&MainWindow::saveModel));
    connect(ui->aboutButton, &QPushButton::clicked, this, Guarded(&MainWindow::showAboutBox));
    for (QPushButton *button : {ui->takeDiffuseButton, ui->takeSpecularButton,
                                ui->takeHiddenSpecularButton, ui->takeEmissiveButton})
        connect(button, &QPushButton::clicked, this, Guarded(&MainWindow::takeColour));
    for (QPushButton *button : {ui->putDiffuseBackButton, ui->putSpecularBackButton,
                                ui->putHiddenSpecularBackButton, ui->putEmissiveBackButton})
        connect(button, &QPushButton::clicked, this, Guarded(&MainWindow::putColourBack));
    for (QLineEdit *field : {ui->redEdit, ui->greenEdit, ui->blueEdit, ui->alphaEdit})
        connect(field, &QLineEdit::textChanged, this, Guarded(&MainWindow::previewAdjustedColour));
    connect(ui->colourSelectorButton, &QPushButton::clicked, this,
            Guarded(&MainWindow::chooseColour));

    // Only a choice by the user replaces a stored value the chooser has no item for.
    connect(ui->sourceBlendChooser, &QComboBox::activated, this,
            [this] { RunGuarded([this] { panel_->MarkSourceBlendChosen(); }); });
    connect(ui->destinationBlendChooser, &QComboBox::activated, this,
            [this] { RunGuarded([this] { panel_->MarkDestinationBlendChosen(); }); });
    connect(ui->alphaTestChooser, &QComboBox::activated, this,
            [this] { RunGuarded([this] { panel_->MarkAlphaTestChosen(); }); });
}

void MainWindow::RestoreSettings()
{
    // The program's own path is written on every start.
    settings_->Set(QStringLiteral("Program"),
                   QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    const int top = settings_->Integer(QStringLiteral("Top"), DefaultTop);
    const int left = settings_->Integer(QStringLiteral("Left"), DefaultLeft);
    move(left, top);
    loadFolder_ = settings_->Text(QStringLiteral("Load"), DefaultLoadFolder);
    const int show = settings_->Integer(QStringLiteral("Show"), DefaultShow);
    backupBeforeSave_ = settings_->Integer(QStringLiteral("Backup"), DefaultBackup) != 0;
    // A stored Show value outside the chooser's items, such as 7 with five items, leaves no item
    // chosen (index -1).
    ui->listPropertyChooser->setCurrentIndex(
        show >= 0 && show < ui->listPropertyChooser->count() ? show : -1);
    // The texture slot chooser always starts at the first slot.
    ui->textureSlotChooser->setCurrentIndex(0);
}

HandlerResult MainWindow::saveSettings()
{
    settings_->Set(QStringLiteral("Top"), QString::number(pos().y()));
    settings_->Set(QStringLiteral("Left"), QString::number(pos().x()));
    settings_->Set(QStringLiteral("Show"),
                   QString::number(ui->listPropertyChooser->currentIndex()));
    settings_->Set(QStringLiteral("Load"), loadFolder_);
    // An error from closing the store comes back as a HandlerError for the error box.
    if (std::optional<QString> error = settings_->Close())
        return HandlerError{*error};
    return std::nullopt;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close is accepted before saving, so a failed save shows an error but never keeps the
    // window open.
    event->accept();
    RunGuarded([this] { return saveSettings(); });
}

QWidget *MainWindow::DialogOwner()
{
    // Dialogs belong to the active window, such as an open About box, or to this window when none
    // is active.
    QWidget *active = QApplication::activeWindow();
    return active ? active : this;
}

void MainWindow::openModel()
{
    // The dialog starts in the last load folder, or in the home folder when that folder no longer
    // exists.
    openDialog->setDirectory(QDir(loadFolder_).exists() ? loadFolder_ : QDir::homePath());
    // filterIndex_ is one-based. For example, 3 picks the any-file filter, while 0 or an index
    // past the list picks the first filter.
    openDialog->selectNameFilter(
        ModelFileFilters.value(filterIndex_ - 1, ModelFileFilters.first()));
    if (!dialogs_->ChooseFile(*openDialog))
        return;
    const QStringList chosen = openDialog->selectedFiles();
    if (chosen.isEmpty())
        return;

    // indexOf gives -1 for a filter not in the list, which std::max turns into 1, the first
    // filter.
    filterIndex_ = std::max(int(ModelFileFilters.indexOf(openDialog->selectedNameFilter())) + 1, 1);
    UseModelFile(QDir::toNativeSeparators(chosen.first()));
}

void MainWindow::UseModelFile(const QString &path)
{
    modelPath_ = path;
    // modelPath_ keeps the full path. The folder part becomes the start of the next open, and the
    // field shows only the file name.
    const hueforge::ChosenPathParts parts = hueforge::SplitChosenPath(modelPath_.toStdString());
    loadFolder_ = QString::fromStdString(parts.Folder);
    ui->modelPathEdit->setText(QString::fromStdString(parts.Name));
    rescan();
}

bool MainWindow::OpenModelFile(const QString &path)
{
    // A relative path is made absolute before it is checked. When a problem is found, it is shown
    // and nothing is loaded.
    const QString absolute = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString problem = ModelFileProblem(absolute);
    if (!problem.isEmpty()) {
        dialogs_->ShowError(
            DialogOwner(), HueforgeApplication::Title(),
            QStringLiteral("Could not open the model %1\n\n%2").arg(absolute, problem));
        return false;
    }
    UseModelFile(absolute);
    return true;
}

void MainWindow::rescan()
{
    // The choosers also call this, so changing the listed property scans the file again.
    model_.SetPath(FileSystemPath(modelPath_));
    ShowScan(model_.Scan());
}

void MainWindow::ShowScan(const hueforge::ScanResult &scan)
{
    {
        const QSignalBlocker blocker(ui->materialList); // emptying the list is no selection
        listModel_->Clear();
    }
    ui->textureNameList->clear();
    const hueforge::TextureNameTable &textures = model_.Textures();
    // The texture names are listed for every scan outcome, including a failed one.
    for (int i = 0; i < textures.TextureCount; ++i)
        ui->textureNameList->addItem(Latin1(textures.Name(i)));
    // A successful scan disables saving. A failed one shows the fixed error text, and any other
    // outcome shows nothing.
    if (scan.Outcome == hueforge::ScanOutcome::Scanned) {
        RefreshMaterialList();
        ui->saveButton->setEnabled(false);
    } else if (scan.Outcome == hueforge::ScanOutcome::Failed) {
        dialogs_->ShowError(DialogOwner(), MessageCaption, Latin1(hueforge::ScanErrorMessage));
    }
}

void MainWindow::saveModel()
{
    // Nothing is written unless the warning is confirmed.
    if (!dialogs_->Confirm(DialogOwner(), MessageCaption, SaveWarning))
        return;
    hueforge::SaveOptions options;
    options.Backup = backupBeforeSave_;
    options.Faults = saveFaults_;
    const hueforge::SaveResult result = model_.Save(options);
    // On failure there is no rescan, so the edits stay in model_ and the save button keeps its
    // state.
    if (result.Status != hueforge::SaveStatus::Saved) {
        dialogs_->ShowError(DialogOwner(), MessageCaption,
                            QStringLiteral("The changes were not saved to %1.\n\n%2")
                                .arg(modelPath_, QString::fromStdString(result.Reason)));
        return;
    }
    // The rescan after a successful save disables the save button again.
    rescan();
}

void MainWindow::RefreshMaterialList()
{
    {
        // Rebuilding the list is no selection by the user.
        const QSignalBlocker blocker(ui->materialList);
        // The line prefix is chosen from filterIndex_, the filter used for the last open.
        listModel_->Refresh(hueforge::LinePrefix(filterIndex_),
                            ui->listPropertyChooser->currentIndex());
    }
    ui->statusLabel->setText(
        QString::fromStdString(hueforge::MaterialCountText(model_.Materials().MaterialCount)));
}

void MainWindow::showAboutBox()
{
    // With no About box set, the button does nothing.
    if (!aboutBox_)
        return;
    aboutBox_->setDescription(
        QStringLiteral("Program to allow the editing of Aircraft MDL files to "
                       "change the colours and properties of the Materials "
                       "used\n\n"));
    // The box opens at the main window's top-left corner.
    aboutBox_->ShowModalAt(pos());
}

int MainWindow::SelectedRow() const
{
    return SelectedMaterialRow(*ui->materialList, model_.Materials());
}

void MainWindow::SelectRow(int row)
{
    const QSignalBlocker blocker(ui->materialList);
    SelectMaterialRow(*ui->materialList, row);
}

int MainWindow::SlotOf(const QObject *button)
{
    // A button's Tag property selects its colour slot. A missing sender gives 0, and any other
    // value is held to 0..3, so 5 becomes 3.
    const int tag = button ? button->property("Tag").toInt() : 0;
    return std::clamp(tag, 0, 3);
}

void MainWindow::FillMaterialPanel(int row)
{
    const auto index = std::size_t(row);
    panel_->Show(hueforge::PanelValuesFromMaterial(model_.Materials().Entries[index],
                                                   model_.Materials().Records[index]));
}

HandlerResult MainWindow::showSelectedMaterial()
{
    const int row = SelectedRow();
    if (row >= 0)
        FillMaterialPanel(row);
    // The marker is cleared on each selection change. With no row selected, the panel keeps its
    // last values.
    panel_->ShowMarker(-1);
    return showSlotTexture();
}

HandlerResult MainWindow::showSlotTexture()
{
    const int row = SelectedRow();
    const int slotIndex = ui->textureSlotChooser->currentIndex();
    if (row < 0 || slotIndex < 0)
        return std::nullopt;
    // The flags on screen, also when they have not been sent back yet.
    const auto shown = hueforge::ShowSlotTexture(
        model_.Materials().Records[std::size_t(row)], hueforge::TextureSlot(slotIndex),
        hueforge::FlagWordFromNumber(ui->flags1Edit->Number()), model_.Textures());
    // ShowSlotTexture gives either an error text or the view, and the error goes back as a
    // HandlerError.
    if (const auto *error = std::get_if<std::string>(&shown))
        return HandlerError{QString::fromStdString(*error)};
    const auto &texture = std::get<hueforge::SlotTextureView>(shown);
    ui->slotTextureLabel->setText(Latin1(texture.Label));
    texturePreview_->ShowTexture(modelPath_, texture.Name);
    return std::nullopt;
}

HandlerResult MainWindow::sendBack()
{
    const int row = SelectedRow();
    if (row < 0)
        return std::nullopt;
    const auto index = std::size_t(row);
    // The panel values go into both the entry and the record of the row. The list is then rebuilt,
    // the row reselected without firing the selection handler, and the panel refilled from the
    // stored values.
    hueforge::ApplyPanelValues(panel_->Read(), model_.Materials().Entries[index],
                               model_.Materials().Records[index]);
    RefreshMaterialList();
    ui->saveButton->setEnabled(true);
    SelectRow(row);
    return showSelectedMaterial();
}

HandlerResult MainWindow::ShowChangedRow(int row)
{
    RefreshMaterialList();
    // After a change from the row menu, saving is enabled only while some material is marked
    // modified.
    ui->saveButton->setEnabled(hueforge::AnyMaterialModified(model_.Materials()));
    SelectRow(row);
    return showSelectedMaterial();
}

void MainWindow::takeColour()
{
    const int slot = SlotOf(sender());
    // Taking a colour needs a selected material, but the marker moves to the slot either way.
    if (SelectedRow() >= 0)
        panel_->TakeColour(slot);
    panel_->ShowMarker(slot);
}

void MainWindow::putColourBack()
{
    const int slot = SlotOf(sender());
    panel_->PutColourBack(slot);
    panel_->ShowMarker(slot);
}

void MainWindow::previewAdjustedColour()
{
    panel_->PreviewAdjustedColour();
}

void MainWindow::chooseColour()
{
    // The dialog starts from the preview colour, and only an accepted choice is written into the
    // fields.
    colourDialog->setCurrentColor(panel_->PreviewColour());
    if (!dialogs_->ChooseColour(*colourDialog))
        return;
    panel_->SetColourFields(colourDialog->currentColor());
}

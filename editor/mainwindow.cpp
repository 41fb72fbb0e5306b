#include "mainwindow.h"

#include "aboutbox.h"
#include "application.h"
#include "colourswatch.h"
#include "filesystempath.h"
#include "handlerguard.h"
#include "materiallines.h"
#include "materiallistrows.h"
#include "materialrowedits.h"
#include "materialrowmenu.h"
#include "materialwriter.h"
#include "modelfileopen.h"
#include "settingsstore.h"
#include "settingstext.h"
#include "texturepreview.h"
#include "ui_mainwindow.h"
#include "updownbuttons.h"
#include "windowdialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSettings>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace {

const QString MessageCaption = QStringLiteral("Tintmark");
const QString SaveWarning = QStringLiteral("This will update the MDL with the new\n"
                                           "Poly Colour data. Ensure you have a\n"
                                           "backup copy somewhere safe!");
const QStringList ModelFileFilters = {QStringLiteral("Aircraft Model (*.mdl)"),
                                      QStringLiteral("Scenery File (*.bgl)"),
                                      QStringLiteral("Any File (*)")};

constexpr int DefaultTop = 40;
constexpr int DefaultLeft = 60;
const QString DefaultLoadFolder = QStringLiteral("c:\\");
constexpr int DefaultShow = 0;
constexpr int DefaultBackup = 1;

// The largest size of a fixed-pitch font whose digits are 8 pixels wide: the column
// headings above the material list stand where an 8-pixel cell puts the columns.
QFont FixedFontWithEightPixelCells()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setStretch(QFont::Unstretched);
    for (int size = 14; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) <= 8)
            break;
    }
    return font;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()),
      dialogs_(std::make_unique<WindowDialogs>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    ApplyFallbackFonts();
    FitAutoSizeLabels();

    openDialog = new QFileDialog(this);
    openDialog->setObjectName(QStringLiteral("openDialog"));
    openDialog->setFileMode(QFileDialog::AnyFile);
    openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog->setNameFilters(ModelFileFilters);

    colourDialog = new QColorDialog(this);
    colourDialog->setObjectName(QStringLiteral("colourDialog"));

    settings_ = OpenSettingsStore();
    RestoreSettings();
    BindPanelControls();
    ConnectHandlers();

    texturePreview_ = new TexturePreview(ui->materialPropertiesGroup);
    texturePreview_->SetSimulatorFolder(ReadSettingText(QStringLiteral("SimFolder"), {}));
    connect(texturePreview_, &TexturePreview::SimulatorFolderChosen, this,
            [this](const QString &folder) {
                RunGuarded([this, &folder] {
                    if (settings_)
                        settings_->setValue(QStringLiteral("SimFolder"), folder);
                });
            });

    connect(openDialog, &QDialog::finished, openDialog,
            [this] { RunGuarded([this] { HideCompletionPopups(*openDialog); }); });
    new ModelFileDrop(
        this, [this](const QString &file) { RunGuarded([this, &file] { OpenModelFile(file); }); });
    new MaterialRowMenu(ui->materialList, model_.Materials(),
                        [this](int row) { RunGuarded([this, row] { ShowChangedRow(row); }); });
}

void MainWindow::RunGuarded(const std::function<void()> &work)
{
    RunHandler(work, [this](const QString &message) {
        HueforgeApplication::ShowError(message, *dialogs_, DialogOwner());
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::SetDialogs(std::unique_ptr<WindowDialogs> dialogs)
{
    dialogs_ = std::move(dialogs);
}

void MainWindow::ApplyFallbackFonts()
{
    // The layout is drawn for Windows' 8-point bitmap sans; where it is missing, a sans
    // of the same 11-pixel height keeps the captions inside their controls.
    if (QFontInfo(font()).family() != font().family()) {
        QFont sans = font();
        sans.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
        sans.setStyleHint(QFont::SansSerif);
        sans.setPixelSize(11);
        // A wider face is narrowed until the longest caption between the two columns of
        // the properties panel leaves a gap before the second column.
        const int widest =
            QFontMetrics(sans).horizontalAdvance(QStringLiteral("Specular Bloom Floor"));
        if (widest > 104)
            sans.setStretch(100 * 104 / widest);
        setFont(sans);
    }
    const QFont listFont = ui->materialList->font();
    if (QFontInfo(listFont).family() != listFont.family())
        ui->materialList->setFont(FixedFontWithEightPixelCells());
}

void MainWindow::FitAutoSizeLabels()
{
    for (QLabel *label : findChildren<QLabel *>()) {
        if (!label->property("AutoSize").toBool())
            continue;
        const QRect before = label->geometry();
        label->adjustSize();
        // A right-aligned label grows to the left, keeping its right edge.
        if (label->alignment() & Qt::AlignRight)
            label->move(before.right() - label->width() + 1, before.top());
    }
}

void MainWindow::ConnectHandlers()
{
    connect(ui->chooseModelButton, &QPushButton::clicked, this, Guarded(&MainWindow::openModel));
    connect(ui->rescanButton, &QPushButton::clicked, this, Guarded(&MainWindow::rescan));
    connect(ui->listPropertyChooser, &QComboBox::activated, this, Guarded(&MainWindow::rescan));
    connect(ui->listPropertyChooser->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(&MainWindow::rescan));
    connect(ui->materialList, &QListWidget::itemSelectionChanged, this,
            Guarded(&MainWindow::showSelectedMaterial));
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
            [this] { RunGuarded([this] { panel_.SourceBlend.Chosen = true; }); });
    connect(ui->destinationBlendChooser, &QComboBox::activated, this,
            [this] { RunGuarded([this] { panel_.DestinationBlend.Chosen = true; }); });
    connect(ui->alphaTestChooser, &QComboBox::activated, this,
            [this] { RunGuarded([this] { panel_.AlphaTestFunction.Chosen = true; }); });
}

void MainWindow::BindPanelControls()
{
    const std::array<ColourSwatch *, 4> shapes{ui->diffuseSwatch, ui->specularSwatch,
                                               ui->hiddenSpecularSwatch, ui->emissiveSwatch};
    const std::array<ColourSwatch *, 4> markers{ui->diffuseMarker, ui->specularMarker,
                                                ui->hiddenSpecularMarker, ui->emissiveMarker};
    for (std::size_t slot = 0; slot < swatches_.size(); ++slot)
        swatches_[slot] = SwatchSlot{shapes[slot], markers[slot], 0.0f};
    ui->redUpDown->setAssociate(ui->redEdit);
    ui->greenUpDown->setAssociate(ui->greenEdit);
    ui->blueUpDown->setAssociate(ui->blueEdit);
    ui->alphaUpDown->setAssociate(ui->alphaEdit);
}

QString MainWindow::ReadSettingText(const QString &name, const QString &fallback) const
{
    const QVariant value = settings_->value(name);
    if (!value.isValid())
        return fallback;
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(
            QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
    return value.toString();
}

int MainWindow::ReadSettingInteger(const QString &name, int fallback) const
{
    return hueforge::SettingsIntegerOr(ReadSettingText(name, {}).toStdString(), fallback);
}

void MainWindow::RestoreSettings()
{
    settings_->setValue(QStringLiteral("Program"),
                        QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    const int top = ReadSettingInteger(QStringLiteral("Top"), DefaultTop);
    const int left = ReadSettingInteger(QStringLiteral("Left"), DefaultLeft);
    move(left, top);
    loadFolder_ = ReadSettingText(QStringLiteral("Load"), DefaultLoadFolder);
    const int show = ReadSettingInteger(QStringLiteral("Show"), DefaultShow);
    backupBeforeSave_ = ReadSettingInteger(QStringLiteral("Backup"), DefaultBackup) != 0;
    ui->listPropertyChooser->setCurrentIndex(
        show >= 0 && show < ui->listPropertyChooser->count() ? show : -1);
    ui->textureSlotChooser->setCurrentIndex(0);
}

void MainWindow::saveSettings()
{
    if (!settings_)
        return;
    settings_->setValue(QStringLiteral("Top"), QString::number(pos().y()));
    settings_->setValue(QStringLiteral("Left"), QString::number(pos().x()));
    settings_->setValue(QStringLiteral("Show"),
                        QString::number(ui->listPropertyChooser->currentIndex()));
    settings_->setValue(QStringLiteral("Load"), loadFolder_);
    settings_->sync();
    const bool written = settings_->status() == QSettings::NoError;
    const QString where = settings_->fileName();
    settings_.reset();
    if (!written)
        throw std::runtime_error(
            QStringLiteral("Could not write the settings to %1").arg(where).toStdString());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    RunGuarded([this] { saveSettings(); });
}

QWidget *MainWindow::DialogOwner()
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : this;
}

void MainWindow::openModel()
{
    openDialog->setDirectory(QDir(loadFolder_).exists() ? loadFolder_ : QDir::homePath());
    openDialog->selectNameFilter(
        ModelFileFilters.value(filterIndex_ - 1, ModelFileFilters.first()));
    if (!dialogs_->ChooseFile(*openDialog))
        return;
    const QStringList chosen = openDialog->selectedFiles();
    if (chosen.isEmpty())
        return;

    filterIndex_ = ModelFileFilters.indexOf(openDialog->selectedNameFilter()) + 1;
    if (filterIndex_ < 1)
        filterIndex_ = 1;
    UseModelFile(QDir::toNativeSeparators(chosen.first()));
}

void MainWindow::UseModelFile(const QString &path)
{
    modelPath_ = path;
    const hueforge::ChosenPathParts parts = hueforge::SplitChosenPath(modelPath_.toStdString());
    loadFolder_ = QString::fromStdString(parts.Folder);
    ui->modelPathEdit->setText(QString::fromStdString(parts.Name));
    rescan();
}

bool MainWindow::OpenModelFile(const QString &path)
{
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
    model_.SetPath(FileSystemPath(modelPath_));
    ShowScan(model_.Scan());
}

void MainWindow::ShowScan(const hueforge::ScanResult &scan)
{
    ClearMaterialList();
    ui->textureNameList->clear();
    const hueforge::TextureNameTable &textures = model_.Textures();
    for (int i = 0; i < textures.TextureCount; ++i) {
        const std::string_view name = textures.Name(i);
        ui->textureNameList->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    if (scan.Outcome == hueforge::ScanOutcome::Scanned) {
        RefreshMaterialList();
        ui->saveButton->setEnabled(false);
    } else if (scan.Outcome == hueforge::ScanOutcome::Failed) {
        dialogs_->ShowError(DialogOwner(), MessageCaption,
                            QString::fromLatin1(hueforge::ScanErrorMessage.data(),
                                                qsizetype(hueforge::ScanErrorMessage.size())));
    }
}

void MainWindow::saveModel()
{
    if (!dialogs_->Confirm(DialogOwner(), MessageCaption, SaveWarning))
        return;
    hueforge::SaveOptions options;
    options.Backup = backupBeforeSave_;
    options.Faults = saveFaults_;
    const hueforge::SaveResult result = model_.Save(options);
    if (result.Status != hueforge::SaveStatus::Saved) {
        dialogs_->ShowError(DialogOwner(), MessageCaption,
                            QStringLiteral("The changes were not saved to %1.\n\n%2")
                                .arg(modelPath_, QString::fromStdString(result.Reason)));
        return;
    }
    rescan();
}

void MainWindow::RefreshMaterialList()
{
    const int property = ui->listPropertyChooser->currentIndex();
    const std::string_view prefix = hueforge::LinePrefix(filterIndex_);
    QStringList lines;
    lines.reserve(model_.Materials().MaterialCount);
    for (int i = 0; i < model_.Materials().MaterialCount; ++i)
        lines.append(QString::fromStdString(hueforge::FormatMaterialLine(
            prefix, property, model_.Materials().Entries[std::size_t(i)], i + 1)));
    {
        // Rebuilding the list is no selection by the user.
        const QSignalBlocker blocker(ui->materialList);
        ui->materialList->clear();
        ui->materialList->addItems(lines);
    }
    ShowMaterialRowDetails(*ui->materialList, model_.Materials(), model_.Textures());
    ui->statusLabel->setText(
        QString::fromStdString(hueforge::MaterialCountText(model_.Materials().MaterialCount)));
}

void MainWindow::ClearMaterialList()
{
    const QSignalBlocker blocker(ui->materialList);
    ui->materialList->clear();
}

void MainWindow::showAboutBox()
{
    if (!aboutBox_)
        return;
    aboutBox_->setDescription(
        QStringLiteral("Program to allow the editing of Aircraft MDL files to "
                       "change the colours and properties of the Materials "
                       "used\n\n"));
    aboutBox_->ShowModalAt(pos());
}

namespace {

constexpr const char *ListIndexError = "List index out of bounds";

int WholeChannel(double number)
{
    // Uncommitted text may hold any number; the preview never lets it spill into a
    // neighbouring channel.
    if (std::isnan(number))
        return 0;
    return int(std::clamp(std::trunc(number), 0.0, 255.0));
}

} // namespace

int MainWindow::SelectedRow() const
{
    return SelectedMaterialRow(*ui->materialList, model_.Materials());
}

int MainWindow::SlotOf(const QObject *button)
{
    const int tag = button ? button->property("Tag").toInt() : 0;
    return std::clamp(tag, 0, 3);
}

std::array<NumberEdit *, 10> MainWindow::ParameterFields() const
{
    return {ui->specularPowerEdit,       ui->detailMapScaleEdit,
            ui->bumpMapScaleEdit,        ui->reflectionScaleEdit,
            ui->precipitationOffsetEdit, ui->specularBloomFloorEdit,
            ui->ambientLightScaleEdit,   ui->unknown1Edit,
            ui->alphaTestThresholdEdit,  ui->finalAlphaMultiplyEdit};
}

void MainWindow::ShowMarker(int slot)
{
    for (const SwatchSlot &swatch : swatches_)
        swatch.Marker->hide();
    if (slot >= 0)
        swatches_[std::size_t(slot)].Marker->show();
}

void MainWindow::ShowPanelValues(const hueforge::MaterialPanelValues &values)
{
    panel_ = values;
    for (std::size_t slot = 0; slot < values.Swatches.size(); ++slot) {
        swatches_[slot].Shape->setBrushColor(values.Swatches[slot].Colour);
        swatches_[slot].Alpha = values.Swatches[slot].Alpha;
    }
    const std::array<NumberEdit *, 10> parameters = ParameterFields();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        parameters[i]->setNumber(values.Parameters[i]);
        filledParameterTexts_[i] = parameters[i]->text();
    }

    const auto showChooser = [](NumberEdit *raw, QComboBox *chooser,
                                const hueforge::ChooserValue &value, int itemCount) {
        raw->setNumber(double(value.Raw));
        chooser->setCurrentIndex(hueforge::ChooserItemForValue(raw->Number(), itemCount));
    };
    showChooser(ui->sourceBlendEdit, ui->sourceBlendChooser, values.SourceBlend,
                hueforge::BlendFactorCount);
    showChooser(ui->destinationBlendEdit, ui->destinationBlendChooser, values.DestinationBlend,
                hueforge::BlendFactorCount);
    showChooser(ui->alphaTestFunctionEdit, ui->alphaTestChooser, values.AlphaTestFunction,
                hueforge::AlphaCompareCount);

    ui->flags1Edit->setNumber(values.Flags1);
    ui->flags2Edit->setNumber(values.Flags2);
}

hueforge::MaterialPanelValues MainWindow::ReadPanelValues()
{
    hueforge::MaterialPanelValues values = panel_;
    for (std::size_t slot = 0; slot < values.Swatches.size(); ++slot) {
        values.Swatches[slot].Colour = swatches_[slot].Shape->BrushColor();
        values.Swatches[slot].Alpha = swatches_[slot].Alpha;
    }
    const std::array<NumberEdit *, 10> parameters = ParameterFields();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        values.Parameters[i] = parameters[i]->Number();
        values.ParameterEdited[i] = parameters[i]->text() != filledParameterTexts_[i];
    }
    values.SourceBlend.Item = ui->sourceBlendChooser->currentIndex();
    values.DestinationBlend.Item = ui->destinationBlendChooser->currentIndex();
    values.AlphaTestFunction.Item = ui->alphaTestChooser->currentIndex();
    values.Flags1 = ui->flags1Edit->Number();
    values.Flags2 = ui->flags2Edit->Number();
    return values;
}

void MainWindow::FillMaterialPanel(int row)
{
    const auto index = std::size_t(row);
    ShowPanelValues(hueforge::PanelValuesFromMaterial(model_.Materials().Entries[index],
                                                      model_.Materials().Records[index]));
}

void MainWindow::showSelectedMaterial()
{
    const int row = SelectedRow();
    if (row >= 0)
        FillMaterialPanel(row);
    ShowMarker(-1);
    showSlotTexture();
}

void MainWindow::showSlotTexture()
{
    const int row = SelectedRow();
    const int slotIndex = ui->textureSlotChooser->currentIndex();
    if (row < 0 || slotIndex < 0)
        return;
    const auto slot = hueforge::TextureSlot(slotIndex);
    const std::int32_t texture =
        hueforge::TextureIndex(model_.Materials().Records[std::size_t(row)], slot);
    if (texture < 0 || texture >= ui->textureNameList->count())
        throw std::out_of_range(ListIndexError);
    ui->slotTextureLabel->setText(ui->textureNameList->item(texture)->text());

    // The flags on screen, also when they have not been sent back yet.
    const std::int32_t flags1 = hueforge::FlagWordFromNumber(ui->flags1Edit->Number());
    const bool used = hueforge::HasTexture(flags1, texture, slot);
    if (!used)
        ui->slotTextureLabel->setText(QStringLiteral("NO TEXTURE"));
    texturePreview_->ShowTexture(modelPath_,
                                 used ? std::optional<std::string>(model_.Textures().Name(texture))
                                      : std::nullopt);
}

void MainWindow::sendBack()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const auto index = std::size_t(row);
    hueforge::ApplyPanelValues(ReadPanelValues(), model_.Materials().Entries[index],
                               model_.Materials().Records[index]);
    RefreshMaterialList();
    ui->saveButton->setEnabled(true);
    {
        const QSignalBlocker blocker(ui->materialList);
        ui->materialList->setCurrentRow(row);
    }
    showSelectedMaterial();
}

void MainWindow::ShowChangedRow(int row)
{
    RefreshMaterialList();
    ui->saveButton->setEnabled(hueforge::AnyMaterialModified(model_.Materials()));
    {
        const QSignalBlocker blocker(ui->materialList);
        ui->materialList->setCurrentRow(row);
    }
    showSelectedMaterial();
}

void MainWindow::MoveSlotToPanel(int slot)
{
    const SwatchSlot &swatch = swatches_[std::size_t(slot)];
    const int colour = swatch.Shape->BrushColor();
    const int red = hueforge::RedOf(colour);
    const int green = hueforge::GreenOf(colour);
    const int blue = hueforge::BlueOf(colour);
    // Each write that changes a field's text runs previewAdjustedColour inside it.
    ui->redEdit->setNumber(red);
    ui->greenEdit->setNumber(green);
    ui->blueEdit->setNumber(blue);
    ui->alphaEdit->setNumber(hueforge::AlphaToNumber(swatch.Alpha));
    ui->colourPreview->setBrushColor(hueforge::PackColour(red, green, blue));
}

void MainWindow::takeColour()
{
    const int slot = SlotOf(sender());
    if (SelectedRow() >= 0)
        MoveSlotToPanel(slot);
    ShowMarker(slot);
}

void MainWindow::putColourBack()
{
    const int slot = SlotOf(sender());
    SwatchSlot &swatch = swatches_[std::size_t(slot)];
    swatch.Shape->setBrushColor(ui->colourPreview->BrushColor());
    swatch.Alpha = hueforge::NumberToAlpha(ui->alphaEdit->Number());
    if (std::size_t(slot) < panel_.Swatches.size())
        panel_.Swatches[std::size_t(slot)].Replaced = true;
    ShowMarker(slot);
}

void MainWindow::previewAdjustedColour()
{
    const int red = WholeChannel(ui->redEdit->Number());
    const int green = WholeChannel(ui->greenEdit->Number());
    const int blue = WholeChannel(ui->blueEdit->Number());
    ui->alphaEdit->Number();
    ui->colourPreview->setBrushColor(hueforge::PackColour(red, green, blue));
}

void MainWindow::chooseColour()
{
    colourDialog->setCurrentColor(ColourSwatch::ColourOf(ui->colourPreview->BrushColor()));
    if (!dialogs_->ChooseColour(*colourDialog))
        return;
    const QColor chosen = colourDialog->currentColor();
    ui->redEdit->setNumber(chosen.red());
    ui->greenEdit->setNumber(chosen.green());
    ui->blueEdit->setNumber(chosen.blue());
}

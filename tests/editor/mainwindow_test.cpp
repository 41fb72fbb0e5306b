/*
 * Drives the editor's main window through its child widgets, with fake dialogs in place of the
 * real ones. DialogScript holds queued answers, which are file choices (or cancels) and
 * confirmations, and it records every folder, caption and text the window asked with.
 * ScriptedDialogs consumes those answers front first. MainWindowTest gives each test its own
 * settings store, a temporary work folder and a generated model whose known material offsets let
 * the expected list lines and patched bytes be computed. A test must queue an answer before the
 * click that opens a dialog. The tests cover start-up settings, opening by dialog, by start name
 * and by drop, rescans, saving with backups and failures, the row menu, and the general error box.
 */
#include "aboutbox.h"
#include "application.h"
#include "mainwindow.h"
#include "materiallistaccess.h"
#include "materialrowedits.h"
#include "materialwriter.h"
#include "modelgen.h"
#include "testsettingsstore.h"
#include "windowdialogs.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <gtest/gtest.h>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using hueforge::ColourChannel;
using hueforge::MaterialRecord;

// What the fake dialogs were asked and how they answer.
struct DialogScript {
    // filterIndex is 1-based: ChooseFile selects nameFilters()[filterIndex - 1].
    struct FileChoice {
        QString path;
        int filterIndex = 1;
    };
    // Each file dialog takes one entry from the front, in the order the dialogs open.
    std::deque<std::optional<FileChoice>> files; // nullopt: the user cancels
    // Each Confirm call takes one answer from the front. An empty queue fails the test and answers
    // no.
    std::deque<bool> confirmations;
    // Holds the absolute folder of every file dialog shown, in order. It is recorded before the
    // answer, so cancelled dialogs count too.
    QStringList fileDialogFolders;
    QStringList confirmTexts;
    QStringList confirmCaptions;
    QStringList errorTexts;
    QStringList errorCaptions;
};

// Keeps a reference to the script, so the script must outlive the window that owns these dialogs.
// The fixture's member script does, because each window is destroyed first.
class ScriptedDialogs : public WindowDialogs {
public:
    explicit ScriptedDialogs(DialogScript &script) : script_(script) {}

    // Stands in for running the dialog. With no queued answer it reports an unexpected dialog and
    // cancels. A queued nullopt is popped and cancels. Otherwise the queued filter and file are
    // selected on the real QFileDialog and true is returned, so the window reads the choice from
    // the dialog just as after a real accept.
    bool ChooseFile(QFileDialog &dialog) override
    {
        script_.fileDialogFolders.append(dialog.directory().absolutePath());
        if (script_.files.empty())
            ADD_FAILURE() << "unexpected file dialog";
        if (script_.files.empty() || !script_.files.front()) {
            if (!script_.files.empty())
                script_.files.pop_front();
            return false;
        }
        const auto choice = *script_.files.front();
        script_.files.pop_front();
        // QStringList::value returns an empty string for an index out of range, so a bad
        // filterIndex selects no filter instead of failing here.
        dialog.selectNameFilter(dialog.nameFilters().value(choice.filterIndex - 1));
        dialog.selectFile(choice.path);
        return true;
    }
    // The caption and text are recorded even when no answer is queued, so a test can still see
    // what was asked.
    bool Confirm(QWidget *, const QString &caption, const QString &text) override
    {
        script_.confirmCaptions.append(caption);
        script_.confirmTexts.append(text);
        if (script_.confirmations.empty()) {
            ADD_FAILURE() << "unexpected confirmation";
            return false;
        }
        const bool answer = script_.confirmations.front();
        script_.confirmations.pop_front();
        return answer;
    }
    // Errors never fail the test here. Each test checks errorTexts and errorCaptions itself,
    // expecting either none or an exact count.
    void ShowError(QWidget *, const QString &caption, const QString &text) override
    {
        script_.errorCaptions.append(caption);
        script_.errorTexts.append(text);
    }

private:
    DialogScript &script_;
};

// All rows share one specular colour (0, 1, 0.5, 1) and power 8. With the specular display chosen,
// they appear as "00 FF 7F FF": 0.5 × 255 = 127.5 shows as 7F. With the power display, the column
// reads " 8.0000".
MaterialRecord MaterialWithDiffuse(float r, float g, float b, float a)
{
    MaterialRecord record = hueforge::sample::MakeMaterial(0);
    record.SetDiffuseColor(ColourChannel::Red, r);
    record.SetDiffuseColor(ColourChannel::Green, g);
    record.SetDiffuseColor(ColourChannel::Blue, b);
    record.SetDiffuseColor(ColourChannel::Alpha, a);
    record.SetSpecularColor(ColourChannel::Red, 0.0f);
    record.SetSpecularColor(ColourChannel::Green, 1.0f);
    record.SetSpecularColor(ColourChannel::Blue, 0.5f);
    record.SetSpecularColor(ColourChannel::Alpha, 1.0f);
    record.SetSpecularPower(8.0f);
    return record;
}

// Two blocks: three materials, then two.
hueforge::sample::ModelLayout TestModelLayout()
{
    // Block sizes 3 and 2 give the five list rows that DiffuseColumns, BlockOfRow and
    // ExpectedLines assume.
    hueforge::sample::ModelLayout description;
    description.textureNames = {"body_t.dds", "wing_t.dds", "canopy_t.dds"};
    description.materialBlocks = {
        {MaterialWithDiffuse(1.0f, 0.5f, 0.0f, 1.0f), MaterialWithDiffuse(0.0f, 0.0f, 0.0f, 0.0f),
         MaterialWithDiffuse(0.999f, 1.0f, 0.2f, 0.5f)},
        {MaterialWithDiffuse(0.25f, 0.75f, 1.0f, 1.0f),
         MaterialWithDiffuse(1.0f, 1.0f, 1.0f, 1.0f)},
    };
    // Each channel appears as the value times 255, cut to an integer and printed as two hex
    // digits. For example, 0.999 × 255 = 254.745 prints FE, 0.2 gives 51, or 33, and 0.75 gives
    // 191.25, or BF.
    description.verticesPerBlock = 16;
    return description;
}

// The diffuse columns of the materials above, as the list prints them.
const char *const DiffuseColumns[] = {"FF 7F 00 FF", "00 00 00 00", "FE FF 33 7F", "3F BF FF FF",
                                      "FF FF FF FF"};
// Gives the 1-based block number of each list row: rows 0 to 2 are in the first block and rows 3
// and 4 in the second.
const int BlockOfRow[] = {1, 1, 1, 2, 2};

// Returns an empty array when the file cannot be opened, so a removed file compares equal to empty
// bytes.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A path as the window shows and stores it: with the system's own separators.
QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Members are built in declaration order: the settings store, the work folder, the script, then
// the last generated model. Windows made in a test are destroyed before them.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid store or work folder, every later step would touch the wrong files, so
        // the test stops here.
        ASSERT_TRUE(settings.isValid());
        ASSERT_TRUE(workDir.isValid());
    }

    void WriteStore(const QByteArray &iniText) { settings.WriteIni(iniText); }

    // The value as it stands in the store now.
    QVariant Stored(const QString &name) const { return settings.Value(name); }

    // The window reads its settings while it is constructed, before the fake dialogs are set. Only
    // dialogs raised after this call go through the script.
    std::unique_ptr<MainWindow> MakeWindow()
    {
        auto window = std::make_unique<MainWindow>();
        window->SetDialogs(std::make_unique<ScriptedDialogs>(script));
        return window;
    }

    // Each call replaces `model`, so ExpectedLines and any materialOffsets used afterwards
    // describe the most recently written file.
    QString WriteModel(const QString &name,
                       const hueforge::sample::ModelLayout &layout = TestModelLayout())
    {
        model = hueforge::sample::GenerateModel(layout);
        const QString path = workDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The generated bytes are written unchanged, so file offsets equal model.materialOffsets.
        file.write(reinterpret_cast<const char *>(model.bytes.data()), qint64(model.bytes.size()));
        return path;
    }

    // The choice must be queued before the click, because the button's handler runs the dialog at
    // once and ScriptedDialogs pops it there.
    void Choose(MainWindow &window, const QString &path, int filterIndex = 1)
    {
        script.files.push_back(DialogScript::FileChoice{path, filterIndex});
        QTest::mouseClick(Button(window, "chooseModelButton"), Qt::LeftButton);
    }

    // Makes row green in the table and marks it, as a send back would.
    void SendBackGreenDiffuse(MainWindow &window, int row)
    {
        auto &table = window.Materials();
        auto &record = table.Records[std::size_t(row)];
        auto &entry = table.Entries[std::size_t(row)];
        record.SetDiffuseColor(ColourChannel::Red, 0.0f);
        record.SetDiffuseColor(ColourChannel::Green, 1.0f);
        record.SetDiffuseColor(ColourChannel::Blue, 0.0f);
        hueforge::FillDisplayCopies(entry, record);
        entry.Modified = 1;
        Button(window, "saveButton")->setEnabled(true);
    }

    // findChild returns null when no child has the name, so a renamed widget surfaces here.
    static QPushButton *Button(MainWindow &window, const char *name)
    {
        return window.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Reads the display text of column 0 for each row of the named view's model, in row order.
    static QStringList Lines(MainWindow &window, const char *list)
    {
        QStringList lines;
        const auto *view = window.findChild<QListView *>(QString::fromLatin1(list));
        for (int i = 0; i < view->model()->rowCount(); ++i)
            lines.append(view->model()->index(i, 0).data().toString());
        return lines;
    }
    static QString Status(MainWindow &window)
    {
        return window.findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    }
    static QComboBox *ShowChooser(MainWindow &window)
    {
        return window.findChild<QComboBox *>(QStringLiteral("listPropertyChooser"));
    }

    // Builds the five lines the material list should show. Each line has the prefix, the block
    // number, the 1-based row number, the record offset as eight uppercase hex digits, two spaces
    // and the diffuse column. Row 0 becomes "LOD 01 01 <offset>  FF 7F 00 FF".
    QStringList ExpectedLines(const char *prefix) const
    {
        QStringList lines;
        for (int i = 0; i < 5; ++i)
            lines.append(QString::asprintf("%s %02d %02d %08X  %s", prefix, BlockOfRow[i], i + 1,
                                           unsigned(model.materialOffsets[std::size_t(i)]),
                                           DiffuseColumns[i]));
        return lines;
    }

    hueforge::testing::TestSettingsStore settings;
    QTemporaryDir workDir;
    DialogScript script;
    hueforge::sample::GeneratedModel model;
};

// Checks the defaults of an empty store: position 60,40, size 720×530 and fixed, since minimum and
// maximum size are equal. The window shows the Diffuse display, slot 0 and the three blend
// choosers with nothing selected. Closing writes Top, Left, Show and Load as strings. Program is
// written while the window is built.
TEST_F(MainWindowTest, FirstStartWithAnEmptyStoreUsesTheDefaultsAndWritesAllFiveValues)
{
    auto window = MakeWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Hueforge FSX Format"));
    EXPECT_EQ(window->pos(), QPoint(60, 40));
    EXPECT_EQ(window->size(), QSize(720, 530));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(ShowChooser(*window)->currentText(), QStringLiteral("Diffuse"));
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("textureSlotChooser"))->currentIndex(),
              0);
    for (const char *name : {"alphaTestChooser", "sourceBlendChooser", "destinationBlendChooser"})
        EXPECT_EQ(window->findChild<QComboBox *>(QString::fromLatin1(name))->currentIndex(), -1)
            << name;
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
    EXPECT_TRUE(Status(*window).isEmpty());
    EXPECT_TRUE(Lines(*window, "materialList").isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("Program")).toString(),
              QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));

    // The dialog opens in "c:\"; where it does not exist, in the home folder.
    script.files.push_back(std::nullopt);
    // The queued cancel lets the dialog return at once, so the only effect checked is the folder
    // it opened in.
    window->openModel();
#ifdef _WIN32
    ASSERT_EQ(script.fileDialogFolders.size(), 1);
    EXPECT_TRUE(QDir(script.fileDialogFolders[0]) == QDir(QStringLiteral("c:\\")))
        << script.fileDialogFolders[0].toStdString();
#else
    EXPECT_EQ(script.fileDialogFolders, QStringList{QDir::homePath()});
#endif

    window->show();
    window->move(75, 33);
    // Closing writes the moved position, 75,33, as the strings Top "33" and Left "75".
    window->close();
#ifndef _WIN32
    const QByteArray store = ReadAll(settings.FilePath());
    EXPECT_TRUE(store.startsWith("[Tintmarkx]")) << store.constData();
#endif
    EXPECT_EQ(Stored(QStringLiteral("Top")), QVariant(QStringLiteral("33")));
    EXPECT_EQ(Stored(QStringLiteral("Left")), QVariant(QStringLiteral("75")));
    EXPECT_EQ(Stored(QStringLiteral("Show")), QVariant(QStringLiteral("0")));
    // No file was chosen, so the default folder text is written back unchanged, even on systems
    // where that folder does not exist.
    EXPECT_EQ(Stored(QStringLiteral("Load")), QVariant(QStringLiteral("c:\\")));
}

// Checks every visible single-line label and every visible button for text wider than the control.
// It then checks, for each direct child of the window and for the window itself, that no two
// visible children overlap by more than one pixel column.
TEST_F(MainWindowTest, NoVisibleCaptionIsClippedAndNoControlsOverlap)
{
    auto window = MakeWindow();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window.get()) || label->wordWrap())
            continue;
        // Word-wrapped labels are skipped, because their text may span several lines and need not
        // fit on one.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << label->objectName().toStdString();
        EXPECT_GE(label->x(), 0) << label->objectName().toStdString();
    }
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(window.get()))
            continue;
        // The button's text must fit with at least 6 pixels of the button's width to spare.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 6)
            << button->objectName().toStdString();
    }
    // Windows of their own are left out, since their geometry is not in the parent's coordinates.
    for (QWidget *parent : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly) +
                               QList<QWidget *>{window.get()}) {
        QList<QWidget *> shown;
        for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(window.get()) && !child->isWindow())
                shown.append(child);
        // Neighbours may share one pixel column, as the "?" button and the file name do.
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                const QRect common = shown[i]->geometry() & shown[j]->geometry();
                EXPECT_TRUE(common.isEmpty() || common.width() <= 1)
                    << shown[i]->objectName().toStdString() << " and "
                    << shown[j]->objectName().toStdString();
            }
    }
}

// values is the text after the section header. position and showIndex are what the window shows
// after reading it, and storedShow is the Show text written back at close.
struct RestoreCase {
    const char *name;
    const char *values;
    QPoint position;
    int showIndex;
    const char *storedShow;
};

void PrintTo(const RestoreCase &row, std::ostream *out)
{
    *out << row.name;
}

class RestoreTest : public MainWindowTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, ReadsTheStoredTextAndWritesItBack)
{
    // A section header is put before the case's lines, because keys outside that section are not
    // read.
    WriteStore(QByteArray("[Tintmarkx]\n") + GetParam().values);
    auto window = MakeWindow();
    EXPECT_EQ(window->pos(), GetParam().position);
    EXPECT_EQ(ShowChooser(*window)->currentIndex(), GetParam().showIndex);
    EXPECT_TRUE(Lines(*window, "materialList").isEmpty());
    window->close();
    EXPECT_EQ(Stored(QStringLiteral("Show")).toString(),
              QString::fromLatin1(GetParam().storedShow));
}

// Traced from the rows: "0x64" reads as 100 and "$10" as 16. Show=5 is out of range, so no item is
// selected and "-1" is stored. Text that is not a number, or is empty, keeps the default. -2000 is
// taken as it is, even off screen. Keys after another section header are ignored.
const RestoreCase RestoreCases[] = {
    {"ShowSpecularity", "Show=2\n", {60, 40}, 2, "2"},
    {"ShowOutOfRange", "Show=5\n", {60, 40}, -1, "-1"},
    {"ShowNone", "Show=-1\n", {60, 40}, -1, "-1"},
    {"ShowNotANumber", "Show=two\n", {60, 40}, 0, "0"},
    {"TopHexadecimal", "Top=0x64\n", {60, 100}, 0, "0"},
    {"LeftNotANumber", "Left=abc\n", {60, 40}, 0, "0"},
    {"TopFarOffScreen", "Top=-2000\nLeft=$10\n", {16, -2000}, 0, "0"},
    {"EmptyTexts", "Top=\nLeft=\nShow=\n", {60, 40}, 0, "0"},
    {"OtherSectionIgnored", "Top=7\n[Other]\nLeft=9\n", {60, 7}, 0, "0"},
};

INSTANTIATE_TEST_SUITE_P(Table, RestoreTest, testing::ValuesIn(RestoreCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The stored folder keeps its trailing slash. The dialog opens there, and a cancelled dialog
// writes the text back exactly as stored.
TEST_F(MainWindowTest, StoredFolderIsWhereTheDialogOpensAndIsKeptWithoutAChoice)
{
    const QString folder = workDir.path() + QLatin1Char('/');
    settings.Open()->setValue(QStringLiteral("Tintmarkx/Load"), folder);
    auto window = MakeWindow();
    script.files.push_back(std::nullopt);
    window->openModel();
    EXPECT_EQ(script.fileDialogFolders, QStringList{QDir(folder).absolutePath()});
    window->close();
    EXPECT_EQ(Stored(QStringLiteral("Load")).toString(), folder);
}

// Holds a key and a value of a type other than string, to be stored under the settings section.
struct NonStringCase {
    const char *name;
    QVariant value;
};

void PrintTo(const NonStringCase &row, std::ostream *out)
{
    *out << row.name;
}

class NonStringSettingTest : public MainWindowTest,
                             public testing::WithParamInterface<NonStringCase> {};

// The window is built directly, not through MakeWindow, because construction is expected to throw.
// The runtime_error text names the key.
TEST_P(NonStringSettingTest, MakesStartUpFailNamingTheValue)
{
    settings.Open()->setValue(QStringLiteral("Tintmarkx/") + QString::fromLatin1(GetParam().name),
                              GetParam().value);
    try {
        // Reaching the next statement means no exception was thrown, which fails the test.
        MainWindow window;
        FAIL() << "the window was built";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string("Invalid data type for '") + GetParam().name + "'");
    }
}

// Each of the four keys read as text gets a value of a different non-string type.
const NonStringCase NonStringCases[] = {
    {"Top", QVariant(QPoint(1, 2))},
    {"Left", QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")})},
    {"Load", QVariant(QByteArray("c:\\"))},
    {"Show", QVariant(QSize(2, 2))},
};

INSTANTIATE_TEST_SUITE_P(Table, NonStringSettingTest, testing::ValuesIn(NonStringCases),
                         [](const auto &info) { return std::string(info.param.name); });

// After a choice, the path box shows only the file name. The list shows the five expected lines,
// the status gives the count, the texture list gives the three names in order, and saving stays
// off until something is edited.
TEST_F(MainWindowTest, ChoosingAModelListsItsMaterialsAndTextures)
{
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    auto window = MakeWindow();
    Choose(*window, path);

    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("modelPathEdit"))->text(),
              QStringLiteral("glider.mdl"));
    EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines("LOD"));
    EXPECT_EQ(Status(*window), QStringLiteral("5 Materials found"));
    EXPECT_EQ(Lines(*window, "textureNameList"),
              (QStringList{QStringLiteral("body_t.dds"), QStringLiteral("wing_t.dds"),
                           QStringLiteral("canopy_t.dds")}));
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
    EXPECT_TRUE(script.errorTexts.isEmpty());

    window->close();
    // Load is stored as the chosen file's folder, with a trailing separator and in native form.
    EXPECT_EQ(Stored(QStringLiteral("Load")).toString(), Native(workDir.path() + QLatin1Char('/')));
}

// Names are Latin-1 bytes in the file: the texture list, the texture line and the row
// tooltips show the same letters.
TEST_F(MainWindowTest, AccentedTextureNamesShowTheSameEverywhere)
{
    // In the first record every texture slot is zeroed and only DiffuseTexture is set to 1, the
    // index of the replaced name. The row's tooltip therefore ends with a single Diffuse line.
    auto layout = TestModelLayout();
    layout.textureNames[1] = "Fl\xFCgel_\xE9.dds";
    auto &record = layout.materialBlocks[0][0];
    record.SetFlags1(0);
    for (int slot = 0; slot < hueforge::TextureSlotCount; ++slot)
        record.SetInt(hueforge::TextureSlotOffset(hueforge::TextureSlot(slot)), 0);
    record.SetInt(hueforge::RecordOffset::DiffuseTexture, 1);
    auto window = MakeWindow();
    Choose(*window, WriteModel(QStringLiteral("glider.mdl"), layout));

    // The expected text is written with Unicode escapes, so it is compared as decoded characters,
    // not as the file's bytes.
    const QString name = QStringLiteral("Fl\u00fcgel_\u00e9.dds");
    EXPECT_EQ(Lines(*window, "textureNameList").value(1), name);
    auto *list = window->findChild<QListView *>(QStringLiteral("materialList"));
    SetCurrentRow(list, 0);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("slotTextureLabel"))->text(), name);
    EXPECT_EQ(LineOf(list, 0).toolTip(),
              LineOf(list, 0).text() + QStringLiteral("\nFSX material record\nDiffuse: ") + name);
}

// Uses the real dialogs, so the file name is typed into the open dialog's name box until its
// completer pops up. The test checks that Return both opens the model and leaves no popup on
// screen.
TEST_F(MainWindowTest, NoCompletionPopupOfTheOpenDialogStaysOnScreen)
{
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    MainWindow window; // with the real dialogs
    window.show();

    bool popupShown = false;
    // openModel blocks until the dialog closes, so the typing must run from a timer that fires
    // inside the dialog's own event loop.
    QTimer::singleShot(0, window.openDialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.openDialog));
        auto *name = window.openDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        // Typed as a user types: while the popup is up, keys go to it first.
        const auto keyTarget = [name]() -> QWidget * {
            QWidget *popup = QApplication::activePopupWidget();
            return popup ? popup : name;
        };
        for (const QChar c : path) {
            // Each key goes to the popup while one is active, as real keystrokes would, and a
            // short wait lets the completer update between keys.
            QTest::keyClick(keyTarget(), c.toLatin1());
            QTest::qWait(10);
        }
        popupShown = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        // If Return did not close the dialog, rejecting it lets openModel return and the checks
        // run.
        if (window.openDialog->isVisible())
            window.openDialog->reject();
    });
    window.openModel();

    EXPECT_TRUE(popupShown) << "the completion popup never came up";
    EXPECT_EQ(Lines(window, "materialList"), ExpectedLines("LOD"));
    // Gives closed popups time to be hidden before the top-level windows are inspected.
    QTest::qWait(50);
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->windowType() == Qt::Popup)
            << top->metaObject()->className() << " is still shown";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

#ifndef _WIN32
TEST_F(MainWindowTest, ColonAndBackslashAreOrdinaryFileNameCharactersOnLinux)
{
    // Each name gets a new model file and a new window. Both names must be shown and opened
    // unchanged.
    for (const QString &name : {QStringLiteral("v2: plane.mdl"), QStringLiteral("a\\b.mdl")}) {
        const QString path = WriteModel(name);
        auto window = MakeWindow();
        Choose(*window, path);
        EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("modelPathEdit"))->text(), name);
        EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines("LOD"));

        // The next open starts in the model's folder.
        script.fileDialogFolders.clear();
        script.files.push_back(std::nullopt);
        window->openModel();
        EXPECT_EQ(script.fileDialogFolders, QStringList{workDir.path()});
        window->close();
        EXPECT_EQ(Stored(QStringLiteral("Load")).toString(),
                  Native(workDir.path() + QLatin1Char('/')));
    }
}
#endif

TEST_F(MainWindowTest, AModelNamedInAnyScriptOpensScansAndSaves)
{
    // The folder and file names use letters outside Latin-1, so opening, the path box, saving and
    // the stored folder must all keep them.
    ASSERT_TRUE(QDir(workDir.path()).mkdir(QStringLiteral("Modèles Łódź")));
    const QString name = QStringLiteral("Modèles Łódź/Ä320 Москва.mdl");
    const QString path = WriteModel(name);
    auto window = MakeWindow();
    Choose(*window, path);
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("modelPathEdit"))->text(),
              QStringLiteral("Ä320 Москва.mdl"));
    EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines("LOD"));

    SendBackGreenDiffuse(*window, 3);
    const MaterialRecord edited = window->Materials().Records[3];
    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    EXPECT_TRUE(script.errorTexts.isEmpty()) << script.errorTexts.join('\n').toStdString();
    // Only the record's bytes at its offset must have changed to the edited record's bytes.
    EXPECT_EQ(ReadAll(path).mid(qsizetype(model.materialOffsets[3]), 120),
              QByteArray(reinterpret_cast<const char *>(edited.Bytes.data()), 120));
    // No backup setting is stored, so backups are on by default and the first save leaves a copy
    // with ".bak" added.
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bak")));

    // The next open starts in the model's folder, kept with this system's separators.
    script.files.push_back(std::nullopt);
    window->openModel();
    // The next dialog opens in the model's subfolder, not in the work folder.
    EXPECT_EQ(script.fileDialogFolders.last(), workDir.filePath(QStringLiteral("Modèles Łódź")));
    window->close();
    EXPECT_EQ(Stored(QStringLiteral("Load")).toString(),
              Native(workDir.filePath(QStringLiteral("Modèles Łódź/"))));
}

// filterIndex is the 1-based filter chosen in the dialog, and prefix is what every list line then
// starts with.
struct FilterCase {
    const char *name;
    int filterIndex;
    const char *fileName;
    const char *prefix;
};

void PrintTo(const FilterCase &row, std::ostream *out)
{
    *out << row.name;
}

class FilterPrefixTest : public MainWindowTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(FilterPrefixTest, TheChosenFilterGivesTheLinePrefix)
{
    const QString path = WriteModel(QString::fromLatin1(GetParam().fileName));
    auto window = MakeWindow();
    Choose(*window, path, GetParam().filterIndex);
    EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines(GetParam().prefix));

    // The dialog keeps the filter for the next choice; a cancelled dialog changes nothing.
    script.files.push_back(std::nullopt);
    window->openModel();
    EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines(GetParam().prefix));
    EXPECT_EQ(window->openDialog->selectedNameFilter(),
              window->openDialog->nameFilters().value(GetParam().filterIndex - 1));
}

// The prefix follows the chosen filter, not the file's extension: filter 2 gives OBJ even for a
// model file, and filter 3 gives LOD even for a .bgl file.
const FilterCase FilterCases[] = {
    {"AircraftModel", 1, "a.mdl", "LOD"},
    {"SceneryFile", 2, "b.bgl", "OBJ"},
    {"SceneryFilterOnAModel", 2, "c.mdl", "OBJ"},
    {"AnyFileOnScenery", 3, "d.bgl", "LOD"},
};

INSTANTIATE_TEST_SUITE_P(Table, FilterPrefixTest, testing::ValuesIn(FilterCases),
                         [](const auto &info) { return std::string(info.param.name); });

// An item is added by hand so the test can see that a rescan with no model still empties the
// texture list. The status stays empty and no error is shown.
TEST_F(MainWindowTest, RescanBeforeAnyFileEmptiesBothListsAndNothingElse)
{
    auto window = MakeWindow();
    window->findChild<QListWidget *>(QStringLiteral("textureNameList"))
        ->addItem(QStringLiteral("x"));
    QTest::mouseClick(Button(*window, "rescanButton"), Qt::LeftButton);
    EXPECT_TRUE(Lines(*window, "materialList").isEmpty());
    EXPECT_TRUE(Lines(*window, "textureNameList").isEmpty());
    EXPECT_TRUE(Status(*window).isEmpty());
    EXPECT_TRUE(script.errorTexts.isEmpty());
}

// The scan of a missing file fails without an error box. The lists are emptied, but the status
// still gives the count of the earlier scan.
TEST_F(MainWindowTest, AMissingFileClearsTheListsButKeepsTheStatusLine)
{
    const QString path = WriteModel(QStringLiteral("gone.mdl"));
    auto window = MakeWindow();
    Choose(*window, path);
    ASSERT_TRUE(QFile::remove(path));
    QTest::mouseClick(Button(*window, "rescanButton"), Qt::LeftButton);
    EXPECT_TRUE(Lines(*window, "materialList").isEmpty());
    EXPECT_EQ(Status(*window), QStringLiteral("5 Materials found"));
    EXPECT_TRUE(script.errorTexts.isEmpty());
}

// Any change to the display chooser rescans the file. An edit that was marked but not saved is
// dropped, Modified goes back to 0 and saving is disabled again.
TEST_F(MainWindowTest, ChangingTheDisplayChoiceRescansAndDropsUnsavedEdits)
{
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    auto window = MakeWindow();
    Choose(*window, path);
    SendBackGreenDiffuse(*window, 3);

    QComboBox *chooser = ShowChooser(*window);
    QTest::keyClick(chooser, Qt::Key_Down);
    ASSERT_EQ(chooser->currentIndex(), 1);
    const QStringList specular = Lines(*window, "materialList");
    ASSERT_EQ(specular.size(), 5);
    // Row 3's specular column shows the file's values, because the green edit changed only the
    // diffuse colour and was dropped by the rescan.
    EXPECT_TRUE(specular[3].endsWith(QStringLiteral("  00 FF 7F FF"))) << specular[3].toStdString();
    EXPECT_EQ(window->Materials().Entries[3].Modified, 0);
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());

    SendBackGreenDiffuse(*window, 3);
    QTest::keyClick(chooser, Qt::Key_Down);
    ASSERT_EQ(chooser->currentIndex(), 2);
    EXPECT_TRUE(Lines(*window, "materialList")[0].endsWith(QStringLiteral(" 8.0000")));
    EXPECT_EQ(window->Materials().Entries[3].Modified, 0);

    // Editing the chooser's text is a change as well.
    SendBackGreenDiffuse(*window, 3);
    // The chooser is editable, so typing into its line edit also triggers the rescan.
    QTest::keyClicks(chooser->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(window->Materials().Entries[3].Modified, 0);
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
}

// Prepar3D builds keep 4 more bytes after each record, which a save leaves as they are.
TEST_F(MainWindowTest, APrepar3DModelIsListedSentBackAndSavedLikeAnFsxOne)
{
    // Written with the alternate record layout. The offsets in model still point at each record,
    // so the same expected lines apply.
    const QString path = WriteModel(QStringLiteral("glider_p3d.mdl"),
                                    hueforge::sample::Prepar3DLayout(TestModelLayout()));
    auto window = MakeWindow();
    Choose(*window, path);
    EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines("LOD"));
    EXPECT_EQ(Status(*window), QStringLiteral("5 Materials found"));
    auto *list = window->findChild<QListView *>(QStringLiteral("materialList"));
    EXPECT_TRUE(LineOf(list, 2).toolTip().contains(QStringLiteral("\nPrepar3D material record\n")));

    SetCurrentRow(list, 2);
    // A real send back: the power field is set and the button copies it into the table's record,
    // so the record then holds 4.
    window->findChild<QLineEdit *>(QStringLiteral("specularPowerEdit"))
        ->setText(QStringLiteral("4"));
    QTest::mouseClick(Button(*window, "sendBackButton"), Qt::LeftButton);
    ASSERT_EQ(window->Materials().Entries[2].Modified, 1);
    const MaterialRecord edited = window->Materials().Records[2];
    EXPECT_EQ(edited.SpecularPower(), 4.0f);

    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    EXPECT_TRUE(script.errorTexts.isEmpty())
        << script.errorTexts.join(QLatin1Char('\n')).toStdString();
    // The expected file is the original with only record 2's bytes replaced. Every other byte,
    // including any after a record, must be unchanged.
    std::vector<std::uint8_t> expected = model.bytes;
    std::copy(edited.Bytes.begin(), edited.Bytes.end(),
              expected.begin() + model.materialOffsets[2]);
    EXPECT_EQ(ReadAll(path), QByteArray(reinterpret_cast<const char *>(expected.data()),
                                        qsizetype(expected.size())));
    // After a save the table keeps the saved record as current, clears the mark and disables
    // saving.
    EXPECT_EQ(window->Materials().Records[2], edited);
    EXPECT_EQ(window->Materials().Entries[2].Modified, 0);
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
}

// With the confirmation refused, the file stays byte for byte as written. The edit stays marked
// and saving stays enabled, so it can be tried again.
TEST_F(MainWindowTest, SaveCancelledLeavesFileAndEditsAlone)
{
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    auto window = MakeWindow();
    Choose(*window, path);
    SendBackGreenDiffuse(*window, 3);
    const QStringList linesBefore = Lines(*window, "materialList");

    script.confirmations.push_back(false);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);

    // The confirmation's caption and wording are fixed text.
    EXPECT_EQ(script.confirmCaptions, QStringList{QStringLiteral("Tintmark")});
    EXPECT_EQ(script.confirmTexts,
              QStringList{QStringLiteral("This will update the MDL with the new\nPoly Colour "
                                         "data. Ensure you have a\nbackup copy somewhere safe!")});
    EXPECT_EQ(ReadAll(path), QByteArray(reinterpret_cast<const char *>(model.bytes.data()),
                                        qsizetype(model.bytes.size())));
    EXPECT_EQ(window->Materials().Entries[3].Modified, 1);
    EXPECT_TRUE(Button(*window, "saveButton")->isEnabled());
    EXPECT_EQ(Lines(*window, "materialList"), linesBefore);
}

// A confirmed save writes row 3's record at its offset and nothing else. The following rescan
// shows 0, 1, 0 for red, green and blue with the record's alpha of 1, which prints as "00 FF 00
// FF".
TEST_F(MainWindowTest, SaveConfirmedPatchesOnlyTheModifiedRecordAndRescans)
{
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    auto window = MakeWindow();
    Choose(*window, path);
    SendBackGreenDiffuse(*window, 3);
    const MaterialRecord edited = window->Materials().Records[3];

    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);

    std::vector<std::uint8_t> expected = model.bytes;
    std::copy(edited.Bytes.begin(), edited.Bytes.end(),
              expected.begin() + model.materialOffsets[3]);
    const QByteArray onDisk = ReadAll(path);
    EXPECT_EQ(onDisk, QByteArray(reinterpret_cast<const char *>(expected.data()),
                                 qsizetype(expected.size())));
    EXPECT_TRUE(script.errorTexts.isEmpty());
    EXPECT_EQ(window->Materials().Entries[3].Modified, 0);
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
    EXPECT_TRUE(Lines(*window, "materialList")[3].endsWith(QStringLiteral("  00 FF 00 FF")));
}

// store is ini text written before the window is made. backup says whether a ".bak" file must
// exist after two saves.
struct BackupSettingCase {
    const char *name;
    QByteArray store;
    bool backup;
};

void PrintTo(const BackupSettingCase &row, std::ostream *out)
{
    *out << row.name;
}

class BackupSettingTest : public MainWindowTest,
                          public testing::WithParamInterface<BackupSettingCase> {};

// Two rows are saved one after the other. Only the first save may make the backup, so when there
// is one it must still hold the original bytes, not those after the first save.
TEST_P(BackupSettingTest, TheFirstSaveKeepsTheFileInItsBackupUnlessTurnedOff)
{
    WriteStore(GetParam().store);
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    const QByteArray original = ReadAll(path);
    auto window = MakeWindow();
    Choose(*window, path);
    for (int row : {3, 1}) {
        SendBackGreenDiffuse(*window, row);
        script.confirmations.push_back(true);
        QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    }
    EXPECT_TRUE(script.errorTexts.isEmpty());
    EXPECT_NE(ReadAll(path), original);
    const QString backup = path + QStringLiteral(".bak");
    EXPECT_EQ(QFile::exists(backup), GetParam().backup);
    if (GetParam().backup) {
        EXPECT_EQ(ReadAll(backup), original); // the second save left it alone
    }
}

// A value that reads as the number zero, written as "0" or "$0", turns backups off. A missing key,
// or one that is not a number, keeps them on.
INSTANTIATE_TEST_SUITE_P(
    Table, BackupSettingTest,
    testing::Values(BackupSettingCase{"NotStored", "", true},
                    BackupSettingCase{"On", "[Tintmarkx]\nBackup=1\n", true},
                    BackupSettingCase{"Off", "[Tintmarkx]\nBackup=0\n", false},
                    BackupSettingCase{"HexZeroIsOff", "[Tintmarkx]\nBackup=$0\n", false},
                    BackupSettingCase{"NoNumberKeepsTheDefault", "[Tintmarkx]\nBackup=no\n", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ABackupThatCannotBeMadeBlocksTheSaveAndSaysWhy)
{
    // With ".bak" added, the longest name a folder takes is too long.
    const QString path = WriteModel(QString(251, QLatin1Char('m')) + QStringLiteral(".mdl"));
    const QByteArray original = ReadAll(path);
    auto window = MakeWindow();
    Choose(*window, path);
    SendBackGreenDiffuse(*window, 3);

    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);

    // A failed backup stops the save before the model is written. The file keeps its bytes, the
    // edit stays marked and saving stays enabled.
    ASSERT_EQ(script.errorTexts.size(), 1);
    EXPECT_TRUE(script.errorTexts.first().contains(QLatin1String("Could not make the backup copy")))
        << script.errorTexts.first().toStdString();
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(window->Materials().Entries[3].Modified, 1);
    EXPECT_TRUE(Button(*window, "saveButton")->isEnabled());
}

enum class SaveFault { ReadOnly, Removed, ChangedOnDisk };

struct SaveFailureCase {
    const char *name;
    SaveFault fault;
    const char *reasonPart;
};

void PrintTo(const SaveFailureCase &row, std::ostream *out)
{
    *out << row.name;
}

class SaveFailureTest : public MainWindowTest,
                        public testing::WithParamInterface<SaveFailureCase> {};

// Each case breaks the file a different way after the scan and before the save. The save must then
// show one error naming the reason and the native path, leave the file as it was, and keep the
// edit marked.
TEST_P(SaveFailureTest, ReportsWhyAndKeepsTheEditsMarked)
{
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    auto window = MakeWindow();
    Choose(*window, path);
    SendBackGreenDiffuse(*window, 3);

    switch (GetParam().fault) {
    case SaveFault::ReadOnly:
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
#ifndef _WIN32
        // Windows refuses to write a read-only file to every user, and so does the save
        // there (Wine's root need not); Linux lets root write it.
        if (QFile(path).open(QIODevice::ReadWrite))
            GTEST_SKIP() << "this user may write read-only files";
#endif
        break;
    case SaveFault::Removed:
        ASSERT_TRUE(QFile::remove(path));
        break;
    case SaveFault::ChangedOnDisk: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Four bytes are overwritten inside record 3, the record being saved. The save's
        // comparison with the scanned bytes finds the difference and reports that the file changed
        // on disk.
        file.seek(model.materialOffsets[3] + 40);
        file.write("\x01\x02\x03\x04", 4);
        break;
    }
    }
    // Read after the fault is made, so "unchanged" means unchanged since then. For the removed
    // file it is empty.
    const QByteArray before = ReadAll(path);

    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);

    ASSERT_EQ(script.errorTexts.size(), 1);
    EXPECT_EQ(script.errorCaptions.first(), QStringLiteral("Tintmark"));
    EXPECT_TRUE(script.errorTexts.first().contains(QLatin1String(GetParam().reasonPart)))
        << script.errorTexts.first().toStdString();
    EXPECT_TRUE(script.errorTexts.first().contains(Native(path)));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(window->Materials().Entries[3].Modified, 1);
    EXPECT_TRUE(Button(*window, "saveButton")->isEnabled());
    // The list still has five rows, so a failed save does not empty the list.
    EXPECT_EQ(Lines(*window, "materialList").size(), 5);
}

const SaveFailureCase SaveFailureCases[] = {
    {"ReadOnlyFile", SaveFault::ReadOnly, "Could not open the file for writing"},
    {"FileRemoved", SaveFault::Removed, "Could not open the file for writing"},
    {"FileChangedOnDisk", SaveFault::ChangedOnDisk, "changed on disk"},
};

INSTANTIATE_TEST_SUITE_P(Table, SaveFailureTest, testing::ValuesIn(SaveFailureCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Uses the real dialogs. The timer fires inside the message box's event loop, reads the box, then
// clicks Cancel, so Confirm must return false.
TEST(WindowDialogsTest, ConfirmationBoxHasNoIconAndCancelAnswersNo)
{
    WindowDialogs dialogs;
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        shownText = box->text();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(dialogs.Confirm(nullptr, QStringLiteral("Tintmark"), QStringLiteral("Sure?")));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(shownText, QStringLiteral("Sure?"));
}

// The about box is modal and is placed at the window's own position. It holds the fixed
// description text and is hidden once rejected.
TEST_F(MainWindowTest, AboutShowsTheBoxModallyAtTheWindowCornerWithTheDescription)
{
    auto window = MakeWindow();
    AboutBox about(window.get());
    window->SetAboutBox(&about);
    window->show();
    window->move(120, 90);

    bool wasModal = false;
    QPoint shownAt;
    // The timer is tied to the box, so it runs while the click's handler is blocked in the box's
    // event loop.
    QTimer::singleShot(0, &about, [&] {
        wasModal = about.isVisible() && about.isModal();
        shownAt = about.pos();
        about.reject();
    });
    QTest::mouseClick(Button(*window, "aboutButton"), Qt::LeftButton);

    EXPECT_TRUE(wasModal);
    EXPECT_EQ(shownAt, window->pos());
    EXPECT_EQ(about.Description(),
              QStringLiteral("Program to allow the editing of Aircraft MDL files to change the "
                             "colours and properties of the Materials used\n\n"));
    EXPECT_FALSE(about.isVisible());
}

} // namespace

namespace {

// Adds a reader for the path box to the main fixture, for the tests that open a model without the
// button.
class OpenModelTest : public MainWindowTest {
protected:
    static QString FileName(MainWindow &window)
    {
        return window.findChild<QLineEdit *>(QStringLiteral("modelPathEdit"))->text();
    }
};

// A name that needs care: on Linux a colon is an ordinary letter of a file name; Windows
// allows none, but letters of any script.
#ifdef _WIN32
const QString StartName = QStringLiteral("Modèles Ä320 Москва.mdl");
#else
// The start name is relative, so it is looked up in the current folder.
const QString StartName = QStringLiteral("v2: glider.mdl");
#endif

// Opening a relative name must give the same state as a choice with the button. The stored path is
// absolute and native, only the name is shown, and the model's folder becomes the next dialog's
// folder and the stored Load folder.
TEST_F(OpenModelTest, AModelNamedAtStartIsOpenedAsIfChosenWithTheButton)
{
    const QString path = WriteModel(StartName);
    auto window = MakeWindow();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));
    const bool opened = window->OpenModelFile(StartName);
    // The current folder is restored at once, so later tests do not resolve names in the work
    // folder.
    QDir::setCurrent(before);

    EXPECT_TRUE(opened);
    EXPECT_EQ(window->ModelFilePath(), Native(path));
    EXPECT_EQ(FileName(*window), StartName);
    EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines("LOD"));
    EXPECT_EQ(Status(*window), QStringLiteral("5 Materials found"));
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
    EXPECT_TRUE(script.errorTexts.isEmpty());

    script.files.push_back(std::nullopt);
    window->openModel();
    EXPECT_EQ(script.fileDialogFolders, QStringList{workDir.path()});
    window->close();
    EXPECT_EQ(Stored(QStringLiteral("Load")).toString(), Native(workDir.path() + QLatin1Char('/')));
}

// Describes a name that cannot be opened as a model: nothing, a folder or a pipe stands at it.
// reason is the last part of the expected error text.
struct UnopenableCase {
    enum Standing { Nothing, Folder, Pipe };
    const char *name;
    const char *file;  // inside the work folder
    Standing standing; // what stands at that name
    const char *reason;
};

void PrintTo(const UnopenableCase &row, std::ostream *out)
{
    *out << row.name;
}

class UnopenableModelTest : public OpenModelTest,
                            public testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableModelTest, IsNamedInAnErrorAndChangesNothing)
{
    // A good model is opened first, so the test can check that a failed open keeps that model's
    // path, name and lines.
    const QString earlier = WriteModel(QStringLiteral("earlier.mdl"));
    const QString path = workDir.filePath(QString::fromLatin1(GetParam().file));
    if (GetParam().standing == UnopenableCase::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
    }
#ifndef _WIN32
    if (GetParam().standing == UnopenableCase::Pipe) {
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
#endif
    auto window = MakeWindow();
    ASSERT_TRUE(window->OpenModelFile(earlier));

    EXPECT_FALSE(window->OpenModelFile(path));
    ASSERT_EQ(script.errorTexts.size(), 1);
    EXPECT_EQ(script.errorCaptions.first(), HueforgeApplication::Title());
    // The error text is fixed: the native path, a blank line, then the case's reason, captioned
    // with the application title.
    EXPECT_EQ(script.errorTexts.first(),
              QStringLiteral("Could not open the model %1\n\n%2")
                  .arg(Native(path), QString::fromLatin1(GetParam().reason)));
    EXPECT_EQ(window->ModelFilePath(), Native(earlier));
    EXPECT_EQ(FileName(*window), QStringLiteral("earlier.mdl"));
    EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines("LOD"));
}

const UnopenableCase UnopenableCases[] = {
    {"Missing", "missing.mdl", UnopenableCase::Nothing, "There is no such file."},
    {"Folder", "models.mdl", UnopenableCase::Folder, "It is a folder, not a file."},
#ifndef _WIN32
    // Refused without waiting for a writer on the other end.
    {"Pipe", "pipe.mdl", UnopenableCase::Pipe, "It is not a plain file."},
#endif
};

INSTANTIATE_TEST_SUITE_P(Table, UnopenableModelTest, testing::ValuesIn(UnopenableCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Drags the links over `target` and drops them there, as a file manager does; true when the
// drag was accepted.
bool DropLinks(QWidget *target, const QList<QUrl> &urls)
{
    // The drag is made of two events on the same mime data. The drop is sent only when the enter
    // event was accepted, as a real drag would do.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Lets work queued by the drop run before the results are checked.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

TEST_F(OpenModelTest, ADroppedFileIsOpenedWhereverItLands)
{
    const QString path = WriteModel(QStringLiteral("glider.mdl"));
    // The window, the path box and another line edit each receive the drop. A drop on a line edit
    // must open the file too, not insert its text.
    for (const char *where : {"MainWindow", "modelPathEdit", "specularPowerEdit"}) {
        auto window = MakeWindow();
        QWidget *target = QLatin1String(where) == QLatin1String("MainWindow")
                              ? window.get()
                              : window->findChild<QWidget *>(QString::fromLatin1(where));
        ASSERT_NE(target, nullptr) << where;
        EXPECT_TRUE(DropLinks(target, {QUrl::fromLocalFile(path)})) << where;
        EXPECT_EQ(FileName(*window), QStringLiteral("glider.mdl")) << where;
        EXPECT_EQ(Lines(*window, "materialList"), ExpectedLines("LOD")) << where;
    }
    EXPECT_TRUE(script.errorTexts.isEmpty());
}

// Only the first local file in the list is opened: the web link before it is skipped and the
// second local file is ignored. Both files use the same layout.
TEST_F(OpenModelTest, OfSeveralDroppedFilesTheFirstLocalOneIsOpened)
{
    const QString first = WriteModel(QStringLiteral("first.mdl"));
    const QString second = WriteModel(QStringLiteral("second.mdl"));
    auto window = MakeWindow();
    EXPECT_TRUE(DropLinks(window.get(), {QUrl(QStringLiteral("https://example.com/a.mdl")),
                                         QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
    EXPECT_EQ(window->ModelFilePath(), Native(first));
}

// A drop with no local file is refused at the drag stage, so nothing opens and no error is shown.
TEST_F(OpenModelTest, LinksWithoutALocalFileAreNotTaken)
{
    auto window = MakeWindow();
    EXPECT_FALSE(DropLinks(window.get(), {QUrl(QStringLiteral("https://example.com/glider.mdl"))}));
    EXPECT_TRUE(window->ModelFilePath().isEmpty());
    EXPECT_TRUE(script.errorTexts.isEmpty());
}

// A folder is a local file path, so the drag is taken. Opening it then fails with an error naming
// the folder, and no model becomes current.
TEST_F(OpenModelTest, ADroppedFolderIsReported)
{
    auto window = MakeWindow();
    EXPECT_TRUE(DropLinks(window.get(), {QUrl::fromLocalFile(workDir.path())}));
    ASSERT_EQ(script.errorTexts.size(), 1);
    EXPECT_TRUE(script.errorTexts.first().contains(Native(workDir.path())));
    EXPECT_TRUE(window->ModelFilePath().isEmpty());
}

} // namespace

namespace {

class RowMenuTest : public MainWindowTest {
protected:
    // Every row-menu test starts with the test model open and its five materials listed.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        path = WriteModel(QStringLiteral("glider.mdl"));
        window = MakeWindow();
        Choose(*window, path);
        ASSERT_EQ(window->Materials().MaterialCount, 5);
    }

    QListView *List() const
    {
        return window->findChild<QListView *>(QStringLiteral("materialList"));
    }

    // Opens the row menu as a right click on `row` does (or the menu key on the selected row)
    // and picks `choice`; an empty choice, or a disabled one, closes the menu. Returns the
    // enabled state of every item, or nothing when no menu came up.
    std::optional<QMap<QString, bool>> UseMenu(int row, const QString &choice, bool byKey = false)
    {
        // QMenu::exec blocks, so the timer is set before the event is sent and runs inside the
        // menu's loop. It records each non-separator item's text and enabled state, then triggers
        // the wanted item with Return or closes the menu. If no menu came up, the result stays
        // empty.
        std::optional<QMap<QString, bool>> shown;
        QTimer::singleShot(0, window.get(), [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown.emplace();
            QAction *picked = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                shown->insert(action->text(), action->isEnabled());
                if (action->text() == choice && action->isEnabled())
                    picked = action;
            }
            if (picked) {
                menu->setActiveAction(picked);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        // The keyboard request goes to the list itself and ignores row, so the menu acts on the
        // selected row. A mouse request goes to the viewport at the centre of the row's rectangle,
        // where real clicks arrive.
        if (byKey) {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      List()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(List(), &request);
        } else {
            const QPoint at = List()->visualRect(LineOf(List(), row).Index()).center();
            QContextMenuEvent request(QContextMenuEvent::Mouse, at,
                                      List()->viewport()->mapToGlobal(at));
            QApplication::sendEvent(List()->viewport(), &request);
        }
        // Flushes events posted while the menu closed, such as the chosen action's work.
        QCoreApplication::processEvents();
        return shown;
    }

    // A real send back of row with the "Specular Power" field set to power.
    void SendBack(int row, const QString &power)
    {
        // The row is selected first, so the power field and the send back apply to it.
        SetCurrentRow(List(), row);
        auto *field = window->findChild<QLineEdit *>(QStringLiteral("specularPowerEdit"));
        field->setText(power);
        QTest::mouseClick(Button(*window, "sendBackButton"), Qt::LeftButton);
    }

    bool Bold(int row) const { return LineOf(List(), row).font().bold(); }

    QString path;
    std::unique_ptr<MainWindow> window;
};

// The menu items are matched by their exact text.
const QString Revert = QStringLiteral("Revert to File Values");
const QString Copy = QStringLiteral("Copy Material");
const QString Paste = QStringLiteral("Paste Material Values");

TEST_F(RowMenuTest, EachRowsToolTipShowsItsLineAndTexturesAndUnsavedRowsAreBold)
{
    for (int row = 0; row < 5; ++row) {
        const auto &record = window->Materials().Records[std::size_t(row)];
        // The tooltip must equal MaterialRowToolTip for the row's own line, the record and the
        // window's texture names, and it must begin with the row's list line.
        const std::string expected =
            hueforge::MaterialRowToolTip(LineOf(List(), row).text().toStdString(),
                                         hueforge::MaterialChunk::Mate, record, window->Textures());
        EXPECT_EQ(LineOf(List(), row).toolTip().toStdString(), expected) << row;
        EXPECT_TRUE(LineOf(List(), row).toolTip().startsWith(ExpectedLines("LOD")[row]));
        EXPECT_FALSE(Bold(row)) << row;
    }

    SendBack(3, QStringLiteral("4"));
    const QStringList lines = Lines(*window, "materialList");
    EXPECT_EQ(lines.size(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Bold(row), row == 3) << row;
    // After a send back the row is bold, and its tooltip starts with the new line followed by a
    // newline.
    EXPECT_TRUE(LineOf(List(), 3).toolTip().startsWith(lines[3] + QLatin1Char('\n')));

    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(Bold(row)) << "saved " << row;
}

TEST_F(RowMenuTest, RevertIsOfferedOnlyForAnUnsavedRowAndPutsTheFileValuesBack)
{
    // On an unedited row with nothing copied, only Copy is enabled.
    const auto offered = UseMenu(1, QString());
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(*offered, (QMap<QString, bool>{{Revert, false}, {Copy, true}, {Paste, false}}));

    const QStringList fileLines = Lines(*window, "materialList");
    SendBack(1, QStringLiteral("4"));
    SendBack(3, QStringLiteral("5"));
    ASSERT_EQ(window->Materials().Entries[1].Modified, 1);
    ASSERT_NE(window->Materials().Records[1], window->Materials().ScannedRecords[1]);
    SetCurrentRow(List(), 0);

    // value_or gives an empty map when no menu came up, so a missing menu reads as a disabled
    // Revert.
    EXPECT_EQ(UseMenu(1, Revert).value_or(QMap<QString, bool>{}).value(Revert), true);
    const auto &table = window->Materials();
    EXPECT_EQ(table.Records[1], table.ScannedRecords[1]);
    EXPECT_EQ(table.Entries[1].Modified, 0);
    EXPECT_EQ(table.Entries[1].DisplaySpecularPower, table.ScannedRecords[1].SpecularPower());
    // Reverting makes row 1 current and selected, although row 0 was current, and the power field
    // shows the file's power.
    EXPECT_EQ(CurrentRow(List()), 1);
    EXPECT_TRUE(LineOf(List(), 1).isSelected());
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("specularPowerEdit"))->text(),
              QString::number(double(table.ScannedRecords[1].SpecularPower())));
    EXPECT_FALSE(Bold(1));
    // Saving stays enabled because another row is still marked. Reverting that row too disables it
    // and restores the file's lines.
    EXPECT_TRUE(Button(*window, "saveButton")->isEnabled()) << "row 3 still waits to be saved";

    UseMenu(3, Revert);
    EXPECT_EQ(table.Records[3], table.ScannedRecords[3]);
    EXPECT_EQ(Lines(*window, "materialList"), fileLines);
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
}

TEST_F(RowMenuTest, PasteWritesTheCopiedValuesButNotTheTexturesAndLastsAcrossRescans)
{
    auto &table = window->Materials();
    // The table's record is changed without being marked, so the copy taken next holds texture
    // index 2, which the paste must not carry over.
    table.Records[0].SetInt(hueforge::RecordOffset::DiffuseTexture, 2);
    const MaterialRecord copied = table.Records[0];
    UseMenu(0, Copy);
    const MaterialRecord target = table.ScannedRecords[3];

    // The rescan replaces the table records, but the copy taken from row 0 is kept.
    QTest::mouseClick(Button(*window, "rescanButton"), Qt::LeftButton); // a copy outlives the scan
    SetCurrentRow(List(), 1);
    const auto offered = UseMenu(3, Paste);
    ASSERT_TRUE(offered.has_value());
    EXPECT_TRUE(offered->value(Paste));

    const MaterialRecord &pasted = table.Records[3];
    // Bytes from DiffuseTexture up to DiffuseColor are the texture indices. They stay as they were
    // in the target row, and every other byte comes from the copy.
    for (std::size_t i = 0; i < hueforge::MaterialRecordSize; ++i) {
        const bool textureIndex =
            i >= hueforge::RecordOffset::DiffuseTexture && i < hueforge::RecordOffset::DiffuseColor;
        EXPECT_EQ(pasted.Bytes[i], textureIndex ? target.Bytes[i] : copied.Bytes[i]) << i;
    }
    EXPECT_EQ(table.Entries[3].Modified, 1);
    EXPECT_EQ(Lines(*window, "materialList")[3].mid(22), Lines(*window, "materialList")[0].mid(22));
    EXPECT_TRUE(LineOf(List(), 3).isSelected());
    EXPECT_TRUE(Bold(3));
    EXPECT_TRUE(Button(*window, "saveButton")->isEnabled());

    // Another file: the copy is still there.
    Choose(*window, WriteModel(QStringLiteral("other.mdl")));
    EXPECT_EQ(UseMenu(4, QString()).value_or(QMap<QString, bool>{}).value(Paste), true);
}

// A save fails after writing row 1; row 1 is changed and sent back again. The retry finds
// the first attempt's bytes in row 1, which the window wrote itself, and saves.
TEST_F(RowMenuTest, ARetryAfterASaveThatFailedPartWayWritesExactlyTheIntendedFile)
{
    const QByteArray original = ReadAll(path);
    // Makes the first save fail part way. The error names row 3 as material 4, counting from 1,
    // after row 1 has already been written.
    window->SetSaveFaults({2, false});
    SendBack(1, QStringLiteral("4"));
    SendBack(3, QStringLiteral("5"));
    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    ASSERT_EQ(script.errorTexts.size(), 1);
    EXPECT_TRUE(script.errorTexts.first().contains(QLatin1String("Could not write material 4")))
        << script.errorTexts.first().toStdString();
    ASSERT_NE(ReadAll(path), original) << "row 1 was written";

    window->SetSaveFaults({});
    SendBack(1, QStringLiteral("6"));
    // The file the retry must produce: the original with the current records of rows 1 and 3 at
    // their offsets.
    QByteArray intended = original;
    for (int row : {1, 3}) {
        const auto &record = window->Materials().Records[std::size_t(row)];
        intended.replace(window->Materials().Entries[std::size_t(row)].FileOffset,
                         qsizetype(record.Bytes.size()),
                         QByteArray(reinterpret_cast<const char *>(record.Bytes.data()),
                                    qsizetype(record.Bytes.size())));
    }
    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    // Still one error, the one from the first attempt, so the retry itself reported nothing.
    EXPECT_EQ(script.errorTexts.size(), 1) << script.errorTexts.last().toStdString();
    EXPECT_EQ(ReadAll(path), intended);
    EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
    EXPECT_EQ(window->Materials().Entries[1].Modified, 0);
}

// What a failed save wrote or tried is the window's own only until the next scan.
TEST_F(RowMenuTest, AScanForgetsWhatEarlierSavesWrote)
{
    // The first save fails part way as in the retry test. The rescan that follows clears the
    // window's memory of the bytes it wrote or tried.
    window->SetSaveFaults({2, false});
    SendBack(1, QStringLiteral("4"));
    SendBack(3, QStringLiteral("5"));
    const MaterialRecord tried = window->Materials().Records[3];
    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    ASSERT_EQ(script.errorTexts.size(), 1);

    window->SetSaveFaults({});
    QTest::mouseClick(Button(*window, "rescanButton"), Qt::LeftButton);
    SendBack(3, QStringLiteral("7"));
    // Another program leaves in row 3 the record the failed save had tried there.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(window->Materials().Entries[3].FileOffset);
        file.write(reinterpret_cast<const char *>(tried.Bytes.data()), qint64(tried.Bytes.size()));
    }
    const QByteArray before = ReadAll(path);
    script.confirmations.push_back(true);
    QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
    // The bytes in row 3 match what the window itself tried earlier, but after the rescan they
    // count as a change by another program, so the save stops.
    ASSERT_EQ(script.errorTexts.size(), 2);
    EXPECT_TRUE(script.errorTexts.last().contains(QLatin1String("changed on disk")))
        << script.errorTexts.last().toStdString();
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(window->Materials().Entries[3].Modified, 1);
}

TEST_F(RowMenuTest, TheMenuKeyActsOnTheSelectedRow)
{
    // The menu key acts on the selected row 2, whatever row is passed, so its values are copied
    // and then pasted into row 4.
    SetCurrentRow(List(), 2);
    ASSERT_TRUE(UseMenu(-1, Copy, true).has_value());
    UseMenu(4, Paste);
    const auto &table = window->Materials();
    EXPECT_EQ(table.Records[4].DiffuseColor(ColourChannel::Blue),
              table.Records[2].DiffuseColor(ColourChannel::Blue));
    EXPECT_EQ(table.Entries[4].Modified, 1);

    List()->clearSelection();
    // With no selected row, the menu key brings up no menu at all.
    EXPECT_FALSE(UseMenu(-1, QString(), true).has_value()) << "no row, no menu";
}

// Row 0 names in every slot a texture the list does not have: showing it fails with the
// error "List index out of bounds", which the general error handler shows.
class HandlerErrorTest : public RowMenuTest {
protected:
    // Rewrites the model so that every slot of row 0 names texture 9 while only three names exist,
    // then opens it in the window the base fixture made. Scanning it raises no error; the error
    // comes only when row 0 is shown.
    void SetUp() override
    {
        RowMenuTest::SetUp();
        auto layout = TestModelLayout();
        for (int slot = 0; slot < hueforge::TextureSlotCount; ++slot)
            layout.materialBlocks[0][0].SetInt(
                hueforge::TextureSlotOffset(hueforge::TextureSlot(slot)), 9);
        path = WriteModel(QStringLiteral("broken.mdl"), layout);
        Choose(*window, path);
        ASSERT_TRUE(script.errorTexts.isEmpty());
    }

    // The general error box was shown once, with the error's message and a full stop,
    // captioned with the application title.
    void ExpectTheGeneralError(const QString &message)
    {
        // Checks exactly one error, then clears the record so the next check counts only new
        // errors.
        EXPECT_EQ(script.errorTexts, QStringList{message + QLatin1Char('.')});
        EXPECT_EQ(script.errorCaptions, QStringList{HueforgeApplication::Title()});
        script.errorTexts.clear();
        script.errorCaptions.clear();
    }

    // Another row still shows, is sent back and saved.
    void ExpectTheWindowStillWorks()
    {
        // Uses row 1, whose textures exist, to show that a send back and a save still work after
        // the errors.
        SendBack(1, QStringLiteral("12"));
        EXPECT_TRUE(LineOf(List(), 1).isSelected());
        EXPECT_TRUE(script.errorTexts.isEmpty()) << script.errorTexts.join('|').toStdString();
        EXPECT_EQ(window->Materials().Records[1].SpecularPower(), 12.0f);
        script.confirmations.push_back(true);
        QTest::mouseClick(Button(*window, "saveButton"), Qt::LeftButton);
        EXPECT_TRUE(script.errorTexts.isEmpty()) << script.errorTexts.join('|').toStdString();
        EXPECT_FALSE(Button(*window, "saveButton")->isEnabled());
        EXPECT_EQ(window->Materials().Entries[1].Modified, 0);
        EXPECT_EQ(window->Materials().ScannedRecords[1].SpecularPower(), 12.0f);
    }

    QComboBox *SlotChooser() const
    {
        return window->findChild<QComboBox *>(QStringLiteral("textureSlotChooser"));
    }
};

const QString ListIndexOutOfBounds = QStringLiteral("List index out of bounds");

TEST_F(HandlerErrorTest, SelectingTheRow)
{
    SetCurrentRow(List(), 0);
    ExpectTheGeneralError(ListIndexOutOfBounds);
    ExpectTheWindowStillWorks();
}

TEST_F(HandlerErrorTest, ChoosingAnotherTextureSlot)
{
    SetCurrentRow(List(), 0);
    ExpectTheGeneralError(ListIndexOutOfBounds);
    SlotChooser()->setFocus();
    QTest::keyClick(SlotChooser(), Qt::Key_Down);
    // Moving the slot chooser while row 0 is shown raises the same error again.
    EXPECT_EQ(SlotChooser()->currentIndex(), 1);
    ExpectTheGeneralError(ListIndexOutOfBounds);
    ExpectTheWindowStillWorks();
}

TEST_F(HandlerErrorTest, SendingTheRowBack)
{
    SetCurrentRow(List(), 0);
    ExpectTheGeneralError(ListIndexOutOfBounds);
    QTest::mouseClick(Button(*window, "sendBackButton"), Qt::LeftButton);
    ExpectTheGeneralError(ListIndexOutOfBounds);
    // The error comes from showing the row after the send back, so the record is still marked.
    EXPECT_EQ(window->Materials().Entries[0].Modified, 1) << "the send back itself was done";
    ExpectTheWindowStillWorks();
}

TEST_F(HandlerErrorTest, PastingIntoTheRowFromItsMenu)
{
    UseMenu(2, Copy);
    SetCurrentRow(List(), 2);
    // Pasting into row 0 marks it and then fails while showing it.
    UseMenu(0, Paste);
    ExpectTheGeneralError(ListIndexOutOfBounds);
    EXPECT_EQ(window->Materials().Entries[0].Modified, 1);
    ExpectTheWindowStillWorks();
}

TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAtCloseAreReportedAndTheWindowCloses)
{
    // With the store unwritable, close must still succeed and hide the window. It must also show
    // one error that starts with the fixed text, ends with a full stop and carries the application
    // title.
    ASSERT_TRUE(settings.MakeUnwritable());
    auto window = MakeWindow();
    window->show();
    EXPECT_TRUE(window->close());
    ASSERT_EQ(script.errorTexts.size(), 1);
    EXPECT_TRUE(
        script.errorTexts.first().startsWith(QStringLiteral("Could not write the settings")))
        << script.errorTexts.first().toStdString();
    EXPECT_TRUE(script.errorTexts.first().endsWith(QLatin1Char('.')));
    EXPECT_EQ(script.errorCaptions, QStringList{HueforgeApplication::Title()});
    EXPECT_FALSE(window->isVisible());
}

// The general error box is the same whether the window's dialogs or the application show it.
TEST(GeneralErrorBox, HasAnErrorIconTheMessageWithAFullStopAndTheTitle)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption, text;
    QMessageBox::StandardButtons buttons;
    // One lambda serves both boxes. It reads the active modal message box and clicks OK, and it
    // must be queued before each blocking ShowError call.
    const auto answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, answer);
    HueforgeApplication::ShowError(QStringLiteral("Invalid data type for 'Top'"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(caption, HueforgeApplication::Title());
    EXPECT_EQ(text, QStringLiteral("Invalid data type for 'Top'."));
    EXPECT_EQ(buttons, QMessageBox::Ok);

    WindowDialogs dialogs;
    icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, answer);
    // The overload that takes dialogs and a null parent must show the same box as the one that
    // takes only a message.
    HueforgeApplication::ShowError(QStringLiteral("List index out of bounds"), dialogs, nullptr);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(caption, HueforgeApplication::Title());
    EXPECT_EQ(text, QStringLiteral("List index out of bounds."));
}

} // namespace

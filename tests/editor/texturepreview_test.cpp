// The texture picture beside the "Texture Assignment" group, and its viewer, in the window.
#include "addonfolders.h"
#include "filesystempath.h"
#include "mainwindow.h"
#include "materiallistaccess.h"
#include "materialwriter.h"
#include "samepicture.h"
#include "testsettingsstore.h"
#include "textureimage.h"
#include "texturepreview.h"
#include "windowdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

using hueforge::MaterialRecord;
namespace RecordOffset = hueforge::RecordOffset;
namespace testing = hueforge::testing;

// Dialogs for a window that must never ask the user: file choices cancel, confirmations accept,
// and error texts are collected so tests can require there are none.
class NoDialogs : public WindowDialogs {
public:
    explicit NoDialogs(QStringList &errors) : errors_(errors) {}
    bool ChooseFile(QFileDialog &) override { return false; }
    bool Confirm(QWidget *, const QString &, const QString &) override { return true; }
    void ShowError(QWidget *, const QString &, const QString &text) override
    {
        errors_.append(text);
    }

private:
    QStringList &errors_;
};

// The glider's materials, and one more whose diffuse slot uses the first name and whose
// detail slot the third; its specular slot has no texture.
std::vector<MaterialRecord> Materials()
{
    // Row i uses glider name i in its diffuse slot, with Flags1 bit 0x2, after every slot index is
    // zeroed.
    std::vector<MaterialRecord> materials;
    const auto &names = testing::GliderTextureNames();
    for (int i = 0; i < int(names.size()); ++i) {
        MaterialRecord record = hueforge::sample::MakeMaterial(i);
        for (int slot = 0; slot < hueforge::TextureSlotCount; ++slot)
            record.SetInt(RecordOffset::DiffuseTexture + 4 * std::size_t(slot), 0);
        record.SetInt(RecordOffset::DiffuseTexture, i);
        record.SetFlags1(0x2);
        materials.push_back(record);
    }
    // Its specular index is 0 with no bit counted for that slot, so that slot shows no texture, as
    // FollowsTheSlotChooser expects; detail index 2 needs no bit.
    MaterialRecord twoSlots = hueforge::sample::MakeMaterial(9);
    twoSlots.SetInt(RecordOffset::DiffuseTexture, 0);
    twoSlots.SetInt(RecordOffset::DetailTexture, 2);
    twoSlots.SetInt(RecordOffset::SpecularTexture, 0);
    twoSlots.SetFlags1(0x2 | 0x4);
    materials.push_back(twoSlots);
    return materials;
}

// The row of the added two-slot material, after the glider rows 0 to 7.
constexpr int SlotsRow = 8;

class TexturePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        hueforge::sample::ModelLayout layout;
        layout.textureNames = testing::GliderTextureNames();
        layout.materialBlocks = {Materials()};
        layout.verticesPerBlock = 4;
        // The model goes into the add-on tree, whose folders decide where its textures are found.
        testing::WriteFileBytes(tree.model, hueforge::sample::GenerateModel(layout).bytes);
        window = std::make_unique<MainWindow>();
        window->SetDialogs(std::make_unique<NoDialogs>(errors));
        ASSERT_TRUE(window->OpenModelFile(PathText(tree.model)));
        preview = window->findChild<TexturePreview *>(QStringLiteral("TexturePreview"));
        ASSERT_NE(preview, nullptr);
    }

    // Waits up to 10 s for loading to finish, so the checks see the settled result.
    void Select(int row)
    {
        SetCurrentRow(window->findChild<QListView *>(QStringLiteral("materialList")), row);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !preview->Shown().Loading; }, 10000));
    }
    void ChooseSlot(int slot)
    {
        auto *chooser = window->findChild<QComboBox *>(QStringLiteral("textureSlotChooser"));
        // setCurrentIndex does not emit activated, so the user's choice is emitted by hand.
        chooser->setCurrentIndex(slot);
        emit chooser->activated(slot);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !preview->Shown().Loading; }, 10000));
    }
    QString Label22() const
    {
        return window->findChild<QLabel *>(QStringLiteral("slotTextureLabel"))->text();
    }
    QComboBox *Liveries() const
    {
        return window->findChild<QComboBox *>(QStringLiteral("LiveryChooser"));
    }
    QVariant Stored(const QString &name) const { return settings.Value(name); }

    // Whether the preview shows the picture the file holds, pixel for pixel.
    ::testing::AssertionResult ShowsPictureOf(const std::filesystem::path &file) const
    {
        const TextureShown &shown = preview->Shown();
        if (shown.Image.isNull())
            return ::testing::AssertionFailure() << "no picture: " << shown.Status.toStdString();
        // The shown path becomes a filesystem path before it is compared with the expected file.
        if (FileSystemPath(shown.Path) != file)
            return ::testing::AssertionFailure() << "file " << shown.Path.toStdString();
        // Compares pixels with the picture the tree recorded for that file; at() throws for a file
        // the tree does not hold.
        if (auto same = testing::SamePicture(shown.Image, tree.pictures.at(file)); !same)
            return same;
        if (preview->Thumbnail().isNull())
            return ::testing::AssertionFailure() << "no thumbnail";
        return ::testing::AssertionSuccess();
    }

    // dir precedes tree, whose initializer uses it, and errors precedes window, whose NoDialogs
    // refers to it; members are destroyed in reverse order, so each outlives what uses it.
    testing::TestSettingsStore settings;
    testing::TempDir dir;
    const testing::AddonFolders tree = testing::MakeAddonFolders(dir.path());
    QStringList errors;
    std::unique_ptr<MainWindow> window;
    TexturePreview *preview = nullptr;
};

TEST_F(TexturePreviewTest, StandsBesideTheTextureGroupWithoutCoveringAControl)
{
    const QRect place = preview->geometry();
    EXPECT_EQ(preview->parentWidget()->objectName(), QStringLiteral("materialPropertiesGroup"));
    // Direct children only, that is the preview's siblings in the properties group.
    for (QWidget *control :
         preview->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control != preview && control->isVisibleTo(window.get())) {
            EXPECT_FALSE(control->geometry().intersects(place))
                << control->objectName().toStdString();
        }
    }
    const QRect group =
        window->findChild<QWidget *>(QStringLiteral("textureAssignmentGroup"))->geometry();
    // Right-aligned with the texture group and wholly above it.
    EXPECT_EQ(place.right(), group.right());
    EXPECT_LT(place.bottom(), group.top());
    // Nothing is shown before a row is selected.
    EXPECT_TRUE(preview->Shown().Name.isEmpty());
    EXPECT_TRUE(preview->Thumbnail().isNull());
}

TEST_F(TexturePreviewTest, FollowsTheSelectedRow)
{
    const auto blue = tree.aircraft / "Texture.Blue";
    const struct {
        int row;
        std::filesystem::path file; // with a picture
        QString status;             // without one
    } rows[] = {
        {0, blue / "Glider_T.dds", {}},
        {1, blue / "canopy_t.BMP", {}},
        {2, tree.aircraft / "texture" / "Shared_T.dds", {}},
        {3, {}, QStringLiteral("in the simulator's folders")},
        {4, tree.model.parent_path() / "ModelDir_T.dds", {}},
        {5, {}, QStringLiteral("panel texture")},
        {6, {}, QStringLiteral("in the simulator's folders")},
        {7, {}, QStringLiteral("not an image: it starts with neither \"DDS \" nor \"BM\"")},
        {0, blue / "Glider_T.dds", {}}, // again, from the kept pictures
    };
    // Row 0 comes twice, the second time from kept pictures. Rows 3 and 6 are not found without a
    // simulator folder, 5 is a panel texture, and 7 is a file in neither DDS nor BMP form.
    for (const auto &r : rows) {
        Select(r.row);
        // The preview's name must match the slot label the panel shows.
        EXPECT_EQ(preview->Shown().Name, Label22()) << r.row;
        if (r.file.empty()) {
            EXPECT_EQ(preview->Shown().Status, r.status) << r.row;
            EXPECT_TRUE(preview->Thumbnail().isNull()) << r.row;
        } else {
            EXPECT_TRUE(ShowsPictureOf(r.file)) << r.row;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TexturePreviewTest, FollowsTheSlotChooser)
{
    Select(SlotsRow);
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "Texture.Blue" / "Glider_T.dds"));
    ChooseSlot(1); // Detail
    // Detail index 2 names the third glider texture; the label is upper case while the file found
    // is Shared_T.dds.
    EXPECT_EQ(Label22(), QStringLiteral("SHARED_T.DDS"));
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "texture" / "Shared_T.dds"));
    ChooseSlot(3); // Specular: no texture
    EXPECT_EQ(Label22(), QStringLiteral("NO TEXTURE"));
    EXPECT_TRUE(preview->Shown().Name.isEmpty());
    EXPECT_TRUE(preview->Thumbnail().isNull());
    // The slot chooser stays on specular across the row change, and row 2's specular slot is empty
    // as well.
    Select(2); // another row, the same slot chooser
    EXPECT_EQ(Label22(), QStringLiteral("NO TEXTURE"));
    ChooseSlot(0);
    // Row 2's diffuse texture, the third glider name, is found in the shared texture folder.
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "texture" / "Shared_T.dds"));
}

TEST_F(TexturePreviewTest, OffersTheOtherLiveries)
{
    Select(0);
    ASSERT_TRUE(Liveries()->isVisibleTo(window.get()));
    ASSERT_EQ(Liveries()->count(), 2);
    EXPECT_EQ(Liveries()->itemText(0), QStringLiteral("Glider Blue"));
    EXPECT_EQ(Liveries()->itemText(1), QStringLiteral("Glider Red"));
    // setCurrentIndex does not emit activated, so the choice is emitted by hand.
    Liveries()->setCurrentIndex(1);
    emit Liveries()->activated(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !preview->Shown().Loading; }, 10000));
    // Found in the red livery's folder, although the folder and file names differ in case from the
    // expected ones.
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "texture.red" / "GLIDER_T.DDS"));

    Select(1); // the red livery has no canopy; its folder has no texture.cfg
    // The livery choice survives the row change.
    EXPECT_EQ(Liveries()->currentIndex(), 1);
    EXPECT_EQ(preview->Shown().Status, QStringLiteral("missing"));

    // Another model starts with its first livery again; a scenery object has no chooser.
    ASSERT_TRUE(window->OpenModelFile(PathText(tree.scenery)));
    Select(0);
    EXPECT_FALSE(Liveries()->isVisibleTo(window.get()));
    // The scenery texture is found in the texture folder beside the scenery's parent folder.
    EXPECT_TRUE(
        ShowsPictureOf(tree.scenery.parent_path().parent_path() / "texture" / "HANGAR_T.DDS"));
}

// Liveries after a gap in the section numbers, and a file found only in the model's own folder:
// the simulator would show neither, and the preview says so.
TEST_F(TexturePreviewTest, SaysWhatTheSimulatorWouldNotShow)
{
    // Section numbers 0, 1 and 3: the gap at 2 leaves only the first two as liveries, and the
    // tooltip names the skipped [fltsim.3].
    testing::WriteText(tree.aircraft / "Aircraft.CFG", "[fltsim.0]\r\ntitle=Glider Blue\r\n"
                                                       "model=\r\ntexture=Blue\r\n"
                                                       "[fltsim.1]\r\ntitle=Glider Red\r\n"
                                                       "model=\r\ntexture=red\r\n"
                                                       "[fltsim.3]\r\ntitle=Glider Lost\r\n"
                                                       "model=\r\ntexture=lost\r\n");
    Select(0);
    ASSERT_EQ(Liveries()->count(), 2);
    EXPECT_NE(Liveries()->toolTip().indexOf(QStringLiteral("[fltsim.3]")), -1)
        << Liveries()->toolTip().toStdString();
    Select(4);
    // The picture is still shown, with a status saying the simulator would not find it there.
    EXPECT_TRUE(ShowsPictureOf(tree.model.parent_path() / "ModelDir_T.dds"));
    EXPECT_EQ(preview->Shown().Status, QStringLiteral("not where the simulator looks"));
}

TEST_F(TexturePreviewTest, DoubleClickOpensTheViewerWhereTheSimulatorFolderIsSet)
{
    // Shown so the double-click reaches a visible thumbnail and the viewer can become visible.
    window->show();
    Select(0);
    auto *thumbnail = preview->findChild<QWidget *>(QStringLiteral("TextureThumbnail"));
    QTest::mouseDClick(thumbnail, Qt::LeftButton);
    TextureViewer *viewer = preview->Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    const QString info = viewer->findChild<QLabel *>(QStringLiteral("TextureInfo"))->text();
    EXPECT_TRUE(info.contains(
        QDir::toNativeSeparators(PathText(tree.aircraft / "Texture.Blue" / "Glider_T.dds"))))
        << info.toStdString();
    // The viewer's text gives the full native path and the format: the glider texture is 8 x 8
    // DXT5 with one mip level.
    EXPECT_TRUE(info.contains(QStringLiteral("DDS DXT5, 8 x 8, 1 mip level")))
        << info.toStdString();
    // Zoom to fit starts on, and the checkbox turns it off.
    EXPECT_TRUE(viewer->ZoomToFit());
    viewer->findChild<QCheckBox *>(QStringLiteral("ZoomToFit"))->click();
    EXPECT_FALSE(viewer->ZoomToFit());

    // The open viewer follows the panel.
    Select(3);
    // Row 3 cannot be found until a simulator folder is set.
    EXPECT_TRUE(viewer->findChild<QLabel *>(QStringLiteral("TextureInfo"))
                    ->text()
                    .contains(QStringLiteral("no simulator folder is set")));

    // Stands in for the folder dialog; no folder is set yet, so the current value it gets must be
    // empty.
    viewer->SetFolderChooser([this](QWidget *, const QString &current) {
        EXPECT_EQ(current, QString());
        return PathText(tree.simulator);
    });
    viewer->findChild<QPushButton *>(QStringLiteral("SimulatorFolder"))->click();
    // Setting the folder reloads the shown texture, so the test waits for loading to end.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !preview->Shown().Loading; }, 10000));
    EXPECT_TRUE(ShowsPictureOf(tree.simulator / "Texture" / "global_t.dds"));
    Select(6);
    // Row 6 stays missing even with the folder set.
    EXPECT_EQ(preview->Shown().Status, QStringLiteral("missing"));

    // The folder is kept with the other settings, and used at the next start.
    window.reset();
    // Destroying the window stores the folder in the settings under SimFolder.
    EXPECT_EQ(Stored(QStringLiteral("SimFolder")).toString(), PathText(tree.simulator));
    window = std::make_unique<MainWindow>();
    ASSERT_TRUE(window->OpenModelFile(PathText(tree.model)));
    preview = window->findChild<TexturePreview *>(QStringLiteral("TexturePreview"));
    // A new window reads the folder back from the settings.
    EXPECT_EQ(preview->SimulatorFolder(), PathText(tree.simulator));
}

TEST_F(TexturePreviewTest, AChangedFileIsDecodedAgain)
{
    Select(0);
    const auto file = tree.aircraft / "Texture.Blue" / "Glider_T.dds";
    ASSERT_TRUE(ShowsPictureOf(file));
    // A different 4 x 4 picture, encoded as DXT1, replaces the file.
    const testing::RgbaImage other = testing::ExactDxtImage(4, 4, false, false, 99);
    testing::WriteFileBytes(file, testing::DxtDds(other, squish::kDxt1));
    // Moves the modification time 5 s forward, so it differs from the time of the first decoding.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::seconds(5));
    // Leaving the row and coming back makes the preview look at the file again.
    Select(1);
    Select(0);
    EXPECT_TRUE(testing::SamePicture(preview->Shown().Image, other));
}

TEST_F(TexturePreviewTest, AMissingOrBrokenTextureNeverStopsEditing)
{
    // Missing (6), not an image (7) and panel texture (5) rows.
    for (int row : {6, 7, 5}) {
        Select(row);
        window->findChild<QPushButton *>(QStringLiteral("sendBackButton"))->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !preview->Shown().Loading; }, 10000));
        // Send-back still marks the row modified and enables save, with no error reported.
        EXPECT_TRUE(window->Materials().Entries[std::size_t(row)].Modified) << row;
        EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("saveButton"))->isEnabled());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A DXT5 texture of side x side pixels whose blocks are all zero: a sparse file, quick to make.
void WriteLargeTexture(const std::filesystem::path &file, int side)
{
    // Writes only the DDS header, for a DXT5 picture of that size.
    testing::WriteFileBytes(file,
                            testing::DdsHeader(side, side, {0x4, testing::FourCC("DXT5"), 0, {}}));
    // Grows the file to the 128-byte header plus the data. DXT5 stores each 4 x 4 block in 16
    // bytes, one byte per pixel, so 8192 gives 128 + 67108864 bytes, the added bytes reading as
    // zero.
    std::filesystem::resize_file(file, 128 + std::uintmax_t(side) * std::uintmax_t(side));
}

// What the service's decodings asked, from its worker thread: how often, and how often the
// answer was to stop. Shared, since the worker may ask until the window is gone.
struct DecodeWatch {
    // Counts every call of the watcher, one per question from the decoder.
    std::atomic<int> asked{0};
    std::atomic<int> stopped{0};
    // The wait lasts at most 10 s, so a test that never clears hold still ends.
    std::atomic<bool> hold{false}; // the first question waits until this is false again
};

std::shared_ptr<DecodeWatch> Watch(TexturePreview &preview, bool holdFirst = false)
{
    auto watch = std::make_shared<DecodeWatch>();
    watch->hold = holdFirst;
    // The watcher runs on the decoder's worker thread, hence the atomics and the shared_ptr that
    // the lambda keeps alive.
    preview.Service()->SetDecodeWatcher([watch](bool stop) {
        watch->asked++;
        watch->stopped += stop ? 1 : 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls in 1 ms steps until hold is cleared or 10 s have passed.
        while (watch->hold && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    return watch;
}

// Row 4's texture, found in the model's own folder.
constexpr int LargeRow = 4;

TEST_F(TexturePreviewTest, TheNewestRequestWinsAndAStaleDecodingStops)
{
    // 8192 x 8192, so the decoding is still in progress when it is held at its first question.
    WriteLargeTexture(tree.model.parent_path() / "ModelDir_T.dds", 8192);
    const auto watch = Watch(*preview, true);
    int largeShown = 0;
    // Counts updates showing the large picture; none may happen once a newer row is requested.
    QObject::connect(preview, &TexturePreview::Updated,
                     [&] { largeShown += preview->Shown().Image.width() == 8192 ? 1 : 0; });
    auto *list = window->findChild<QListView *>(QStringLiteral("materialList"));
    // Sets the row without Select, which would wait for a load that the hold keeps from ending.
    SetCurrentRow(list, LargeRow);
    // Waits until the decoder has asked its first question and is held there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->asked > 0; }, 10000));
    // The large texture is being decoded, held at its first step, when another row is chosen.
    SetCurrentRow(list, 1);
    // Releasing the hold lets the stale decoding ask again; the test expects it to be told to stop
    // exactly once.
    watch->hold = false;
    ASSERT_TRUE(QTest::qWaitFor([this] { return !preview->Shown().Loading; }, 10000));
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "Texture.Blue" / "canopy_t.BMP"));
    EXPECT_EQ(watch->stopped, 1);
    EXPECT_EQ(largeShown, 0);

    // A picture decoded before comes from the kept ones, without decoding.
    Select(0);
    // The decoding count once row 0 is shown; revisiting rows 1 and 0 must not raise it.
    const int asked = watch->asked;
    Select(1);
    Select(0);
    EXPECT_EQ(watch->asked, asked);
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "Texture.Blue" / "Glider_T.dds"));
}

TEST_F(TexturePreviewTest, ClosingTheWindowDuringALargeDecodingDoesNotWaitForIt)
{
    const auto large = tree.model.parent_path() / "ModelDir_T.dds";
    WriteLargeTexture(large, 8192);
    QElapsedTimer timer;
    timer.start();
    // Decoding the file directly gives the time a full decoding takes, for comparison with the
    // closing time.
    ASSERT_EQ(LoadTextureImage(large).Image.width(), 8192);
    const qint64 decoding = timer.elapsed();

    const auto watch = Watch(*preview);
    SetCurrentRow(window->findChild<QListView *>(QStringLiteral("materialList")), LargeRow);
    // Closing starts only once the worker's decoding is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->asked > 0; }, 10000));
    timer.restart();
    // Destroying the window must stop the decoding rather than wait for it: one stop, and under
    // 500 ms.
    window.reset();
    const qint64 closing = timer.elapsed();
    // Both times go into the test's recorded properties.
    RecordProperty("decoding_ms", int(decoding));
    RecordProperty("closing_ms", int(closing));
    EXPECT_EQ(watch->stopped, 1);
    EXPECT_LT(closing, 500) << "the whole decoding took " << decoding << " ms";
}

TEST_F(TexturePreviewTest, ATextureTooLargeToShowIsRefusedAndEditingGoesOn)
{
    // 16384 x 16384 pixels at 4 bytes each is 1073741824 bytes, that is 1024 MiB, above the 256
    // MiB the status names.
    WriteLargeTexture(tree.model.parent_path() / "ModelDir_T.dds", 16384);
    Select(LargeRow);
    EXPECT_EQ(preview->Shown().Status,
              QStringLiteral("the picture is 16384 x 16384 pixels, 1024 MiB decoded, more than "
                             "the 256 MiB a picture may take"));
    EXPECT_TRUE(preview->Thumbnail().isNull());
    // A refused picture does not block sending back.
    window->findChild<QPushButton *>(QStringLiteral("sendBackButton"))->click();
    EXPECT_TRUE(window->Materials().Entries[std::size_t(LargeRow)].Modified);
    // A later row still decodes and shows its picture.
    Select(0);
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "Texture.Blue" / "Glider_T.dds"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TexturePreviewTest, AnErrorInTheViewersHandlerIsShownNotThrown)
{
    window->show();
    Select(0);
    preview->OpenViewer();
    TextureViewer *viewer = preview->Viewer();
    // A folder chooser that throws; the viewer is expected to catch the error and show its
    // message.
    viewer->SetFolderChooser(
        [](QWidget *, const QString &) -> QString { throw std::runtime_error("no dialog here"); });
    viewer->findChild<QPushButton *>(QStringLiteral("SimulatorFolder"))->click();
    EXPECT_EQ(viewer->findChild<QLabel *>(QStringLiteral("TextureInfo"))->text(),
              QStringLiteral("no dialog here"));
    // The folder stays unset after the failure.
    EXPECT_TRUE(preview->SimulatorFolder().isEmpty());
    // The preview keeps working afterwards.
    Select(1);
    EXPECT_TRUE(ShowsPictureOf(tree.aircraft / "Texture.Blue" / "canopy_t.BMP"));
}

} // namespace

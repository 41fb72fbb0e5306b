/*
 * Drives a real AboutBox through Qt Test and GoogleTest, finding its children by object name.
 * Library rows are checked against fake libraries placed on the loader path: symbolic links on
 * Linux, version resources on Windows. Links go through an injected opener, so no browser starts.
 * The tests cover what each showing rebuilds, what a restore or a closed page keeps, modal
 * placement, link failures reported through the handler error sink, and the fixed window size.
 */
#include "aboutbox.h"
#include "aboutcontent.h"
#include "handlerguard.h"
#include "hueforgeversion.h"
#include "imagebutton.h"
#include "libraryfolder.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions only compile in functions
// returning void. A missing child is reported by its name and null comes back.
template <typename T> T *part(const AboutBox &form, const char *name)
{
    T *child = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

#ifndef _WIN32
// LD_LIBRARY_PATH pointed at a folder of fake libraries for one test.
class LibraryPath {
public:
    // Puts a folder that does not exist ahead of the temporary one, so the libraries are found
    // only by going past the first entry.
    LibraryPath() : m_saved(qgetenv("LD_LIBRARY_PATH"))
    {
        qputenv("LD_LIBRARY_PATH",
                (QStringLiteral("/nonexistent-hueforge:") + m_dir.path()).toLocal8Bit());
    }
    // Runs before the members are destroyed, so the variable is restored while the temporary
    // folder still exists.
    ~LibraryPath() { qputenv("LD_LIBRARY_PATH", m_saved); }
    void addFile(const QString &name)
    {
        QFile file(m_dir.filePath(name));
        // A failed ASSERT here only returns from this helper; the test goes on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void addLink(const QString &name, const QString &target)
    {
        ASSERT_TRUE(QFile::link(target, m_dir.filePath(name)));
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};
#endif

TEST(AboutBox, VersionLineShowsTheProgramsOwnVersion)
{
    AboutBox form;
    form.prepareForShowing();
    // The expected text is built from the build's version constants, so the test needs no change
    // when the version moves.
    const hueforge::FixedVersionInfo project =
        hueforge::MakeProductVersion(hueforge::VersionMajor, hueforge::VersionMinor,
                                     hueforge::VersionPatch, hueforge::VersionTweak);
    EXPECT_EQ(part<QLabel>(form, "versionLabel")->text().toStdString(),
              "Version " + hueforge::VersionText(project));
}

TEST(AboutBox, VersionLineFallsBackToTheApplicationTitle)
{
    AboutBox form;
    form.setProgramVersion(std::nullopt);
    form.prepareForShowing();
    EXPECT_EQ(part<QLabel>(form, "versionLabel")->text(),
              QStringLiteral("Aboutbox_tests - No Version Number found"));
}

TEST(AboutBox, DescriptionIsShownFromTheNextShowing)
{
    AboutBox form;
    const QString description = QStringLiteral("Program to allow editing\n\n");
    form.setDescription(description);
    // setDescription only stores the text; the label changes at the next prepareForShowing.
    EXPECT_TRUE(part<QLabel>(form, "descriptionLabel")->text().isEmpty());
    form.prepareForShowing();
    EXPECT_EQ(part<QLabel>(form, "descriptionLabel")->text(), description);
}

#ifndef _WIN32
TEST(AboutBox, LibraryRowsShowInstalledVersions)
{
    LibraryPath path;
    path.addFile("cvmath.so.1.5.0.12");
    path.addLink("cvmath.so", "cvmath.so.1.5.0.12");
    path.addFile("cvgauges.so.2.0.0.7");
    path.addLink("cvgauges.so", "cvgauges.so.2.0.0.7");
    path.addFile("cvtexture.so.3.0.1.2");
    path.addLink("cvtexture.so", "cvtexture.so.3.0.1.2");
    path.addFile("cvkit.so");

    AboutBox form;
    form.prepareForShowing();
    const QStringList rows = rowsOf(part<QListWidget>(form, "libraryList"));
    ASSERT_EQ(rows.size(), 9);
    EXPECT_TRUE(rows.contains("cvmath.so    -   1.00.12"));
    EXPECT_TRUE(rows.contains("cvgauges.so  -   2.00.7"));
    EXPECT_TRUE(rows.contains("cvtexture.so -   3.00.65538"));
    EXPECT_TRUE(rows.contains("cvkit.so     -   Not found")) << "found, but unversioned";
    EXPECT_TRUE(rows.contains("cvscenery.so -   Not found"));
}
#else
TEST(AboutBox, LibraryRowsShowTheVersionResourcesOfLibrariesFoundByName)
{
    hueforge::testing::LibraryFolderOnPath path;
    path.Add("cvmath.dll", "1.5.0.12");
    path.Add("cvgauges.dll", "2.0.0.7");
    path.Add("cvtex.dll", "3.0.1.2");
    // "none" stands for a library found without a version resource, as the row check below
    // expects.
    path.Add("cvkit.dll", "none");

    AboutBox form;
    form.prepareForShowing();
    const QStringList rows = rowsOf(part<QListWidget>(form, "libraryList"));
    ASSERT_EQ(rows.size(), 9);
    EXPECT_TRUE(rows.contains("cvmath.dll   -   1.00.12")) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("cvgauges.dll -   2.00.7"));
    EXPECT_TRUE(rows.contains("cvtex.dll    -   3.00.65538"));
    EXPECT_TRUE(rows.contains("cvkit.dll    -   Not found")) << "found, but without a version";
    EXPECT_TRUE(rows.contains("cvscene.dll  -   Not found"));
}
#endif

TEST(AboutBox, EveryShowingRebuildsNineRowsInTableOrder)
{
    AboutBox form;
    auto *lines = part<QListWidget>(form, "libraryList");
    auto *descriptions = part<QListWidget>(form, "libraryDescriptions");
    // Each of three showings must leave exactly nine rows in table order, so a showing replaces
    // the rows instead of appending to them.
    for (int showing = 0; showing < 3; ++showing) {
        form.show();
        ASSERT_EQ(lines->count(), 9) << "showing " << showing;
        ASSERT_EQ(descriptions->count(), 9);
        for (int i = 0; i < 9; ++i) {
            const auto &library = hueforge::CompanionLibraries[std::size_t(i)];
            EXPECT_TRUE(lines->item(i)->text().startsWith(
                QString::fromUtf8(library.FileName.data(), qsizetype(library.FileName.size()))));
            EXPECT_EQ(descriptions->item(i)->text().toStdString(), library.Description);
        }
        form.close();
    }
    EXPECT_FALSE(descriptions->isVisible());
}

class RowClick : public ::testing::TestWithParam<int> {};

TEST_P(RowClick, ShowsThatRowsDescriptionAndABlank)
{
    AboutBox form;
    form.show();
    // The window must be exposed before visualItemRect gives a real rectangle for the click to
    // hit. Page 2 holds the library list.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    part<QTabWidget>(form, "aboutPages")->setCurrentIndex(2);
    auto *list = part<QListWidget>(form, "libraryList");
    const int row = GetParam();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    const auto &library = hueforge::CompanionLibraries[std::size_t(row)];
    EXPECT_EQ(part<QLabel>(form, "libraryDescriptionLabel")->text().toStdString(),
              std::string(library.Description) + " ");
}

INSTANTIATE_TEST_SUITE_P(Rows, RowClick, ::testing::Values(0, 4, 8));

TEST(AboutBox, ClickWithoutSelectionChangesNothing)
{
    AboutBox form;
    form.prepareForShowing();
    auto *label = part<QLabel>(form, "libraryDescriptionLabel");
    const QString before = label->text();
    // With no row selected, the label keeps the text it had after prepareForShowing.
    form.showLibraryDescription();
    EXPECT_EQ(label->text(), before);
    EXPECT_TRUE(before.contains("system.  Click"));
}

TEST(AboutBox, OpensModallyAtTheGivenCorner)
{
    AboutBox form;
    // A second corner shows the same box can be opened modally again and is moved each time.
    for (const QPoint corner : {QPoint(123, 77), QPoint(40, 210)}) {
        QPoint shownAt;
        bool modal = false;
        // ShowModalAt does not return until the box closes. The checks therefore run from a
        // zero-delay timer, which fires inside the modal event loop and then closes the box to end
        // it.
        QTimer::singleShot(0, &form, [&] {
            shownAt = form.pos();
            modal = form.isModal() && form.isVisible();
            form.close();
        });
        form.ShowModalAt(corner);
        EXPECT_EQ(shownAt, corner);
        EXPECT_TRUE(modal);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(AboutBox, RestoringFromMinimizedIsNoNewShowing)
{
    QWidget mainWindow;
    mainWindow.move(40, 30);
    AboutBox form(&mainWindow);
    auto *list = part<QListWidget>(form, "libraryList");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A box with a parent opens at the parent's position.
    ASSERT_EQ(form.pos(), QPoint(40, 30));
    form.move(200, 150);
    list->setCurrentRow(4);

    // Minimizing and restoring must not count as a new showing; a rebuild would move the box back
    // and reset the current row.
    form.setWindowState(Qt::WindowMinimized);
    form.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form.pos(), QPoint(200, 150)) << "the box stays where the user put it";
    EXPECT_EQ(list->currentRow(), 4) << "the rows were not rebuilt";
    form.close();
}

TEST(AboutBox, KeepsTheLastActivePage)
{
    AboutBox form;
    auto *pages = part<QTabWidget>(form, "aboutPages");
    form.show();
    EXPECT_EQ(pages->currentWidget()->objectName(), "programPage");
    // Page index 3 is the notice page, and closing does not reset the current page.
    pages->setCurrentIndex(3);
    form.close();
    form.show();
    EXPECT_EQ(pages->currentWidget()->objectName(), "noticePage");
}

struct LinkCase {
    const char *name;
    const char *button;
    int page;
    const char *url;
};

class LinkButton : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkButton, OpensItsLinkAndClosesTheBox)
{
    const LinkCase &c = GetParam();
    AboutBox form;
    QList<QUrl> opened;
    // The opener records URLs instead of starting a browser or mail program.
    form.setLinkOpener([&](const QUrl &url) { opened << url; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    part<QTabWidget>(form, "aboutPages")->setCurrentIndex(c.page);
    auto *button = part<ImageButton>(form, c.button);
    EXPECT_FALSE(button->Border());
    EXPECT_FALSE(button->Stretch());
    EXPECT_EQ(button->size(), QSize(49, 41));
    // The point (20, 20) lies inside the 49 by 41 button checked above.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(c.url)));
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LinkButton,
    ::testing::Values(LinkCase{"Email", "emailButton", 1, "mailto:contact@corvane.example.com"},
                      LinkCase{"Website", "websiteButton", 1, "https://corvane.example.com/"},
                      LinkCase{"WebsiteFromLibraries", "latestVersionButton", 2,
                               "https://corvane.example.com/"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AboutBox, ALinkThatFailsToOpenIsReportedAndTheBoxStays)
{
    QStringList reported;
    const HandlerErrorSink previous =
        SetHandlerErrorSink([&](const QString &message) { reported << message; });
    AboutBox form;
    form.setLinkOpener([](const QUrl &) { throw std::runtime_error("no web browser"); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    part<QTabWidget>(form, "aboutPages")->setCurrentIndex(1);
    QTest::mouseClick(part<ImageButton>(form, "websiteButton"), Qt::LeftButton, {}, QPoint(20, 20));
    SetHandlerErrorSink(previous);
    EXPECT_EQ(reported, QStringList(QStringLiteral("no web browser")));
    EXPECT_TRUE(form.isVisible());
}

TEST(AboutBox, CloseButtonAndLargePictureOpenNothing)
{
    AboutBox form;
    int opened = 0;
    form.setLinkOpener([&](const QUrl &) { ++opened; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *picture = part<ImageButton>(form, "noticeButton");
    EXPECT_EQ(picture->Bitmap().size(), QSize(134, 137));
    // The large notice picture is an ImageButton too, but clicking it neither opens a link nor
    // closes the box.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(70, 70));
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(part<QPushButton>(form, "closeButton"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(opened, 0);
}

TEST(AboutBox, FixedSizeWindowWithCaption)
{
    AboutBox form;
    // The caption is "About " with a trailing space. Equal minimum and maximum sizes fix the
    // window at 458 by 308.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About "));
    EXPECT_EQ(form.minimumSize(), QSize(458, 308));
    EXPECT_EQ(form.maximumSize(), QSize(458, 308));
    form.prepareForShowing();
    EXPECT_FALSE(part<QLabel>(form, "programIcon")->pixmap().isNull());
}

} // namespace

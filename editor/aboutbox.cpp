/*
 * Builds and fills the modal About dialog. The constructor sets up the form once, fixes the list
 * font and label sizes, and connects each button and the library list to its handler. Each show
 * event that does not come from the window system calls prepareForShowing, which places the box,
 * rewrites the version line and description, and rebuilds the library list with the version found
 * installed for each companion library. The visible library list and the description list are
 * filled row for row, so selecting row i shows description i. The link buttons pass their link to
 * the replaceable m_openLink and then close the box.
 */
#include "aboutbox.h"

#include "aboutcontent.h"
#include "filesystempath.h"
#include "handlerguard.h"
#include "settingstext.h"
#include "ui_aboutbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QShowEvent>
#include <QTextDocument>
#include <algorithm>

// Called from both the constructor and ApplicationIcon, because the application sets its window
// icon before any About box exists.
static void loadResources()
{
    // The resources live in a static library: nothing would pull them in otherwise.
    Q_INIT_RESOURCE(hueforge);
}

namespace {

// The explicit length means the view does not need to end in a null character.
QString fromStd(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// m_openLink defaults to the desktop URL handler here, and setLinkOpener can replace it; both link
// buttons open their link through it.
AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::AboutBox>()),
      m_openLink([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    loadResources();
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The centring is set as the document's default text option rather than on each paragraph.
    ui->makerText->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    // The rows line up their hyphens only in a fixed-pitch face.
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setFixedPitch(true);
    listFont.setPixelSize(11);
    ui->libraryList->setFont(listFont);

    // The layout was measured in a narrow bitmap face; where a wider substitute is used,
    // labels grow to their text rather than clip it.
    for (QLabel *label : {ui->websiteLabel, ui->emailLabel, ui->latestVersionLabel}) {
        // Labels only grow, because std::max keeps the designed size when the text fits; for
        // example, a 120-pixel label whose text needs 135 pixels becomes 135 wide.
        const QSize needed = label->sizeHint();
        label->resize(std::max(label->width(), needed.width()),
                      std::max(label->height(), needed.height()));
    }

    connect(ui->libraryList, &QListWidget::itemSelectionChanged, this,
            Guarded(this, &AboutBox::showLibraryDescription));
    connect(ui->emailButton, &ImageButton::clicked, this, Guarded(this, &AboutBox::openEmailLink));
    connect(ui->websiteButton, &ImageButton::clicked, this,
            Guarded(this, &AboutBox::openWebsiteLink));
    // The latest-version button opens the same maker website as the website button.
    connect(ui->latestVersionButton, &ImageButton::clicked, this,
            Guarded(this, &AboutBox::openWebsiteLink));
    connect(ui->closeButton, &QPushButton::clicked, this, Guarded(this, &AboutBox::closeBox));
}

AboutBox::~AboutBox() = default;

// The corner is stored before exec, so prepareForShowing, run from the show event inside exec, can
// use it. The corner stays stored for later showings.
int AboutBox::ShowModalAt(const QPoint &topLeft)
{
    m_topLeft = topLeft;
    return exec();
}

void AboutBox::setLinkOpener(std::function<void(const QUrl &)> opener)
{
    m_openLink = std::move(opener);
}

// The icon is added at several sizes so the toolkit can pick the closest one for each use.
QIcon AboutBox::ApplicationIcon()
{
    loadResources();
    QIcon icon;
    for (const char *file : {":/images/hueforge.png", ":/images/hueforge-48.png",
                             ":/images/hueforge-64.png", ":/images/hueforge-128.png"})
        icon.addFile(QString::fromLatin1(file));
    return icon;
}

void AboutBox::showEvent(QShowEvent *event)
{
    // The window system's own show events (restoring from minimized) are no new showing.
    if (!event->spontaneous())
        prepareForShowing();
    // The base handler runs after the fields are filled, so the box appears with its new contents.
    QDialog::showEvent(event);
}

void AboutBox::prepareForShowing()
{
    // A corner from ShowModalAt takes precedence. Otherwise the box aligns with the parent's
    // top-level window, and with neither it stays where the toolkit put it.
    if (m_topLeft)
        move(*m_topLeft);
    else if (parentWidget())
        move(parentWidget()->window()->pos());

    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    // The title fallback is written first and replaced when a version is known, so the label never
    // keeps the text of an earlier showing.
    ui->versionLabel->setText(fromStd(hueforge::ApplicationTitleFromPath(executable)) +
                              QStringLiteral(" - No Version Number found"));
    if (m_programVersion)
        ui->versionLabel->setText(QStringLiteral("Version ") +
                                  fromStd(hueforge::VersionText(*m_programVersion)));
    // The two forms of the line differ in length, so the label is resized to its new text.
    ui->versionLabel->adjustSize();

    ui->descriptionLabel->setText(m_description);

    // Both lists are emptied so that repeated showings do not append duplicate rows.
    ui->libraryList->clear();
    ui->libraryDescriptions->clear();
#ifdef _WIN32
    // Windows looks a bare library name up itself; the version is in the library's resource.
    const auto installedVersion = [](std::string_view name) {
        return hueforge::ReadVersionResource(std::filesystem::path(std::string(name)));
    };
#else
    // The folder list is built once from the program's folder and LD_LIBRARY_PATH, and every
    // lookup shares it through the reference capture.
    const auto folders =
        hueforge::LibrarySearchFolders(FileSystemPath(QCoreApplication::applicationDirPath()),
                                       qgetenv("LD_LIBRARY_PATH").toStdString());
    const auto installedVersion = [&folders](std::string_view name) {
        return hueforge::FindLibraryVersion(name, folders);
    };
#endif
    // The loop below indexes Descriptions with each index of Lines, so the two must have the same
    // length.
    hueforge::LibraryRows rows;
    for (const hueforge::CompanionLibrary &library : hueforge::CompanionLibraries)
        hueforge::AddLibraryLine(rows, library, installedVersion(library.FileName));
    for (std::size_t i = 0; i < rows.Lines.size(); ++i) {
        ui->libraryList->addItem(QString::fromStdString(rows.Lines[i]));
        ui->libraryDescriptions->addItem(QString::fromStdString(rows.Descriptions[i]));
    }

    // The application's own icon is preferred; the compiled-in one is used only when none was set.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = ApplicationIcon();
    // The icon is drawn at 32 by 32 pixels, whatever sizes it holds.
    ui->programIcon->setPixmap(icon.pixmap(32, 32));
    ui->programIcon->adjustSize();
}

// Shows the description from the same row of the parallel list for the first selected row. With
// nothing selected, the label keeps its previous text.
void AboutBox::showLibraryDescription()
{
    for (int row = 0; row < ui->libraryList->count(); ++row) {
        if (ui->libraryList->item(row)->isSelected()) {
            ui->libraryDescriptionLabel->setText(ui->libraryDescriptions->item(row)->text() +
                                                 QLatin1Char(' '));
            return;
        }
    }
}

void AboutBox::openEmailLink()
{
    // The box closes after the link is handed to m_openLink, whatever the opener does with it.
    m_openLink(QUrl(QStringLiteral("mailto:") + fromStd(hueforge::MakerEmail)));
    close();
}

void AboutBox::openWebsiteLink()
{
    m_openLink(QUrl(fromStd(hueforge::MakerWebsite)));
    close();
}

void AboutBox::closeBox()
{
    close();
}

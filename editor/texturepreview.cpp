/*
 * Shows the texture picked in the properties panel as a small picture, with a livery chooser
 * beside it. ShowTexture, SetSimulatorFolder and the chooser all lead to Refresh, which builds a
 * TextureRequest, hands it to the service and keeps the returned id. Delivered drops any delivery
 * whose id is not that newest one, takes over its liveries and TextureShown, and then calls
 * Finish. Finish pushes shown_ into the thumbnail, its tooltip and an open viewer, and emits
 * Updated. Handlers of the preview's own controls run through Guarded, so an error they throw
 * becomes the shown status.
 */
#include "texturepreview.h"

#include "handlerguard.h"
#include "textureimage.h"
#include "textureservice.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

// Beside the "Texture Assignment" group: the free corner of the properties group under the
// flag fields, the picture's right edge on the texture group's right edge.
const QRect PreviewPlace(208, 322, 185, 96);
// Side of the thumbnail square. The chooser gets the width left of it less a 4-pixel gap: for the
// 185-pixel-wide place, the thumbnail starts at x 89 and the chooser is 85 wide, at y 75.
constexpr int ThumbnailSide = 96;

} // namespace

// The picture over a checkerboard, or a short text where there is none.
class TextureThumbnail : public QFrame {
public:
    TextureThumbnail(QWidget *parent, std::function<void()> doubleClicked)
        : QFrame(parent), doubleClicked_(std::move(doubleClicked))
    {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }

    // fullSize is the size of the decoded picture, not of the reduced one passed in; the fitted
    // rectangle is computed from it.
    void Show(const QImage &picture, QSize fullSize, const QString &text)
    {
        picture_ = picture;
        fullSize_ = fullSize;
        text_ = text;
        update();
    }
    QImage Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        // One more pixel in from the frame's contents on every side, so neither the picture nor
        // the text touches the border.
        const QRect inside = contentsRect().adjusted(1, 1, -1, -1);
        if (!picture_.isNull()) {
            PaintOverCheckerboard(painter, FittedRect(fullSize_, inside), picture_);
            if (!text_.isEmpty()) {
                // A note on a picture shown, such as a file the simulator would not use.
                const QRect banner(inside.left(), inside.bottom() - 27, inside.width(), 28);
                // The banner covers the bottom 28 rows (bottom-27 through bottom) in a slightly
                // translucent pale yellow, so the picture still shows faintly under the note.
                painter.fillRect(banner, QColor(255, 255, 200, 220));
                painter.setPen(Qt::black);
                painter.drawText(banner, Qt::AlignCenter | Qt::TextWordWrap, text_);
            }
            return;
        }
        // Without a picture, only the text is drawn in the window's text colour, such as a status
        // or "loading...".
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, text_);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Only a left-button double-click opens the viewer; other buttons do nothing.
        if (event->button() == Qt::LeftButton)
            doubleClicked_();
    }

private:
    std::function<void()> doubleClicked_;
    QImage picture_;
    QSize fullSize_;
    QString text_;
};

TexturePreview::TexturePreview(QWidget *propertiesGroup)
    : QWidget(propertiesGroup), service_(new TextureService(this))
{
    setObjectName(QStringLiteral("TexturePreview"));
    setGeometry(PreviewPlace);
    // The service emits Delivered on this object's thread, so Delivered runs here with no locking
    // of its own.
    connect(service_, &TextureService::Delivered, this, &TexturePreview::Delivered);

    thumbnail_ = new TextureThumbnail(this, [this] { Guarded([this] { OpenViewer(); }); });
    thumbnail_->setObjectName(QStringLiteral("TextureThumbnail"));
    thumbnail_->setGeometry(width() - ThumbnailSide, 0, ThumbnailSide, ThumbnailSide);

    liveries_ = new QComboBox(this);
    liveries_->setObjectName(QStringLiteral("LiveryChooser"));
    // Sits on the bottom row, left of the thumbnail; see ThumbnailSide for the numbers.
    liveries_->setGeometry(0, height() - 21, width() - ThumbnailSide - 4, 21);
    liveries_->setToolTip(QStringLiteral("Livery: the texture folder the picture comes from"));
    // Stays hidden until a delivery lists two or more liveries.
    liveries_->hide();
    // activated fires only on a user choice, not when ShowLiveries sets the index, so only the
    // user's choice changes livery_ and asks again.
    connect(liveries_, &QComboBox::activated, this, [this](int index) {
        Guarded([this, index] {
            livery_ = index;
            Refresh();
        });
    });
}

TexturePreview::~TexturePreview() = default;

void TexturePreview::Guarded(const std::function<void()> &handler)
{
    // A thrown error replaces the picture and ends any loading; Finish then puts the error text
    // into the thumbnail and tells listeners.
    RunHandler(handler, [this](const QString &error) {
        shown_.Loading = false;
        shown_.Image = {};
        shown_.Status = error;
        Finish();
    });
}

void TexturePreview::ShowTexture(const QString &modelPath, const std::optional<std::string> &name)
{
    // A new model starts at its first livery; showing another texture of the same model keeps the
    // livery chosen.
    if (modelPath != modelPath_)
        livery_ = 0;
    modelPath_ = modelPath;
    name_ = name;
    Refresh();
}

void TexturePreview::SetSimulatorFolder(const QString &folder)
{
    simulatorFolder_ = folder;
    // viewer_ is a QPointer, so it is null both before the first double-click and after the viewer
    // is destroyed.
    if (viewer_)
        viewer_->SetSimulatorFolder(folder);
    Refresh();
}

QImage TexturePreview::Thumbnail() const
{
    return thumbnail_->Picture();
}

void TexturePreview::ForgetPictures()
{
    service_->ForgetPictures();
}

TextureService *TexturePreview::Service() const
{
    return service_;
}

void TexturePreview::Refresh()
{
    // Nothing wanted: an empty request still gets a new id, so deliveries still on their way for
    // an older request are dropped on arrival.
    if (!name_ || modelPath_.isEmpty()) {
        shown_ = {};
        request_ = service_->Request({});
        ShowLiveries({}, 0, {});
        Finish();
        return;
    }
    const TextureRequest request{modelPath_, simulatorFolder_, *name_, livery_};
    // The same texture asked for again while it loads keeps what is known of it.
    if (!(shown_.Loading && request == requested_)) {
        shown_ = {};
        shown_.Name = QString::fromLatin1(name_->data(), qsizetype(name_->size()));
        shown_.Loading = true;
    }
    // Kept for the comparison above on the next Refresh.
    requested_ = request;
    request_ = service_->Request(request);
    Finish();
}

void TexturePreview::Delivered(const TextureDelivery &delivery)
{
    // Only the newest request's deliveries are shown; see request_.
    if (delivery.Request != request_)
        return;
    ShowLiveries(delivery.Liveries, delivery.ChosenLivery, delivery.SkippedSections);
    shown_ = delivery.Shown;
    // A delivery still loading leaves the old picture in place; only a finished one replaces it,
    // possibly with a null image.
    if (!shown_.Loading)
        thumbnail_->Show(delivery.Thumbnail, shown_.Image.size(), shown_.Status);
    Finish();
}

void TexturePreview::ShowLiveries(const QStringList &labels, int chosen, const QString &skipped)
{
    skippedSections_ = skipped;
    liveries_->setToolTip(QStringLiteral("Livery: the texture folder the picture comes from") +
                          (skipped.isEmpty() ? QString() : QLatin1Char('\n') + skipped));
    // Keeps the combo box's signals quiet while its items are cleared and refilled.
    const QSignalBlocker blocker(liveries_);
    liveries_->clear();
    // A single livery offers no choice, so the chooser shows only for two or more labels.
    liveries_->setVisible(labels.size() > 1);
    if (labels.size() < 2)
        return;
    liveries_->addItems(labels);
    liveries_->setCurrentIndex(chosen);
}

void TexturePreview::Finish()
{
    // Finished with no picture: the status text replaces the drawn picture. Loading with nothing
    // drawn yet: "loading..." appears. Loading over an older picture: that picture stays.
    if (!shown_.Loading && shown_.Image.isNull())
        thumbnail_->Show({}, {}, shown_.Status);
    else if (shown_.Loading && thumbnail_->Picture().isNull())
        thumbnail_->Show({}, {}, QStringLiteral("loading..."));

    QStringList tip;
    if (!shown_.Name.isEmpty())
        tip << shown_.Name << shown_.How;
    if (!shown_.Path.isEmpty())
        tip << QDir::toNativeSeparators(shown_.Path);
    if (!shown_.Image.isNull())
        tip << TextureDescriptionText(shown_.Description);
    // A status is listed here only once loading is over and a file was found; without a file, the
    // thumbnail already shows the status as its text.
    if (!shown_.Loading && !shown_.Status.isEmpty() && !shown_.Path.isEmpty())
        tip << shown_.Status;
    // The skipped sections and the double-click hint are added only when something else is listed,
    // so an empty preview has no tooltip.
    if (!tip.isEmpty() && !skippedSections_.isEmpty())
        tip << skippedSections_;
    if (!tip.isEmpty())
        tip << QStringLiteral("Double-click to open the viewer");
    thumbnail_->setToolTip(tip.join(QLatin1Char('\n')));

    // A hidden viewer is not updated here; OpenViewer gives it shown_ when it is shown again.
    if (viewer_ && viewer_->isVisible())
        viewer_->ShowTexture(shown_);
    emit Updated();
}

void TexturePreview::OpenViewer()
{
    if (!viewer_) {
        // Created on the first call only, with the top-level window as parent.
        viewer_ = new TextureViewer(window());
        viewer_->SetSimulatorFolder(simulatorFolder_);
        connect(viewer_, &TextureViewer::SimulatorFolderChosen, this, [this](const QString &f) {
            // f is taken by reference; this is sound because Guarded runs the handler at once,
            // while the signal that carries f is still being delivered.
            Guarded([this, &f] {
                SetSimulatorFolder(f);
                emit SimulatorFolderChosen(f);
            });
        });
    }
    // Calling this again shows an open viewer the current texture and brings it to the front.
    viewer_->ShowTexture(shown_);
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
}

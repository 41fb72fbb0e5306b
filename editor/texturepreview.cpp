#include "texturepreview.h"

#include "filesystempath.h"
#include "textureimage.h"
#include "texturelookup.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

// Beside the "Texture Assignment" group: the free corner of the properties group under the
// flag fields, the picture's right edge on the texture group's right edge.
const QRect PreviewPlace(208, 322, 185, 96);
constexpr int ThumbnailSide = 96;
// Pixels kept a side for the preview: sharp on screens of twice the usual density.
constexpr int ThumbnailPixels = 2 * ThumbnailSide;
constexpr int KeptPicturesKiB = 256 * 1024;

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A file's identity for the kept pictures: a changed file is decoded again.
QString PictureKey(const QString &path)
{
    const QFileInfo file(path);
    return file.absoluteFilePath() + QLatin1Char('\n') + QString::number(file.size()) +
           QLatin1Char('\n') + QString::number(file.lastModified().toMSecsSinceEpoch());
}

} // namespace

// The picture over a checkerboard, or a short text where there is none.
class TextureThumbnail : public QFrame {
public:
    TextureThumbnail(QWidget *parent, std::function<void()> doubleClicked)
        : QFrame(parent), doubleClicked_(std::move(doubleClicked))
    {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }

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
        const QRect inside = contentsRect().adjusted(1, 1, -1, -1);
        if (!picture_.isNull()) {
            PaintOverCheckerboard(painter, FittedRect(fullSize_, inside), picture_);
            return;
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, text_);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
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
    : QWidget(propertiesGroup), pictures_(KeptPicturesKiB),
      generation_(std::make_shared<std::atomic<quint64>>(0))
{
    setObjectName(QStringLiteral("TexturePreview"));
    setGeometry(PreviewPlace);
    decoders_.setMaxThreadCount(1);

    thumbnail_ = new TextureThumbnail(this, [this] { OpenViewer(); });
    thumbnail_->setObjectName(QStringLiteral("TextureThumbnail"));
    thumbnail_->setGeometry(width() - ThumbnailSide, 0, ThumbnailSide, ThumbnailSide);

    liveries_ = new QComboBox(this);
    liveries_->setObjectName(QStringLiteral("LiveryChooser"));
    liveries_->setGeometry(0, height() - 21, width() - ThumbnailSide - 4, 21);
    liveries_->setToolTip(QStringLiteral("Livery: the texture folder the picture comes from"));
    liveries_->hide();
    connect(liveries_, &QComboBox::activated, this, [this](int index) {
        livery_ = index;
        Refresh();
    });
}

TexturePreview::~TexturePreview()
{
    generation_->fetch_add(1);
    decoders_.clear();
    decoders_.waitForDone();
}

void TexturePreview::ShowTexture(const QString &modelPath, const std::optional<std::string> &name)
{
    if (modelPath != modelPath_)
        livery_ = 0;
    modelPath_ = modelPath;
    name_ = name;
    Refresh();
}

void TexturePreview::SetSimulatorFolder(const QString &folder)
{
    simulatorFolder_ = folder;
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
    pictures_.clear();
}

void TexturePreview::StopDecoding()
{
    generation_->fetch_add(1);
    loadingKey_.clear();
}

void TexturePreview::Refresh()
{
    shown_ = {};
    if (!name_ || modelPath_.isEmpty()) {
        StopDecoding();
        ShowLiveries({}, 0);
        Finish();
        return;
    }
    hueforge::TextureFinder finder(FileSystemPath(modelPath_), FileSystemPath(simulatorFolder_));
    finder.ChooseLivery(std::size_t(livery_));
    QStringList labels;
    for (const hueforge::TextureLivery &livery : finder.Liveries())
        labels.append(Utf8(livery.Label()));
    ShowLiveries(labels, int(finder.ChosenLivery()));

    const hueforge::TextureFileResult found = finder.Find(*name_);
    shown_.Name = QString::fromLatin1(name_->data(), qsizetype(name_->size()));
    shown_.How = Utf8(found.How);
    if (found.Status != hueforge::TextureFileStatus::Found) {
        StopDecoding();
        shown_.Status = Utf8(std::string(hueforge::TextureStatusText(found.Status)));
        Finish();
        return;
    }
    shown_.Path = PathText(found.File);
    const QString key = PictureKey(shown_.Path);
    if (const Picture *kept = pictures_.object(key)) {
        StopDecoding();
        ShowPicture(*kept);
        return;
    }
    shown_.Loading = true;
    // The same file asked for again while it is decoded keeps its turn.
    if (key != loadingKey_)
        StartDecoding(key, shown_.Path);
    Finish();
}

void TexturePreview::StartDecoding(const QString &key, const QString &path)
{
    loadingKey_ = key;
    const quint64 generation = generation_->fetch_add(1) + 1;
    decoders_.start([this, key, path, generation, wanted = generation_] {
        // A texture no longer wanted when its turn comes is not decoded.
        if (wanted->load() != generation)
            return;
        auto picture = std::make_shared<Picture>(DecodePicture(path));
        QMetaObject::invokeMethod(
            this, [this, key, generation, picture] { Decoded(key, generation, *picture); },
            Qt::QueuedConnection);
    });
}

TexturePreview::Picture TexturePreview::DecodePicture(const QString &path)
{
    const TextureImage decoded = LoadTextureImage(FileSystemPath(path));
    Picture picture;
    picture.Description = decoded.Description;
    picture.Error = decoded.Error;
    picture.Image = decoded.Image;
    if (!decoded.Image.isNull()) {
        QImage small = decoded.Image;
        // A smooth reduction of a large picture is slow; picking every n-th pixel first down to
        // twice the size keeps it to a few milliseconds and looks the same at this size.
        if (small.width() > 2 * ThumbnailPixels || small.height() > 2 * ThumbnailPixels)
            small = small.scaled(2 * ThumbnailPixels, 2 * ThumbnailPixels, Qt::KeepAspectRatio,
                                 Qt::FastTransformation);
        if (small.width() > ThumbnailPixels || small.height() > ThumbnailPixels)
            small = small.scaled(ThumbnailPixels, ThumbnailPixels, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        picture.Thumbnail = small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return picture;
}

void TexturePreview::Decoded(const QString &key, quint64 generation, const Picture &picture)
{
    const qsizetype bytes = picture.Image.sizeInBytes() + picture.Thumbnail.sizeInBytes();
    pictures_.insert(key, new Picture(picture), std::max<qsizetype>(1, bytes / 1024));
    if (generation != generation_->load())
        return;
    loadingKey_.clear();
    ShowPicture(picture);
}

void TexturePreview::ShowPicture(const Picture &picture)
{
    shown_.Loading = false;
    shown_.Image = picture.Image;
    shown_.Description = picture.Description;
    shown_.Status = picture.Error;
    thumbnail_->Show(picture.Thumbnail, picture.Image.size(), shown_.Status);
    Finish();
}

void TexturePreview::ShowLiveries(const QStringList &labels, int chosen)
{
    const QSignalBlocker blocker(liveries_);
    liveries_->clear();
    liveries_->setVisible(labels.size() > 1);
    if (labels.size() < 2)
        return;
    liveries_->addItems(labels);
    liveries_->setCurrentIndex(chosen);
}

void TexturePreview::Finish()
{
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
    else if (!shown_.Loading && !shown_.Status.isEmpty() && !shown_.Path.isEmpty())
        tip << shown_.Status;
    if (!tip.isEmpty())
        tip << QStringLiteral("Double-click to open the viewer");
    thumbnail_->setToolTip(tip.join(QLatin1Char('\n')));

    if (viewer_ && viewer_->isVisible())
        viewer_->ShowTexture(shown_);
    emit Updated();
}

void TexturePreview::OpenViewer()
{
    if (!viewer_) {
        viewer_ = new TextureViewer(window());
        viewer_->SetSimulatorFolder(simulatorFolder_);
        connect(viewer_, &TextureViewer::SimulatorFolderChosen, this, [this](const QString &f) {
            SetSimulatorFolder(f);
            emit SimulatorFolderChosen(f);
        });
    }
    viewer_->ShowTexture(shown_);
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
}

/*
 * Shows one TextureShown in a dialog: a text block with the texture's name, file, format or
 * status, and simulator folder, the picture over a checkerboard in a scroll area, a zoom-to-fit
 * box and a button that picks the simulator folder. ShowTexture keeps the value it is given, so
 * toggling zoom can show it again in the other mode. The folder is picked through a replaceable
 * chooser; a chosen folder is stored, shown and then announced by SimulatorFolderChosen. Handlers
 * of the dialog's controls run through Guarded, so an error they throw replaces the text block.
 */
#include "textureviewer.h"

#include "handlerguard.h"
#include "textureimage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The picture over a checkerboard: at its own size, or fitted into the widget.
class TextureCanvas : public QWidget {
public:
    using QWidget::QWidget;

    // Not fitting: the canvas takes the image's own size, so the scroll area scrolls over it.
    // Fitting: the scroll area sizes the canvas and the picture is scaled into it.
    void SetImage(const QImage &image, bool fit)
    {
        image_ = image;
        fit_ = fit;
        if (!fit_)
            resize(image_.size());
        updateGeometry();
        update();
    }
    // With no image the hint is 1x1 rather than empty.
    QSize sizeHint() const override { return image_.isNull() ? QSize(1, 1) : image_.size(); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (image_.isNull())
            return;
        QPainter painter(this);
        const QRect target =
            fit_ ? FittedRect(image_.size(), rect()) : QRect(QPoint(0, 0), image_.size());
        // The exposed rectangle is passed along with the target.
        PaintOverCheckerboard(painter, target, image_, event->rect());
    }

private:
    QImage image_;
    bool fit_ = true;
};

TextureViewer::TextureViewer(QWidget *parent)
    : QDialog(parent), chooseFolder_([](QWidget *owner, const QString &current) {
          return QFileDialog::getExistingDirectory(owner, QStringLiteral("Simulator Folder"),
                                                   current);
      })
{
    setObjectName(QStringLiteral("TextureViewer"));
    resize(640, 560);

    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("TextureInfo"));
    info_->setWordWrap(true);
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Created without a parent; setWidget gives it to the scroll area, which owns it from then on.
    canvas_ = new TextureCanvas;
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(canvas_);

    fit_ = new QCheckBox(QStringLiteral("Zoom to fit"), this);
    fit_->setObjectName(QStringLiteral("ZoomToFit"));
    fit_->setChecked(true);
    // Toggling shows the stored texture again in the new mode.
    connect(fit_, &QCheckBox::toggled, this, [this] { Guarded([this] { ShowTexture(shown_); }); });

    folderButton_ = new QPushButton(QStringLiteral("Simulator Folder..."), this);
    folderButton_->setObjectName(QStringLiteral("SimulatorFolder"));
    folderButton_->setToolTip(
        QStringLiteral("The simulator's own folder, where texture.cfg fallbacks such as "
                       "..\\..\\..\\..\\Texture are looked up"));
    connect(folderButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { ChooseSimulatorFolder(); }); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(fit_);
    row->addStretch();
    row->addWidget(folderButton_);
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info_);
    layout->addWidget(scroll_, 1);
    layout->addLayout(row);
}

void TextureViewer::Guarded(const std::function<void()> &handler)
{
    RunHandler(handler, [this](const QString &error) { info_->setText(error); });
}

void TextureViewer::ShowTexture(const TextureShown &shown)
{
    shown_ = shown;
    setWindowTitle(shown.Name.isEmpty() ? QStringLiteral("Texture")
                                        : QStringLiteral("Texture %1").arg(shown.Name));
    // Set before SetImage: a resizable scroll area stretches the canvas to its viewport; otherwise
    // the canvas keeps the size SetImage gives it.
    scroll_->setWidgetResizable(fit_->isChecked());
    canvas_->SetImage(shown.Image, fit_->isChecked());
    ShowInfo();
}

void TextureViewer::ShowInfo()
{
    QStringList lines;
    if (!shown_.Name.isEmpty())
        lines << QStringLiteral("Texture: %1").arg(shown_.Name);
    if (!shown_.Path.isEmpty())
        lines << QStringLiteral("File: %1").arg(QDir::toNativeSeparators(shown_.Path));
    if (!shown_.Image.isNull())
        lines << QStringLiteral("Format: %1").arg(TextureDescriptionText(shown_.Description));
    else if (shown_.Loading)
        lines << QStringLiteral("Loading...");
    else if (!shown_.Status.isEmpty() && shown_.Status != shown_.How)
        lines << shown_.Status;
    if (!shown_.How.isEmpty())
        lines << shown_.How;
    // This line is always present, reading "not set" when no folder is chosen.
    lines << QStringLiteral("Simulator folder: %1")
                 .arg(simulatorFolder_.isEmpty() ? QStringLiteral("not set")
                                                 : QDir::toNativeSeparators(simulatorFolder_));
    info_->setText(lines.join(QLatin1Char('\n')));
}

void TextureViewer::SetSimulatorFolder(const QString &folder)
{
    simulatorFolder_ = folder;
    ShowInfo();
}

bool TextureViewer::ZoomToFit() const
{
    return fit_->isChecked();
}

void TextureViewer::SetZoomToFit(bool fit)
{
    fit_->setChecked(fit);
}

void TextureViewer::SetFolderChooser(std::function<QString(QWidget *, const QString &)> chooser)
{
    chooseFolder_ = std::move(chooser);
}

void TextureViewer::ChooseSimulatorFolder()
{
    const QString folder = chooseFolder_(this, simulatorFolder_);
    // An empty result, such as a cancelled dialog, changes nothing and emits nothing.
    if (folder.isEmpty())
        return;
    SetSimulatorFolder(folder);
    // Emitted after the folder is stored and shown, so a listener reading it gets the new folder.
    emit SimulatorFolderChosen(folder);
}

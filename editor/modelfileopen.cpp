#include "modelfileopen.h"

#include "filesystempath.h"
#include "fileaccess.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

QString ModelFileProblem(const QString &path)
{
    // The verdict comes from the opened file, which never waits for a pipe or a device that
    // took the file's place; its name only says in plain words why the open failed.
    if (hueforge::OpenFile(FileSystemPath(path), "rb"))
        return {};
    const std::string reason = hueforge::OpenFailureReason();
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("There is no such file.");
    if (info.isDir())
        return QStringLiteral("It is a folder, not a file.");
    if (!info.isFile())
        return QStringLiteral("It is not a plain file.");
    return QString::fromUtf8(reason) + QLatin1Char('.');
}

QString FirstLocalFile(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    return {};
}

ModelFileDrop::ModelFileDrop(QWidget *window, std::function<void(const QString &)> open)
    : QObject(window), open_(std::move(open))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Text fields take drops themselves; a file dropped on one opens like anywhere else.
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child->acceptDrops())
            child->installEventFilter(this);
}

QString ModelFileDrop::DroppedFile(const QMimeData *data)
{
    return data && data->hasUrls() ? FirstLocalFile(data->urls()) : QString();
}

bool ModelFileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (DroppedFile(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString file = DroppedFile(drop->mimeData());
        if (file.isEmpty())
            break;
        drop->acceptProposedAction();
        // Opened once the drop is over, so the file manager is not kept waiting by a
        // message box.
        QMetaObject::invokeMethod(
            this, [this, file] { open_(file); }, Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QMimeData;
class QWidget;

// Why a model file cannot be opened for reading, as a sentence ("There is no such file.");
// empty when it can.
QString ModelFileProblem(const QString &path);

// The first local file among dropped links; empty when there is none.
QString FirstLocalFile(const QList<QUrl> &urls);

// Makes a window a drop target for files from a file manager: a drop anywhere on it, also on
// its text fields, hands the first dropped local file to `open`. Drags of plain text still
// reach the fields that take them.
class ModelFileDrop : public QObject {
    Q_OBJECT
public:
    ModelFileDrop(QWidget *window, std::function<void(const QString &)> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QString DroppedFile(const QMimeData *data);

    std::function<void(const QString &)> open_;
};

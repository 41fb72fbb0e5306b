#pragma once

#include "texturedecoder.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TextureCanvas;

// What is known of one slot's texture: the file behind its name and its picture, or why
// there is none.
struct TextureShown {
    QString Name;   // the texture's name as the model holds it
    QString Path;   // the file found; empty when none
    QString How;    // how it was found, or why there is none and where it was looked for
    QString Status; // without a picture: "missing", "panel texture", the decoding error, ...
    QImage Image;   // the whole picture; null when none
    hueforge::TextureDescription Description;
    bool Loading = false;
};

// A window that shows a texture at full size, scrollable or zoomed to fit, with its file's
// path, format, size and mip count, and where the simulator's own folder is set.
class TextureViewer : public QDialog {
    Q_OBJECT
public:
    explicit TextureViewer(QWidget *parent = nullptr);

    void ShowTexture(const TextureShown &shown);
    void SetSimulatorFolder(const QString &folder);

    bool ZoomToFit() const;
    void SetZoomToFit(bool fit);

    // Replaces the folder dialog (current folder in, chosen folder out, empty when cancelled);
    // tests answer it through this.
    void SetFolderChooser(std::function<QString(QWidget *, const QString &)> chooser);

signals:
    // The user chose the simulator's folder.
    void SimulatorFolderChosen(const QString &folder);

private:
    void ChooseSimulatorFolder();
    void ShowInfo();
    // Runs a handler of the viewer's own controls; an error it throws is shown in its text.
    void Guarded(const std::function<void()> &handler);

    TextureShown shown_;
    QString simulatorFolder_;
    QLabel *info_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    TextureCanvas *canvas_ = nullptr;
    QCheckBox *fit_ = nullptr;
    QPushButton *folderButton_ = nullptr;
    std::function<QString(QWidget *, const QString &)> chooseFolder_;
};

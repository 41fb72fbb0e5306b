#pragma once

#include "textureviewer.h"

#include <QCache>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class TextureThumbnail;

// The picture of the texture the properties panel shows, beside the "Texture Assignment"
// group: the file is found as the simulator finds it and decoded away from the window's
// thread, one file at a time, and kept (by path, size and time of change) for the next time.
// Where there is no picture it says why ("missing", "panel texture", the decoding error). Of
// several liveries it uses the first and offers the others in a small chooser; a double-click
// opens the viewer.
class TexturePreview : public QWidget {
    Q_OBJECT
public:
    // Placed in the properties group, above the right end of the texture group.
    explicit TexturePreview(QWidget *propertiesGroup);
    ~TexturePreview() override;

    // Shows the texture of that name (8-bit text, as the model holds it) for the model; no
    // name shows nothing. The chosen livery is kept while the model stays the same.
    void ShowTexture(const QString &modelPath, const std::optional<std::string> &name);

    // Where texture.cfg fallbacks into the simulator's own folders are looked up; empty when
    // the user has set none.
    void SetSimulatorFolder(const QString &folder);
    QString SimulatorFolder() const { return simulatorFolder_; }

    // What is shown now; Loading while the picture is being decoded.
    const TextureShown &Shown() const { return shown_; }
    // The picture drawn in the preview (the last one while a new one loads).
    QImage Thumbnail() const;
    // The viewer, once a double-click opened it.
    TextureViewer *Viewer() const { return viewer_; }
    void OpenViewer();

    // Empties the kept pictures, so the next showing decodes again (for benchmarks).
    void ForgetPictures();

signals:
    // What is shown changed: a new texture, or its picture is decoded.
    void Updated();
    // The user chose the simulator's folder in the viewer.
    void SimulatorFolderChosen(const QString &folder);

private:
    struct Picture {
        QImage Image;
        QImage Thumbnail;
        hueforge::TextureDescription Description;
        QString Error;
    };
    static Picture DecodePicture(const QString &path);
    void Refresh();
    void StartDecoding(const QString &key, const QString &path);
    void StopDecoding();
    void Decoded(const QString &key, quint64 generation, const Picture &picture);
    void ShowPicture(const Picture &picture);
    void ShowLiveries(const QStringList &labels, int chosen);
    void Finish();

    QThreadPool decoders_;
    QCache<QString, Picture> pictures_;
    TextureThumbnail *thumbnail_ = nullptr;
    QComboBox *liveries_ = nullptr;
    QPointer<TextureViewer> viewer_;
    QString modelPath_;
    std::optional<std::string> name_;
    int livery_ = 0;
    QString simulatorFolder_;
    TextureShown shown_;
    // Which decoding is wanted: a job started for an older value is not decoded or shown.
    std::shared_ptr<std::atomic<quint64>> generation_;
    QString loadingKey_; // the file being decoded for what is shown
};

#pragma once

#include "textureservice.h"
#include "textureviewer.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class TextureThumbnail;

// The picture of the texture the properties panel shows, beside the "Texture Assignment"
// group: the file is found as the simulator finds it and decoded by a TextureService, away from
// the window's thread; the preview shows what the service delivers for the newest request.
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
    // The service that finds and decodes the textures (for tests).
    TextureService *Service() const;

signals:
    // What is shown changed: a new texture, or its picture is decoded.
    void Updated();
    // The user chose the simulator's folder in the viewer.
    void SimulatorFolderChosen(const QString &folder);

private:
    void Refresh();
    void Delivered(const TextureDelivery &delivery);
    void ShowLiveries(const QStringList &labels, int chosen, const QString &skipped);
    void Finish();
    // Runs a handler of the preview's own controls; an error it throws is shown as the status.
    void Guarded(const std::function<void()> &handler);

    TextureService *service_ = nullptr;
    TextureThumbnail *thumbnail_ = nullptr;
    QComboBox *liveries_ = nullptr;
    QPointer<TextureViewer> viewer_;
    QString modelPath_;
    std::optional<std::string> name_;
    int livery_ = 0;
    QString simulatorFolder_;
    TextureShown shown_;
    QString skippedSections_; // the cfg sections the simulator skips, for the tooltips
    TextureRequest requested_;
    quint64 request_ = 0; // the newest request: deliveries for older ones are not shown
};

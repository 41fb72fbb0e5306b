#pragma once

#include "texturelookup.h"
#include "textureviewer.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// What the preview asks for: a texture name of a model, looked up in a livery, with the
// simulator's folder for texture.cfg fallbacks.
struct TextureRequest {
    QString ModelPath; // empty: nothing is wanted
    QString SimulatorFolder;
    std::string Name; // 8-bit text, as the model holds it
    int Livery = 0;

    bool operator==(const TextureRequest &) const = default;
};

// What the service found for a request: the lookup first, while the picture is decoded
// (Shown.Loading), then the picture or why there is none.
struct TextureDelivery {
    quint64 Request = 0;
    QStringList Liveries; // the labels of the model's liveries
    int ChosenLivery = 0;
    // The cfg sections the simulator does not read, after a gap in their numbers; empty when
    // none.
    QString SkippedSections;
    TextureShown Shown;
    QImage Thumbnail; // the picture reduced for the preview
};

// Finds and decodes textures on a worker thread of its own, one request at a time. The newest
// request wins: one that arrives while an older one is served stops the older one's reading and
// decoding at its next step (a repeated request leaves it alone). Decoded pictures are kept,
// by the file's path, size and time of change, and a request looks there first. Deliveries
// arrive on the thread the service lives in. Destroying the service stops the work under way
// and returns within one step of it (a few milliseconds).
class TextureService : public QObject {
    Q_OBJECT
public:
    explicit TextureService(QObject *parent = nullptr);
    ~TextureService() override;

    // Asks for a texture; returns the number its deliveries carry.
    quint64 Request(const TextureRequest &request);
    // Empties the kept pictures, so the next request decodes again.
    void ForgetPictures();
    // For tests: called on the worker thread each time a decoding asks whether to go on, with
    // the answer (true: it stops).
    void SetDecodeWatcher(std::function<void(bool stopped)> watcher);

signals:
    void Delivered(const TextureDelivery &delivery);

private:
    struct Shared;
    void Work();
    void Serve(quint64 id, const TextureRequest &request);
    void Deliver(const TextureDelivery &delivery);

    std::shared_ptr<Shared> shared_;
    // Used on the worker thread only: it keeps the folder listings and cfg files it read.
    std::unique_ptr<hueforge::TextureFinder> finder_;
    std::thread worker_;
};

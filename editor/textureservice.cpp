/*
 * Finds and decodes textures on one worker thread, sharing a small locked state with the GUI
 * thread. Request puts the newest TextureRequest, with a fresh id, into a single pending slot and
 * wakes the worker. Work takes it out and hands it to Serve, which looks the file up with a
 * TextureFinder and delivers the lookup. It then delivers a kept picture, or decodes the file,
 * keeps the result and delivers that. While decoding, a check tells the decoder to stop when a
 * different request is pending, or adopts the id of an identical one. Deliver posts each result to
 * the service's own thread, where Delivered is emitted.
 */
#include "textureservice.h"

#include "filesystempath.h"
#include "textureimage.h"
#include "texturelookup.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>

namespace {

// Pixels kept a side for the preview's 96-pixel square: sharp on screens of twice the usual
// density.
constexpr int ThumbnailPixels = 2 * 96;
// Budget of the picture cache in KiB: 256 * 1024 KiB is 256 MiB. Each picture's cost is its bytes
// divided by 1024.
constexpr int KeptPicturesKiB = 256 * 1024;

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A file's identity for the kept pictures: a changed file is decoded again.
QString PictureKey(const QString &path)
{
    const QFileInfo file(path);
    // Size and time of change are part of the key, so a rewritten file misses the cache and its
    // old entry simply ages out.
    return file.absoluteFilePath() + QLatin1Char('\n') + QString::number(file.size()) +
           QLatin1Char('\n') + QString::number(file.lastModified().toMSecsSinceEpoch());
}

struct Picture {
    QImage Image;
    QImage Thumbnail;
    hueforge::TextureDescription Description;
    QString Error;
};

// For example, a 4096x2048 picture is first picked down to 384x192, then reduced smoothly to
// 192x96. A picture already 192 pixels or less a side is only converted to one pixel format.
QImage ThumbnailOf(const QImage &image)
{
    QImage small = image;
    // A smooth reduction of a large picture is slow; picking every n-th pixel first down to
    // twice the size keeps it to a few milliseconds and looks the same at this size.
    if (small.width() > 2 * ThumbnailPixels || small.height() > 2 * ThumbnailPixels)
        small = small.scaled(2 * ThumbnailPixels, 2 * ThumbnailPixels, Qt::KeepAspectRatio,
                             Qt::FastTransformation);
    if (small.width() > ThumbnailPixels || small.height() > ThumbnailPixels)
        small = small.scaled(ThumbnailPixels, ThumbnailPixels, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The status is overwritten only on an error or when there is no picture, so a note such as "not
// where the simulator looks" survives a good decode.
void Show(TextureDelivery &delivery, const Picture &picture)
{
    delivery.Shown.Loading = false;
    delivery.Shown.Image = picture.Image;
    delivery.Shown.Description = picture.Description;
    if (!picture.Error.isEmpty() || picture.Image.isNull())
        delivery.Shown.Status = picture.Error; // a note on where the file was found stays
    delivery.Thumbnail = picture.Thumbnail;
}

// What is known of the file, and the error instead of its picture.
TextureDelivery Failed(TextureDelivery delivery, const QString &error)
{
    delivery.Shown.Loading = false;
    delivery.Shown.Image = {};
    delivery.Shown.Status = error;
    delivery.Thumbnail = {};
    return delivery;
}

} // namespace

// Everything here is read and written only under mutex, by the GUI thread and the worker alike.
// pending holds at most one request, so a new Request replaces one not yet taken.
struct TextureService::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    quint64 lastId = 0;
    std::optional<std::pair<quint64, TextureRequest>> pending;
    // QCache deletes the Picture objects it evicts or clears. Its maximum cost is in KiB, matching
    // the costs passed to insert.
    QCache<QString, Picture> pictures{KeptPicturesKiB};
    std::function<void(bool)> watcher;
};

TextureService::TextureService(QObject *parent)
    : QObject(parent), shared_(std::make_shared<Shared>())
{
    // The worker starts at once and sleeps until the first request arrives.
    worker_ = std::thread([this] { Work(); });
}

TextureService::~TextureService()
{
    {
        const std::lock_guard lock(shared_->mutex);
        // Set under the lock so the worker's wait predicate cannot miss it. join then waits for
        // Serve to reach its next stale check or its end.
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    worker_.join();
}

quint64 TextureService::Request(const TextureRequest &request)
{
    quint64 id;
    {
        const std::lock_guard lock(shared_->mutex);
        // Ids start at 1 and only grow.
        id = ++shared_->lastId;
        shared_->pending = {id, request};
    }
    shared_->wake.notify_all();
    return id;
}

void TextureService::ForgetPictures()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->pictures.clear();
}

void TextureService::SetDecodeWatcher(std::function<void(bool)> watcher)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->watcher = std::move(watcher);
}

void TextureService::Work()
{
    for (;;) {
        std::pair<quint64, TextureRequest> next;
        {
            std::unique_lock lock(shared_->mutex);
            // Stopping wins over a pending request.
            shared_->wake.wait(lock, [this] { return shared_->stopping || shared_->pending; });
            if (shared_->stopping)
                return;
            next = std::move(*shared_->pending);
            shared_->pending.reset();
        }
        // An empty model path means nothing is wanted: it is not served, and its only effect is
        // the newer id that makes older deliveries stale.
        if (next.second.ModelPath.isEmpty())
            continue;
        Serve(next.first, next.second);
    }
}

void TextureService::Serve(quint64 id, const TextureRequest &request)
{
    TextureDelivery delivery;
    delivery.Request = id;
    // Called by the decoder at each step. If a different request is pending, it answers stop. If
    // the same one is pending, it takes over that request's id, so later deliveries carry the
    // newest id the preview expects, and clears the slot so the request is not served twice.
    const auto stale = [this, &request, &delivery] {
        bool stop;
        std::function<void(bool)> watcher;
        {
            const std::lock_guard lock(shared_->mutex);
            stop = shared_->stopping;
            if (!stop && shared_->pending) {
                // The same texture asked for again keeps its turn.
                stop = !(shared_->pending->second == request);
                if (!stop) {
                    delivery.Request = shared_->pending->first;
                    shared_->pending.reset();
                }
            }
            // The watcher is copied under the lock and called after it is released, so a watcher
            // that calls Request does not block on this mutex.
            watcher = shared_->watcher;
        }
        if (watcher)
            watcher(stop);
        return stop;
    };
    try {
        // One finder serves every request; Open points it at the new model and folder.
        if (!finder_)
            finder_ = std::make_unique<hueforge::TextureFinder>(
                FileSystemPath(request.ModelPath), FileSystemPath(request.SimulatorFolder));
        else
            finder_->Open(FileSystemPath(request.ModelPath),
                          FileSystemPath(request.SimulatorFolder));
        hueforge::TextureFinder &finder = *finder_;
        finder.ChooseLivery(std::size_t(request.Livery));
        delivery.SkippedSections = Utf8(finder.SkippedSections());
        for (const hueforge::TextureLivery &livery : finder.Liveries())
            delivery.Liveries.append(Utf8(livery.Label()));
        // The chosen livery is read back from the finder, not copied from the request.
        delivery.ChosenLivery = int(finder.ChosenLivery());
        const hueforge::TextureFileResult found = finder.Find(request.Name);
        delivery.Shown.Name =
            QString::fromLatin1(request.Name.data(), qsizetype(request.Name.size()));
        delivery.Shown.How = Utf8(found.How);
        // Not found: a single delivery carries the lookup and the reason, and no decode runs.
        if (found.Status != hueforge::TextureFileStatus::Found) {
            delivery.Shown.Status = Utf8(std::string(hueforge::TextureStatusText(found.Status)));
            Deliver(delivery);
            return;
        }
        delivery.Shown.Path = PathText(found.File);
        if (found.NotWhereTheSimulatorLooks)
            delivery.Shown.Status = QStringLiteral("not where the simulator looks");
        const QString key = PictureKey(delivery.Shown.Path);
        {
            const std::lock_guard lock(shared_->mutex);
            // Cache hit: a single finished delivery, with no Loading step.
            if (const Picture *kept = shared_->pictures.object(key)) {
                Show(delivery, *kept);
                Deliver(delivery);
                return;
            }
        }
        // The first of two deliveries: the lookup, marked as loading, while the picture is
        // decoded.
        delivery.Shown.Loading = true;
        Deliver(delivery);
        const TextureImage decoded = LoadTextureImage(found.File, stale);
        // A stopped decode delivers nothing more; the newer request's deliveries follow.
        if (decoded.Cancelled)
            return;
        Picture picture{decoded.Image, {}, decoded.Description, decoded.Error};
        if (!picture.Image.isNull())
            picture.Thumbnail = ThumbnailOf(picture.Image);
        Show(delivery, picture);
        {
            const std::lock_guard lock(shared_->mutex);
            // Errors are cached too, so a broken file is not read again until it changes. For a
            // 1024x1024 ARGB32 picture, 4194304 + 147456 thumbnail bytes cost 4240 KiB; a failed
            // decode costs 1. QCache does not keep an entry costing more than the whole budget,
            // but it is still delivered.
            const qsizetype bytes = picture.Image.sizeInBytes() + picture.Thumbnail.sizeInBytes();
            shared_->pictures.insert(key, new Picture(picture),
                                     std::max<qsizetype>(1, bytes / 1024));
        }
        Deliver(delivery);
    } catch (const std::bad_alloc &) {
        Deliver(Failed(std::move(delivery),
                       QStringLiteral("there is not enough memory to decode the file")));
    } catch (const std::exception &error) {
        Deliver(Failed(std::move(delivery), QString::fromUtf8(error.what())));
    }
}

void TextureService::Deliver(const TextureDelivery &delivery)
{
    // The delivery is copied into the queued call, so the worker may go on changing its own copy.
    QMetaObject::invokeMethod(
        this, [this, delivery] { emit Delivered(delivery); }, Qt::QueuedConnection);
}

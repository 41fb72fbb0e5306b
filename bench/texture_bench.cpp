// A 2048 x 2048 DXT5 texture: decoded alone, and in the editor from selecting its material's
// row until the preview shows its picture (goal: 100 ms), then again from the kept picture.
// An 8192 x 8192 picture in the viewer at its own size: one repaint while scrolling.
#include "mainwindow.h"
#include "modelgen.h"
#include "texturedecoder.h"
#include "texturefiles.h"
#include "textureimage.h"
#include "texturepreview.h"

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

namespace testing = hueforge::testing;

constexpr int Side = 2048;

const testing::Bytes &LargeDxt5File()
{
    static const testing::Bytes file = [] {
        const testing::RgbaImage picture = testing::NoiseImage(Side, Side);
        return testing::Joined(
            testing::DdsHeader(Side, Side, {0x4, testing::FourCC("DXT5"), 0, {}}),
            testing::DxtBlocks(picture, squish::kDxt5, squish::kColourRangeFit));
    }();
    return file;
}

void DecodeDxt5(benchmark::State &state)
{
    const testing::Bytes &file = LargeDxt5File();
    for (auto _ : state) {
        const hueforge::DecodedTexture decoded = hueforge::DecodeTexture(file);
        benchmark::DoNotOptimize(decoded.Rgba.data());
    }
    state.counters["MPixel/s"] = benchmark::Counter(double(Side) * Side / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// A model whose first material uses the large texture and whose second uses none, in an
// aircraft folder: Model/large.mdl, texture/large_t.dds.
QString WriteAircraft(const QTemporaryDir &dir)
{
    const std::filesystem::path aircraft = dir.path().toStdString();
    std::filesystem::create_directories(aircraft / "Model");
    std::filesystem::create_directories(aircraft / "texture");
    testing::WriteFileBytes(aircraft / "texture" / "large_t.dds", LargeDxt5File());
    hueforge::sample::ModelLayout layout;
    layout.textureNames = {"LARGE_T.DDS"};
    hueforge::MaterialRecord textured = hueforge::sample::MakeMaterial(0);
    textured.SetInt(hueforge::RecordOffset::DiffuseTexture, 0);
    textured.SetFlags1(0x2);
    hueforge::MaterialRecord plain = textured;
    plain.SetFlags1(0);
    layout.materialBlocks = {{textured, plain}};
    testing::WriteFileBytes(aircraft / "Model" / "large.mdl",
                            hueforge::sample::GenerateModel(layout).bytes);
    return QString::fromStdString((aircraft / "Model" / "large.mdl").string());
}

// Selects a row and returns once the preview shows what it settles on, drawn.
void SelectAndWait(MainWindow &window, TexturePreview &preview, int row)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&preview, &TexturePreview::Updated, &loop, [&] {
        if (!preview.Shown().Loading)
            loop.quit();
    });
    auto *list = window.findChild<QListView *>(QStringLiteral("materialList"));
    list->setCurrentIndex(list->model()->index(row, 0));
    if (preview.Shown().Loading)
        loop.exec();
    QObject::disconnect(connection);
    window.repaint();
}

void SelectRowWithLargeTexture(benchmark::State &state)
{
    const bool kept = state.range(0) != 0;
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString model = WriteAircraft(dir);
    MainWindow window;
    window.show();
    if (!window.OpenModelFile(model)) {
        state.SkipWithError("the model was not opened");
        return;
    }
    TexturePreview &preview = *window.Preview();
    SelectAndWait(window, preview, 0);
    if (preview.Shown().Image.size() != QSize(Side, Side)) {
        state.SkipWithError("the texture was not shown");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!kept)
            preview.ForgetPictures();
        SelectAndWait(window, preview, 1);
        state.ResumeTiming();
        SelectAndWait(window, preview, 0);
    }
    window.close();
}

constexpr int LargeSide = 8192;

QImage LargePicture()
{
    QImage picture(LargeSide, LargeSide, QImage::Format_RGBA8888);
    picture.fill(QColor(40, 90, 160, 128));
    return picture;
}

// The viewer's visible part painted at each step of a scroll through the picture at 1:1.
void ViewerRepaintAtOwnSize(benchmark::State &state)
{
    TextureShown shown;
    shown.Name = QStringLiteral("LARGE_T.DDS");
    shown.Image = LargePicture();
    TextureViewer viewer;
    viewer.SetZoomToFit(false);
    viewer.ShowTexture(shown);
    viewer.show();
    auto *scroll = viewer.findChild<QScrollArea *>();
    int step = 0;
    for (auto _ : state) {
        scroll->verticalScrollBar()->setValue((step++ * 97) % (LargeSide - 1024));
        // What a repaint of the window's visible part draws, into a picture of its own.
        benchmark::DoNotOptimize(scroll->viewport()->grab());
    }
}

// The checkerboard and picture painted into a viewer-sized window of the picture at 1:1: the
// exposed part only (1), or the whole picture clipped to it, as the viewer did before (0).
void CheckerboardAtOwnSize(benchmark::State &state)
{
    const QImage picture = LargePicture();
    QImage window(620, 440, QImage::Format_ARGB32_Premultiplied);
    const QRect target(QPoint(-3000, -5000), picture.size());
    for (auto _ : state) {
        QPainter painter(&window);
        if (state.range(0) != 0) {
            PaintOverCheckerboard(painter, target, picture, window.rect());
        } else {
            painter.setClipRect(window.rect());
            PaintOverCheckerboard(painter, target, picture);
        }
    }
}

BENCHMARK(DecodeDxt5)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SelectRowWithLargeTexture)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(ViewerRepaintAtOwnSize)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CheckerboardAtOwnSize)->ArgName("exposed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// The editor's "Rescan" of a model with 1024 materials, the most the table holds: the scan,
// the rebuilt material list and the repaint of the window that shows it.
#include "mainwindow.h"
#include "modelgen.h"
#include "windowdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>

namespace {

class FixedFileDialogs : public WindowDialogs {
public:
    explicit FixedFileDialogs(QString file) : file_(std::move(file)) {}
    bool ChooseFile(QFileDialog &dialog) override
    {
        dialog.selectFile(file_);
        return true;
    }

private:
    QString file_;
};

// Four levels of detail of 256 materials each, with their geometry.
hueforge::sample::GeneratedModel ModelWith1024Materials()
{
    hueforge::sample::ModelLayout layout;
    for (int i = 0; i < 64; ++i)
        layout.textureNames.push_back("texture_" + std::to_string(i) + ".dds");
    for (int block = 0; block < 4; ++block) {
        layout.materialBlocks.emplace_back();
        for (int i = 0; i < 256; ++i)
            layout.materialBlocks.back().push_back(hueforge::sample::MakeMaterial(block * 256 + i));
    }
    layout.verticesPerBlock = 20000;
    return hueforge::sample::GenerateModel(layout);
}

void Rescan1024Materials(benchmark::State &state)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString path = dir.filePath(QStringLiteral("large.mdl"));
    const auto model = ModelWith1024Materials();
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char *>(model.bytes.data()),
               std::streamsize(model.bytes.size()));

    MainWindow window;
    window.SetDialogs(std::make_unique<FixedFileDialogs>(path));
    window.show();
    window.openModel();
    QApplication::processEvents();
    if (window.Materials().MaterialCount != 1024) {
        state.SkipWithError("the model's materials were not found");
        return;
    }
    auto *rescan = window.findChild<QPushButton *>(QStringLiteral("rescanButton"));
    auto *list = window.findChild<QListView *>(QStringLiteral("materialList"));
    for (auto _ : state) {
        rescan->click();
        window.repaint(); // what the user then sees, drawn at once
        benchmark::DoNotOptimize(list->model()->rowCount());
    }
    state.counters["file_MiB"] = double(model.bytes.size()) / (1 << 20);
    window.close();
}

BENCHMARK(Rescan1024Materials)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

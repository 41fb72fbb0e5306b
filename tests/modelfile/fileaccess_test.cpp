// Opening model files: only plain files, and never a wait for a pipe or a device.
#include "fileaccess.h"
#include "modelscanner.h"
#include "testfiles.h"
#include "texturelist.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#ifndef _WIN32
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

namespace hueforge {
namespace {

TEST(PathFromUtf8, NamesAnyLettersAndOpens)
{
    const std::string name = "Mod\xC3\xA8les \xCE\xA9.mdl"; // "Modèles Ω.mdl"
    EXPECT_EQ(PathFromUtf8(name), std::filesystem::path(u8"Mod\u00E8les \u03A9.mdl"));
    EXPECT_EQ(PathFromUtf8(""), std::filesystem::path());

    testing::TempDir dir;
    testing::WriteFileBytes(dir.path() / PathFromUtf8(name), testing::Bytes{1, 2, 3});
    EXPECT_TRUE(OpenFile(PathFromUtf8(testing::Utf8(dir.path()) + "/" + name), "rb"));
}

#ifndef _WIN32
// A Linux file name need not be UTF-8: its bytes pass as they are.
TEST(PathFromUtf8, BytesThatAreNoUtf8StayAsTheyAre)
{
    EXPECT_EQ(PathFromUtf8("Fl\xFCgel.mdl").native(), "Fl\xFCgel.mdl");
}
#endif

TEST(OpenFile, AFolderIsRefusedAndTheReasonSaysSo)
{
    testing::TempDir dir;
    for (const char *mode : {"rb", "r+b"}) {
        EXPECT_FALSE(OpenFile(dir.path(), mode)) << mode;
#ifdef _WIN32
        EXPECT_EQ(OpenFailureReason(), "It is a folder") << mode;
#else
        EXPECT_EQ(OpenFailureReason(), std::strerror(EISDIR)) << mode;
#endif
    }
}

#ifndef _WIN32
// What the open finds is checked, so a pipe or a device put where the model was is refused
// at once, also for reading, where opening a pipe would wait for a writer.
TEST(OpenFile, APipeOrADeviceIsRefusedWithoutWaiting)
{
    testing::TempDir dir;
    const auto pipe = dir.file("model.mdl");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);

    // Should an open wait after all, a writer comes after a minute: the test then fails
    // instead of hanging.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool waited = false;
    std::thread rescue([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, std::chrono::minutes(1), [&] { return finished; }))
            return;
        waited = true;
        for (int i = 0; i < 4; ++i) {
            const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
    });

    for (const char *mode : {"rb", "r+b"}) {
        EXPECT_FALSE(OpenFile(pipe, mode)) << mode;
        EXPECT_EQ(OpenFailureReason(), "It is not a plain file") << mode;
        EXPECT_FALSE(OpenFile("/dev/null", mode)) << mode;
        EXPECT_EQ(OpenFailureReason(), "It is not a plain file") << mode;
    }
    auto materials = std::make_unique<MaterialTable>();
    auto textures = std::make_unique<TextureNameTable>();
    EXPECT_EQ(ScanModelFile(pipe, *materials, *textures), ScanOutcome::NotOpened);
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    rescue.join();
    EXPECT_FALSE(waited) << "an open waited for a writer of the pipe";
}
#endif

} // namespace
} // namespace hueforge

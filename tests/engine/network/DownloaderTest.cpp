/*
 * Drives a Downloader against the local HTTPS test server and checks both what its callbacks
 * report and what ends up on disk. Most tests build the Downloader through makeDownloader, which
 * wires all three callbacks into a Record. They then create file tasks and poll stepUntil until
 * the Record ends in "success" or "error". The checks cover progress byte counts, file contents,
 * the absence of a leftover ".tmp" file, rejection at creation, hints refusing plain http or
 * oversized bodies, callbacks that start new tasks, and destroying the Downloader mid-transfer.
 */
#include "network/CCDownloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/NetworkTestSupport.h"
#include "support/TempFolder.h"

using cocos2d::network::Downloader;
using cocos2d::network::DownloaderHints;
using cocos2d::network::DownloadTask;
using network_test::server;
using network_test::stepFrames;
using network_test::stepUntil;

using kz_test::readFile;
using kz_test::writeFile;

namespace {

// Everything a downloader told the main thread, in order.
struct Record {
    // Appended in the order the callbacks ran; finished() looks only at the last entry.
    std::vector<std::string> events;  // "progress", "success", "error"
    // Sum of the received argument over all progress calls. The tests expect it to equal the body
    // length, which holds only if each call reports just the bytes since the previous one.
    int64_t progressSum = 0;
    // Taken from the latest progress call; the tests expect it and lastExpected to equal the body
    // length once the task ends.
    int64_t lastTotal = 0;
    int64_t lastExpected = 0;
    int errorCode = 0;
    int internalCode = 0;
    std::string errorText;
    std::string identifier;
    // Starts true and can only turn false, because onMain ANDs in each callback's thread check.
    bool allOnMainThread = true;

    // An empty list is not finished. A last entry of "success" or "error" ends the wait, and any
    // "progress" last means more is coming.
    bool finished() const { return !events.empty() && (events.back() == "success" || events.back() == "error"); }
};

class DownloaderTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(server().running()) << server().error();
        // Each test gets its own folder, named after the test, under the server's scratch folder,
        // so one test's files never meet another's.
        _folder = server().scratchDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(_folder);
        // SetUp runs before every test, so /picture.bin is always served with the same bytes.
        server().serveFile("picture.bin", picture());
    }

    static std::string picture()
    {
        // 150000 bytes of a pattern that repeats only every 251 bytes, so a shifted, cut or stale
        // download compares unequal. For example, byte 9 is 279 % 251 = 28.
        std::string bytes(150000, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * 31 % 251);
        }
        return bytes;
    }

    // Record is captured by reference in every callback, so it must outlive the returned
    // Downloader.
    std::unique_ptr<Downloader> makeDownloader(const std::string& caFile, Record& record)
    {
        DownloaderHints hints;
        hints.caFile = caFile;
        auto downloader = std::make_unique<Downloader>(hints);
        // Read on the thread that builds the downloader, the test's own thread, which each
        // callback compares against.
        const auto mainThread = std::this_thread::get_id();
        auto onMain = [&record, mainThread] {
            record.allOnMainThread = record.allOnMainThread && std::this_thread::get_id() == mainThread;
        };
        downloader->onTaskProgress = [&record, onMain](const DownloadTask&, int64_t received, int64_t total,
                                                       int64_t expected) {
            onMain();
            record.events.push_back("progress");
            record.progressSum += received;
            record.lastTotal = total;
            record.lastExpected = expected;
        };
        downloader->onFileTaskSuccess = [&record, onMain](const DownloadTask& task) {
            onMain();
            record.events.push_back("success");
            record.identifier = task.identifier;
        };
        downloader->onTaskError = [&record, onMain](const DownloadTask& task, int code, int internal,
                                                    const std::string& text) {
            onMain();
            record.events.push_back("error");
            record.errorCode = code;
            record.internalCode = internal;
            record.errorText = text;
            record.identifier = task.identifier;
        };
        return downloader;
    }

    std::string _folder;
};

TEST_F(DownloaderTest, DownloadsIntoANewFolderAndLeavesNoTemporaryFile)
{
    Record record;
    auto downloader = makeDownloader(server().caFile(), record);
    // Two folder levels that don't exist yet, so the download must create them.
    const std::string target = _folder + "/deep/er/picture.bin";
    auto task = downloader->createDownloadFileTask(server().url("/picture.bin"), target, "pic");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->storagePath, target);

    ASSERT_TRUE(stepUntil([&] { return record.finished(); }));
    EXPECT_EQ(record.events.back(), "success") << record.errorText;
    EXPECT_EQ(record.events.front(), "progress");
    EXPECT_EQ(record.identifier, "pic");
    EXPECT_TRUE(record.allOnMainThread);
    // 150000 is the length of picture(), for the running sum and for both sizes in the last
    // report.
    EXPECT_EQ(record.progressSum, 150000);
    EXPECT_EQ(record.lastTotal, 150000);
    EXPECT_EQ(record.lastExpected, 150000);
    EXPECT_EQ(readFile(target), picture());
    // Nothing may remain under the temporary name once the task has succeeded.
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

TEST_F(DownloaderTest, StaleTemporaryBytesAreNotKept)
{
    Record record;
    auto downloader = makeDownloader(server().caFile(), record);
    const std::string target = _folder + "/picture.bin";
    // A stale file under the temporary name. Appending to it instead of starting over would make
    // the result longer than picture().
    writeFile(target + ".tmp", "left over from an earlier attempt");
    downloader->createDownloadFileTask(server().url("/picture.bin"), target);
    ASSERT_TRUE(stepUntil([&] { return record.finished(); }));
    EXPECT_EQ(readFile(target), picture());
}

TEST_F(DownloaderTest, FailedDownloadsKeepTheOldFile)
{
    struct Case {
        std::string what;
        std::string url;
        std::string caFile;
    };
    // Each case must end in an error: a 404, a 500, a short body, a refused port, a certificate
    // the given authority didn't sign, and a non-https scheme.
    const std::vector<Case> cases = {
        {"not found", server().url("/missing.bin"), server().caFile()},
        {"server error", server().url("/status/500"), server().caFile()},
        {"truncated body", server().url("/truncated"), server().caFile()},
        {"connection refused", network_test::refusedUrl(), server().caFile()},
        {"unknown authority", server().url("/picture.bin"), server().otherCaFile()},
        {"file scheme", "file:///etc/hostname", server().caFile()},
    };
    const std::string target = _folder + "/kept.bin";
    for (const auto& c : cases) {
        // Rewritten before every case so each one starts from the same old file.
        writeFile(target, "the good old file");
        Record record;
        // A fresh Downloader and Record per case, both gone at the end of the iteration.
        auto downloader = makeDownloader(c.caFile, record);
        ASSERT_NE(downloader->createDownloadFileTask(c.url, target, c.what), nullptr);
        ASSERT_TRUE(stepUntil([&] { return record.finished(); })) << c.what;
        EXPECT_EQ(record.events.back(), "error") << c.what;
        // All of these failures arrive as ERROR_IMPL_INTERNAL; only the internal code and text
        // tell them apart.
        EXPECT_EQ(record.errorCode, DownloadTask::ERROR_IMPL_INTERNAL) << c.what;
        EXPECT_NE(record.internalCode, 0) << c.what;
        EXPECT_FALSE(record.errorText.empty()) << c.what;
        EXPECT_EQ(record.identifier, c.what);
        EXPECT_EQ(readFile(target), "the good old file") << c.what;
        EXPECT_FALSE(std::filesystem::exists(target + ".tmp")) << c.what;
    }
}

TEST_F(DownloaderTest, RejectedAtCreation)
{
    Record record;
    auto downloader = makeDownloader(server().caFile(), record);

    // An empty URL is refused at once. The error callback has already run when create returns, as
    // the single-event check shows.
    EXPECT_EQ(downloader->createDownloadFileTask("", _folder + "/a.bin"), nullptr);
    ASSERT_EQ(record.events, std::vector<std::string>{"error"}) << "reported before create returns";
    EXPECT_EQ(record.errorCode, DownloadTask::ERROR_INVALID_PARAMS);

    // An empty storage path is refused in the same way.
    EXPECT_EQ(downloader->createDownloadFileTask(server().url("/picture.bin"), ""), nullptr);
    EXPECT_EQ(record.errorCode, DownloadTask::ERROR_INVALID_PARAMS);

    // A second live task may not write the file the first one is writing.
    const std::string target = _folder + "/busy.bin";
    // Dripped over half a second, so the first task is still live when the second one asks for the
    // same path.
    auto first = downloader->createDownloadFileTask(server().url("/drip?bytes=1000&seconds=0.5"), target);
    ASSERT_NE(first, nullptr);
    // Refused with ERROR_FILE_OP_FAILED, not ERROR_INVALID_PARAMS, because only the path conflict
    // is wrong.
    EXPECT_EQ(downloader->createDownloadFileTask(server().url("/picture.bin"), target), nullptr);
    EXPECT_EQ(record.errorCode, DownloadTask::ERROR_FILE_OP_FAILED);
    // Waits on "success" rather than finished(), because the Record already ends in "error" and
    // finished() would be true at once.
    ASSERT_TRUE(stepUntil([&] { return record.events.back() == "success"; }));
    // The drip endpoint's 1000 'd' bytes, which shows the refused task never touched the file.
    EXPECT_EQ(readFile(target), std::string(1000, 'd'));
}

TEST_F(DownloaderTest, HintsRefuseHttpAndOversizedFilesAndWriteNothing)
{
    struct Case {
        std::string what;
        std::string url;
        int64_t maxFileSize;
    };
    // With httpsOnly set, plain http fails outright and a redirect to http fails mid-transfer. A
    // maxFileSize of 1000 must catch a 150000-byte announced length and a 5000-byte dripped body.
    const std::vector<Case> cases = {
        {"plain http", "http://127.0.0.1:1/picture.bin", 0},
        {"redirect to plain http", server().url("/redirect?to=http://127.0.0.1:1/picture.bin"), 0},
        {"announced length over the limit", server().url("/picture.bin"), 1000},
        {"dripped body over the limit", server().url("/drip?bytes=5000&seconds=0.2"), 1000},
    };
    for (const auto& c : cases) {
        Record record;
        DownloaderHints hints;
        hints.caFile = server().caFile();
        hints.httpsOnly = true;
        hints.maxFileSize = c.maxFileSize;
        auto downloader = std::make_unique<Downloader>(hints);
        downloader->onFileTaskSuccess = [&record](const DownloadTask&) { record.events.push_back("success"); };
        downloader->onTaskError = [&record](const DownloadTask&, int code, int, const std::string&) {
            record.events.push_back("error");
            record.errorCode = code;
        };
        const std::string target = _folder + "/refused.bin";
        downloader->createDownloadFileTask(c.url, target);
        ASSERT_TRUE(stepUntil([&] { return record.finished(); })) << c.what;
        EXPECT_EQ(record.events.back(), "error") << c.what;
        EXPECT_EQ(record.errorCode, DownloadTask::ERROR_IMPL_INTERNAL) << c.what;
        // A refused transfer must leave neither the target nor its temporary file behind.
        EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(target + ".tmp")) << c.what;
    }
}

TEST_F(DownloaderTest, SlowTransferReportsProgressInSteps)
{
    Record record;
    auto downloader = makeDownloader(server().caFile(), record);
    // 100000 bytes spread over one second, so the transfer is still arriving across several
    // reports.
    downloader->createDownloadFileTask(server().url("/drip?bytes=100000&seconds=1"), _folder + "/drip.bin");
    ASSERT_TRUE(stepUntil([&] { return record.finished(); }));
    ASSERT_EQ(record.events.back(), "success") << record.errorText;
    const auto progressReports = std::count(record.events.begin(), record.events.end(), "progress");
    // At least three reports, so progress must come in steps rather than once at the end.
    EXPECT_GE(progressReports, 3);
    EXPECT_EQ(record.progressSum, 100000);
    EXPECT_EQ(record.lastTotal, 100000);
    EXPECT_EQ(record.lastExpected, 100000);
}

TEST_F(DownloaderTest, CallbacksMayReplaceThemselvesToChainDownloads)
{
    Downloader downloader(DownloaderHints{6, 45, ".tmp", server().caFile()});
    std::vector<std::string> done;
    const std::string first = _folder + "/first.bin";
    const std::string second = _folder + "/second.bin";
    // This handler swaps in a new onFileTaskSuccess while it is itself running and then starts a
    // second task. The replacement must receive that second task.
    downloader.onFileTaskSuccess = [&](const DownloadTask& task) {
        done.push_back(task.storagePath);
        downloader.onFileTaskSuccess = [&](const DownloadTask& next) { done.push_back("then " + next.storagePath); };
        downloader.createDownloadFileTask(server().url("/picture.bin"), second);
    };
    downloader.createDownloadFileTask(server().url("/picture.bin"), first);
    ASSERT_TRUE(stepUntil([&] { return done.size() == 2; }));
    // One entry per task, in order: the first handler ran once and the replacement handled the
    // second file.
    EXPECT_EQ(done, (std::vector<std::string>{first, "then " + second}));
}

TEST_F(DownloaderTest, DestroyingTheDownloaderMidTransferIsQuietAndKeepsTheOldFile)
{
    Record record;
    auto downloader = makeDownloader(server().caFile(), record);
    const std::string target = _folder + "/interrupted.bin";
    writeFile(target, "the good old file");
    // Thirty seconds of drip keeps the transfer open long after the first progress report.
    downloader->createDownloadFileTask(server().url("/drip?bytes=100000&seconds=30"), target);
    // Waits only for the first event, so the destruction below lands mid-transfer.
    ASSERT_TRUE(stepUntil([&] { return !record.events.empty(); }));
    ASSERT_EQ(record.events.back(), "progress");

    // The Record stays alive, so any callback fired after this would show up in events.
    downloader.reset();
    const size_t eventsBefore = record.events.size();
    // Ten frames give a queued callback the chance to run; the event count must stay the same.
    stepFrames(10);
    EXPECT_EQ(record.events.size(), eventsBefore);
    // The cancelled transfer must leave the old file as it was and remove its temporary file.
    EXPECT_EQ(readFile(target), "the good old file");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

}  // namespace

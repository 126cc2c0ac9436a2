#pragma once
// A thread that runs jobs on a book's archive, one at a time. The archive is opened when a job
// first asks for it and stays open from one job of a book to the next: a zip's directory is then
// read once, and a solid archive's stream goes on from where the last job left it instead of
// from the archive's start.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "book_file.h"

class ArchiveWorker {
public:
    // Opens the book's archive on the first call; nullptr when the book cannot be read.
    using ArchiveAccess = std::function<Archive *()>;
    using Job = std::function<void(const ArchiveAccess &archive)>;

    using Opener = std::unique_ptr<Archive> (*)(const BookFile &);

    // Its jobs read the archive `open` gives.
    explicit ArchiveWorker(Opener open = OpenArchive) : m_open(open) {}
    // Waits for the job under way; a job not started is dropped.
    ~ArchiveWorker();
    ArchiveWorker(const ArchiveWorker &) = delete;
    ArchiveWorker &operator=(const ArchiveWorker &) = delete;

    // Runs `job` on `book` once the job under way is done, in place of any job not started.
    void run(std::shared_ptr<const BookFile> book, Job job);

private:
    void work();

    const Opener m_open;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::pair<std::shared_ptr<const BookFile>, Job>> m_job;
    bool m_quit = false;
    std::thread m_thread;  // started with the first job
};

#include "archive_worker.h"

ArchiveWorker::~ArchiveWorker() {
    if (!m_thread.joinable()) return;
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ArchiveWorker::run(std::shared_ptr<const BookFile> book, Job job) {
    {
        const std::lock_guard lock(m_mutex);
        m_job.emplace(std::move(book), std::move(job));
    }
    if (m_thread.joinable()) {
        m_wake.notify_one();
    } else {
        m_thread = std::thread([this] { work(); });
    }
}

void ArchiveWorker::work() {
    // The book is held with its archive, so that the file the archive reads stays the same.
    std::shared_ptr<const BookFile> book;
    std::optional<std::unique_ptr<Archive>> archive;  // none until a job of the book asks
    const ArchiveAccess access = [&]() -> Archive * {
        if (!archive) archive = book ? m_open(*book) : nullptr;
        return archive->get();
    };
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_job; });
        if (m_quit) return;
        auto [jobBook, job] = std::move(*m_job);
        m_job.reset();
        lock.unlock();
        if (jobBook != book) {
            archive.reset();
            book = std::move(jobBook);
        }
        job(access);
        lock.lock();
    }
}

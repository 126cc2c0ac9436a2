#include "page_list.h"

#include <sys/stat.h>

#include <algorithm>

#include "host_paths.h"
#include "zip_archive.h"

std::vector<BookPage> ReadPageList(Archive &archive) {
    std::vector<BookPage> pages = archive.members();
    // Stable, so that members of the same name keep their archive order.
    std::stable_sort(pages.begin(), pages.end(), [](const BookPage &a, const BookPage &b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return pages;
}

std::unique_ptr<Archive> OpenBookArchive(const QString &logicalPath) {
    const QByteArray hostPath = HostPathBytes(logicalPath);
    struct stat info;
    if (hostPath.isEmpty() || ::stat(hostPath.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    return OpenHostArchive(hostPath);
}

std::unique_ptr<Archive> OpenHostArchive(const QByteArray &hostPath) {
    return ZipArchive::open(hostPath);
}

#include "page_list.h"

#include <sys/stat.h>

#include <algorithm>

#include "archive_file.h"
#include "host_paths.h"
#include "member_name.h"
#include "member_size.h"

namespace {

// A zip member name is at most 65535 bytes: one buffer this size holds any of them whole.
constexpr int kNameBufferSize = 65536;
// The declared entry count only sizes the first allocation; hostile archives declare millions.
constexpr ZPOS64_T kMaxReservedPages = 4096;

// The current member as a page; false when it is empty (a folder entry, an empty file) or its
// directory record cannot be read.
bool currentPage(unzFile zipfile, QByteArray &nameBuffer, BookPage &page) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zipfile, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
        return false;
    }
    if (CurrentMemberSize(zipfile, info) == 0) return false;
    if (unzGetFilePos64(zipfile, &page.position) != UNZ_OK) return false;
    // Names end at their first zero byte, as the C string they are read into.
    const QByteArray name(nameBuffer.constData(),
                          qsizetype(qstrnlen(nameBuffer.constData(), uint(info.size_filename))));
    page.name = DecodeMemberName(name, (info.flag & kZipFlagUtf8Name) != 0);
    return true;
}

}  // namespace

std::vector<BookPage> ReadPageList(unzFile zipfile) {
    std::vector<BookPage> pages;
    if (zipfile == nullptr) return pages;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zipfile, &global) == UNZ_OK) {
        pages.reserve(std::min(global.number_entry, kMaxReservedPages));
    }
    QByteArray nameBuffer(kNameBufferSize, Qt::Uninitialized);
    for (int status = unzGoToFirstFile(zipfile); status == UNZ_OK;
         status = unzGoToNextFile(zipfile)) {
        BookPage page;
        if (currentPage(zipfile, nameBuffer, page)) pages.push_back(std::move(page));
    }
    // Stable, so that members of the same name keep their archive order.
    std::stable_sort(pages.begin(), pages.end(), [](const BookPage &a, const BookPage &b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return pages;
}

unzFile OpenBookArchive(const QString &logicalPath) {
    const QByteArray hostPath = HostPathBytes(logicalPath);
    struct stat info;
    if (hostPath.isEmpty() || ::stat(hostPath.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    return OpenArchiveFile(hostPath);
}

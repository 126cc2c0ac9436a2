/*
 * Turns the chosen folder's path into a line of bytes and back; loading and saving both go through
 * this pair, so the file's form is settled in one place.
 */
#include "comics_choice.h"

#include <cstdio>

#include "path_bytes.h"
#include "state_file.h"

namespace {

constexpr size_t kMaxFileBytes = 8 * 1024;  // far above any path; bounds the memory

}  // namespace

QByteArray ComicsChoiceToText(const QString &hostFolder) {
    return PathBytes(hostFolder) + '\n';
}

QString ComicsChoiceFromText(const QByteArray &text) {
    const qsizetype end = text.indexOf('\n');
    const QByteArray line = end < 0 ? text : text.left(end);
    // A NUL inside the line would cut the path short in any C call, so such a line counts as no
    // choice.
    if (!line.startsWith('/') || line.contains('\0')) return {};
    return PathFromBytes(line);
}

QString LoadChosenComicsFolder() {
    FILE *file = OpenStateFileForReading(kComicsChoiceFile);
    if (!file) return {};
    QByteArray bytes(kMaxFileBytes, Qt::Uninitialized);
    const size_t read = std::fread(bytes.data(), 1, kMaxFileBytes, file);
    std::fclose(file);
    // The buffer starts uninitialized, so it is cut to what was read; a failed read leaves 0 bytes
    // and gives no choice.
    bytes.truncate(qsizetype(read));
    return ComicsChoiceFromText(bytes);
}

bool SaveChosenComicsFolder(const QString &hostFolder) {
    EnsureStateDirectory();
    const QByteArray text = ComicsChoiceToText(hostFolder);
    return ReplaceFileContents(QString::fromUtf8(kComicsChoiceFile),
                               reinterpret_cast<const uint8_t *>(text.constData()),
                               size_t(text.size()));
}

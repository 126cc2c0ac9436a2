/*
 * Splits and joins slash-separated path strings without touching the file system. Trailing slashes
 * do not count, so "/a/b/" and "/a/b" give the same answers, and "." and ".." are not resolved.
 */
#include "ns_path.h"

namespace {

// The path without trailing slashes, except that "/" (or "//") stays "/".
QString withoutTrailingSlashes(const QString &path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/') --end;
    return path.left(end);
}

// Index of the period that starts the extension of the last component, or -1.
qsizetype extensionPeriod(const QString &trimmed) {
    const qsizetype nameStart = trimmed.lastIndexOf(u'/') + 1;
    const qsizetype period = trimmed.lastIndexOf(u'.');
    // A period that opens the name starts no extension, so ".hidden" has none; nor does "a.b/c",
    // whose period lies before the name.
    return period > nameStart ? period : -1;
}

}  // namespace

QString lastPathComponent(const QString &path) {
    const QString trimmed = withoutTrailingSlashes(path);
    // Without this case the root would give an empty name.
    if (trimmed == u"/") return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

QString stringByDeletingLastPathComponent(const QString &path) {
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    if (slash < 0) return QStringLiteral("");
    if (slash == 0) return QStringLiteral("/");
    // Trimming again handles doubled slashes: "/a//b" is cut to "/a/" and then becomes "/a".
    return withoutTrailingSlashes(trimmed.left(slash));
}

QString pathExtension(const QString &path) {
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype period = extensionPeriod(trimmed);
    return period < 0 ? QStringLiteral("") : trimmed.mid(period + 1);
}

QString stringByDeletingPathExtension(const QString &path) {
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype period = extensionPeriod(trimmed);
    return period < 0 ? trimmed : trimmed.left(period);
}

QString stringByStandardizingPath(const QString &path) {
    return withoutTrailingSlashes(path);
}

QString stringByAppendingPathComponent(const QString &path, const QString &component) {
    // Leading slashes are dropped so that "/a/" and "/b/" join as "/a/b".
    qsizetype start = 0;
    while (start < component.size() && component[start] == u'/') ++start;
    const QString tail = component.mid(start);
    // An empty path adds no slash, so the result stays relative: "" and "/b" give "b".
    if (path.isEmpty()) return withoutTrailingSlashes(tail);
    QString joined = withoutTrailingSlashes(path);
    if (!tail.isEmpty()) {
        // Only the root still ends in a slash here; adding another would turn "/" and "a" into
        // "//a".
        if (!joined.endsWith(u'/')) joined += u'/';
        joined += tail;
    }
    return withoutTrailingSlashes(joined);
}

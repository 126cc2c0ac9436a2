#pragma once
// A comics folder and a state folder in a temporary directory, mapped to the phone's fixed
// folders for the test's lifetime, with an empty reading-position table.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class ComicsFolder {
public:
    ComicsFolder();
    ~ComicsFolder();

    // Entries are given relative to the comics folder; a name ending in "/" is a folder.
    void add(const QString &entry, const QByteArray &contents = "book");
    void remove(const QString &entry);
    QString hostPath(const QString &entry) const;

private:
    QTemporaryDir m_dir;
};

// The logical path of an entry of the comics folder: "/var/mobile/Media/Comic/" + entry.
QString ComicPath(const QString &entry);

#pragma once
// Path arithmetic on strings, with the rules of the phone's string class: a trailing "/" is not a
// component, and a period at the very start of a name does not begin an extension (".hidden").

#include <QString>

// "/a/b.zip" -> "b.zip"; "/a/b/" -> "b"; "/" -> "/".
QString lastPathComponent(const QString &path);
// "/a/b" -> "/a"; "/a/b/" -> "/a"; "/a" -> "/"; "a" -> "".
QString stringByDeletingLastPathComponent(const QString &path);
// The text after the last period of the last component: "Part.2.zip" -> "zip"; "" for "README"
// and ".hidden".
QString pathExtension(const QString &path);
// The path without its extension and that period: "Part.2.zip" -> "Part.2"; ".hidden" unchanged.
QString stringByDeletingPathExtension(const QString &path);
// The path without trailing slashes: "/a/b/" -> "/a/b"; "/" stays "/". Two spellings of one
// folder compare equal this way.
QString stringByStandardizingPath(const QString &path);
// The two joined by exactly one "/", without a trailing one: "/a/" + "b" -> "/a/b".
QString stringByAppendingPathComponent(const QString &path, const QString &component);

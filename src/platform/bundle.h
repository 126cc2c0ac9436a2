#pragma once
// The program's own resources (icons, help text, translations), found beside the binary in the
// build tree or under share/zizarir in an install prefix.

#include <QString>

QString BundleDirectory();
// The host path of resource `name` with extension `type` ("" for none); empty when absent.
QString BundlePathForResource(const QString &name, const QString &type);
// Lets tests and tools point the bundle somewhere else.
void SetBundleDirectory(const QString &directory);

#pragma once
// Tells from a member's first bytes whether it may be an image, so that a book's other members
// are skipped without being inflated whole.

#include <QByteArray>

// How many first bytes the test reads: enough for every image reader's own header check.
inline constexpr qsizetype kImageSignatureBytes = 256;

// Whether an image reader would take data that begins with `head` (its first
// kImageSignatureBytes bytes, or all of it when shorter) for an image of its format. The
// decision is the image readers' own, so a member counts as a page exactly when it did before.
bool MayBeImage(const QByteArray &head);

/*
 * Puts the bytes in a memory buffer for Qt's format detection, without decoding pixels.
 */
#include "image_signature.h"

#include <QBuffer>
#include <QImageReader>

bool MayBeImage(const QByteArray &head) {
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&buffer).isEmpty();
}

/*
 * Decodes a file through QImage, giving it one point per pixel.
 */
#include "ui_image.h"

UIImage UIImage::imageAtPath(const QString &hostPath) {
    return UIImage(QImage(hostPath));
}

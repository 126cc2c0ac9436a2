#include "area_scale.h"

#include <algorithm>
#include <vector>

namespace {

// Rows converted to 32 bits at a time.
constexpr int kBandRows = 32;

// How the pixels of a line of `from` pixels fall into a line of `to` (to <= from): in units of
// 1 / to of a source pixel, source pixel i covers [i * to, (i + 1) * to) and target pixel j
// covers [j * from, (j + 1) * from). Each source pixel lies in one target pixel or across the
// border of two: `first` is the target it starts in, `share` its units there, the rest in
// `first + 1`.
struct Spread {
    std::vector<int> first;
    std::vector<qint64> share;
};

Spread spreadOf(int from, int to) {
    Spread spread{std::vector<int>(size_t(from)), std::vector<qint64>(size_t(from))};
    for (int i = 0; i < from; ++i) {
        const qint64 start = qint64(i) * to;
        const int target = int(start / from);
        const qint64 border = qint64(target + 1) * from;
        spread.first[size_t(i)] = target;
        spread.share[size_t(i)] = std::min<qint64>(to, border - start);
    }
    return spread;
}

}  // namespace

QImage AreaScaledDown(const QImage &image, QSize size) {
    const int width = image.width(), height = image.height();
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull() || image.isNull()) return {};
    const Spread across = spreadOf(width, size.width());
    const Spread down = spreadOf(height, size.height());
    // Per target pixel of the target row being filled and the one after it: four channel sums,
    // each a source value times its units across and down.
    std::vector<quint64> row(size_t(size.width()) * 4), next(row.size());
    std::vector<quint64> line(row.size());
    const quint64 whole = quint64(width) * quint64(height);
    int filling = 0;
    auto emitRow = [&] {
        auto *pixels = reinterpret_cast<QRgb *>(out.scanLine(filling));
        for (int x = 0; x < size.width(); ++x) {
            const quint64 *sum = &row[size_t(x) * 4];
            auto channel = [&](int c) { return int((sum[c] + whole / 2) / whole); };
            pixels[x] = qRgba(channel(0), channel(1), channel(2), channel(3));
        }
        row.swap(next);
        std::fill(next.begin(), next.end(), 0);
        ++filling;
    };
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        QImage band(image.constScanLine(top), width, rows, image.bytesPerLine(), image.format());
        band.setColorTable(image.colorTable());
        band = band.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < rows; ++y) {
            std::fill(line.begin(), line.end(), 0);
            const auto *pixels = reinterpret_cast<const QRgb *>(band.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb p = pixels[x];
                const quint64 values[4] = {quint64(qRed(p)), quint64(qGreen(p)), quint64(qBlue(p)),
                                           quint64(qAlpha(p))};
                const size_t target = size_t(across.first[size_t(x)]) * 4;
                const quint64 share = quint64(across.share[size_t(x)]);
                const quint64 rest = quint64(size.width()) - share;
                for (int c = 0; c < 4; ++c) {
                    line[target + size_t(c)] += values[c] * share;
                    if (rest != 0) line[target + 4 + size_t(c)] += values[c] * rest;
                }
            }
            const int source = top + y;
            const quint64 share = quint64(down.share[size_t(source)]);
            const quint64 rest = quint64(size.height()) - share;
            for (size_t i = 0; i < line.size(); ++i) {
                row[i] += line[i] * share;
                next[i] += line[i] * rest;
            }
            // The source row's last unit lies in the next target row: this one is whole.
            const bool endsRow = qint64(source + 1) * size.height() >= qint64(filling + 1) * height;
            if (endsRow && filling < size.height()) emitRow();
        }
    }
    return out;
}

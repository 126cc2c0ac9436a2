#pragma once
// Reads a JPEG's marker segments without decoding it, so that the cost of its decode can be
// judged from a walk over its bytes first.

#include <QByteArray>

// More scans than any encoder writes for a real page. libjpeg's progressive script has 10 scans
// for colour (6 for grey), jpegtran and mozjpeg's optimised scripts stay under 30, and a
// baseline file has one per component at most. Every scan of a progressive file is a pass over
// the whole coefficient buffer, so thousands of tiny scans in a few kilobytes make a decode of
// minutes; beyond this count the data is taken for no image.
inline constexpr int kMaxJpegScans = 64;

struct JpegLayout {
    bool progressive = false;
    // At most this many scans, counted up to kMaxJpegScans + 1: the start-of-scan markers
    // anywhere in the data, so that no layout of the bytes hides a scan from the count.
    int scans = 0;
    // What a progressive decode keeps for the whole image: one 16-bit coefficient per pixel of
    // each component at its sampling, in whole 8 x 8 blocks. 0 for a sequential file, which is
    // decoded a band of rows at a time.
    qint64 coefficientBytes = 0;
};

// Counts the scan markers of `data` (which starts with the JPEG start-of-image marker) and walks
// its segments up to the first scan the way the decoder does: stray bytes between segments and
// fill bytes before a marker are skipped, so the frame the decoder reads is the one found here.
JpegLayout InspectJpeg(const QByteArray &data);

bool IsJpeg(const QByteArray &data);

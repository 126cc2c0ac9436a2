/*
 * Lets minizip treat a byte array as its archive file. MemoryZipIo stores the array's address in
 * `opaque`, minizip passes it to openMemory, and the Stream made there carries the array and a
 * position through reads, writes, tells and seeks until closeMemory deletes it. Only the Stream is
 * freed; the array stays the caller's.
 */
#include "memory_zip_io.h"

#include <algorithm>
#include <cstring>

namespace {

struct Stream {
    QByteArray *bytes;
    qint64 position = 0;
};

voidpf openMemory(voidpf opaque, const void *, int mode) {
    auto *bytes = static_cast<QByteArray *>(opaque);
    // Only a create mode empties the array, so opening an existing archive keeps its bytes.
    if (mode & ZLIB_FILEFUNC_MODE_CREATE) bytes->clear();
    return new Stream{bytes};
}

uLong readMemory(voidpf, voidpf stream, void *buffer, uLong size) {
    auto *s = static_cast<Stream *>(stream);
    // Near the end fewer bytes are read than asked: with 10 bytes and position 8, a request for 4
    // copies 2.
    const qint64 available = std::max<qint64>(0, s->bytes->size() - s->position);
    const qint64 count = std::min<qint64>(qint64(size), available);
    if (count > 0) std::memcpy(buffer, s->bytes->constData() + s->position, size_t(count));
    s->position += count;
    return uLong(count);
}

uLong writeMemory(voidpf, voidpf stream, const void *buffer, uLong size) {
    auto *s = static_cast<Stream *>(stream);
    const qint64 end = s->position + qint64(size);
    // Writing inside the array overwrites: minizip seeks back to fill in a local header.
    if (end > s->bytes->size()) s->bytes->resize(end);
    std::memcpy(s->bytes->data() + s->position, buffer, size);
    s->position = end;
    return size;
}

ZPOS64_T tellMemory(voidpf, voidpf stream) {
    return ZPOS64_T(static_cast<Stream *>(stream)->position);
}

long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto *s = static_cast<Stream *>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = s->position;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = s->bytes->size();
    const qint64 target = base + qint64(offset);
    // The end itself is a valid target, and a failed seek leaves the position alone.
    if (target < 0 || target > s->bytes->size()) return -1;
    s->position = target;
    return 0;
}

int closeMemory(voidpf, voidpf stream) {
    delete static_cast<Stream *>(stream);
    return 0;
}

int errorMemory(voidpf, voidpf) {
    return 0;
}

}  // namespace

zlib_filefunc64_def MemoryZipIo(QByteArray *bytes) {
    zlib_filefunc64_def functions;
    functions.zopen64_file = openMemory;
    functions.zread_file = readMemory;
    functions.zwrite_file = writeMemory;
    functions.ztell64_file = tellMemory;
    functions.zseek64_file = seekMemory;
    functions.zclose_file = closeMemory;
    functions.zerror_file = errorMemory;
    functions.opaque = bytes;
    return functions;
}

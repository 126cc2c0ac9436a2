#include "archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A few blocks, because reading a member alternates between its record in the directory at the
// end of the file and its data nearer the start.
constexpr ZPOS64_T kBlockBytes = 16 * 1024;
constexpr int kBlocks = 4;

struct Block {
    ZPOS64_T start = 0;
    ZPOS64_T length = 0;
    quint64 lastUse = 0;
    char bytes[kBlockBytes];

    bool holds(ZPOS64_T at) const { return at >= start && at < start + length; }
};

struct BlockFile {
    int descriptor = -1;
    ZPOS64_T size = 0;
    ZPOS64_T position = 0;
    bool failed = false;
    quint64 uses = 0;
    Block *last = nullptr;  // the block read from last
    Block blocks[kBlocks];
};

// Reads up to `size` bytes at `offset`: the count read, short only at the end of the file.
ZPOS64_T readAt(BlockFile &file, char *out, ZPOS64_T size, ZPOS64_T offset) {
    ZPOS64_T done = 0;
    while (done < size) {
        const ssize_t count =
            ::pread(file.descriptor, out + done, size_t(size - done), off_t(offset + done));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) file.failed = true;
        if (count <= 0) break;
        done += ZPOS64_T(count);
    }
    return done;
}

// `opened`, when not null, points to where the file opened is told (see OpenArchiveFile).
voidpf openFile(voidpf opened, const void *path, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    const int descriptor = ::open(static_cast<const char *>(path), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat info;
    if (::fstat(descriptor, &info) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    auto *file = new BlockFile;
    file->descriptor = descriptor;
    file->size = ZPOS64_T(info.st_size);
    if (opened) *static_cast<BlockFile **>(opened) = file;
    return file;
}

// Where the block read for a position that no block holds starts: at the position, or, when
// reading steps backwards (the search for the directory's end from the end of the file), so
// that the new block ends where the last one began.
ZPOS64_T blockStartFor(const BlockFile &file, ZPOS64_T at) {
    const Block *last = file.last;
    if (!last || at >= last->start || last->start - at > kBlockBytes) return at;
    return last->start > kBlockBytes ? last->start - kBlockBytes : 0;
}

// The block that holds `at`, read into the least recently used one when none does; nullptr at
// the end of the file.
Block *blockFor(BlockFile &file, ZPOS64_T at) {
    Block *found = nullptr;
    for (Block &block : file.blocks) {
        if (block.holds(at)) found = &block;
    }
    if (!found) {
        found =
            std::min_element(std::begin(file.blocks), std::end(file.blocks),
                             [](const Block &a, const Block &b) { return a.lastUse < b.lastUse; });
        found->start = blockStartFor(file, at);
        found->length = readAt(file, found->bytes, kBlockBytes, found->start);
        if (!found->holds(at)) {
            found->length = 0;
            return nullptr;
        }
    }
    found->lastUse = ++file.uses;
    file.last = found;
    return found;
}

// Reads `size` bytes at the file's position, moving it on: the count read.
ZPOS64_T readBlocks(BlockFile &file, char *out, ZPOS64_T size) {
    // The archive library reads its records a field at a time, nearly always from the last block.
    const Block *last = file.last;
    if (last && last->holds(file.position) && file.position + size <= last->start + last->length) {
        std::memcpy(out, last->bytes + (file.position - last->start), size_t(size));
        file.position += size;
        return size;
    }
    ZPOS64_T done = 0;
    while (done < size) {
        const Block *block = blockFor(file, file.position);
        if (!block) break;
        const ZPOS64_T offset = file.position - block->start;
        const ZPOS64_T count = std::min(size - done, block->length - offset);
        std::memcpy(out + done, block->bytes + offset, size_t(count));
        file.position += count;
        done += count;
    }
    return done;
}

uLong readFile(voidpf, voidpf stream, void *buffer, uLong size) {
    return uLong(readBlocks(*static_cast<BlockFile *>(stream), static_cast<char *>(buffer), size));
}

uLong writeFile(voidpf, voidpf, const void *, uLong) {
    return 0;
}

ZPOS64_T tellFile(voidpf, voidpf stream) {
    return static_cast<BlockFile *>(stream)->position;
}

long seekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    BlockFile &file = *static_cast<BlockFile *>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file.position;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = file.size;
    file.position = base + offset;
    return 0;
}

int closeFile(voidpf, voidpf stream) {
    BlockFile *file = static_cast<BlockFile *>(stream);
    const int result = ::close(file->descriptor);
    delete file;
    return result;
}

int errorFile(voidpf, voidpf stream) {
    return static_cast<BlockFile *>(stream)->failed ? 1 : 0;
}

}  // namespace

unzFile OpenArchiveFile(const QByteArray &hostPath, ArchiveReadAt *readAt) {
    // minizip opens the file once, inside unzOpen2_64, and hands the other functions the file
    // itself: the place the opened file is told lives only as long as this call.
    BlockFile *opened = nullptr;
    zlib_filefunc64_def functions{openFile, readFile,  writeFile, tellFile,
                                  seekFile, closeFile, errorFile, &opened};
    unzFile zipfile = unzOpen2_64(hostPath.constData(), &functions);
    if (zipfile && opened && readAt) {
        *readAt = [file = opened](char *out, int64_t count, uint64_t offset) -> int64_t {
            file->position = offset;
            const ZPOS64_T done = readBlocks(*file, out, ZPOS64_T(count));
            return file->failed ? -1 : int64_t(done);
        };
    }
    return zipfile;
}

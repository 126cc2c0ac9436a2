#include "rar_builder.h"

#include <zlib.h>

#include <QtEndian>

namespace {

quint32 crc(const QByteArray &bytes) {
    return quint32(
        crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

template <typename T>
void appendLe(QByteArray &out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// RAR4: a block is its header's CRC (the low 16 bits of the CRC-32 of the rest of the header),
// type, flags and header size, then the type's fields.
QByteArray rar4Block(quint8 type, quint16 flags, const QByteArray &fields) {
    QByteArray rest;
    appendLe<quint8>(rest, type);
    appendLe<quint16>(rest, flags);
    appendLe<quint16>(rest, quint16(2 + 1 + 2 + 2 + fields.size()));
    rest += fields;
    QByteArray block;
    appendLe<quint16>(block, quint16(crc(rest) & 0xFFFF));
    return block + rest;
}

QByteArray rar4File(const ArchiveMember &member) {
    constexpr quint16 kLongBlock = 0x8000, kUnicodeName = 0x0200, kDirectory = 0x00E0,
                      kPassword = 0x0004;
    quint16 flags = kLongBlock;
    if (member.folder) flags |= kDirectory;
    if (member.encrypted) flags |= kPassword;
    bool ascii = true;
    for (const char c : member.name) ascii = ascii && uchar(c) < 0x80;
    if (!ascii) flags |= kUnicodeName;  // a name without its second, packed form is UTF-8
    QByteArray fields;
    appendLe<quint32>(fields, quint32(member.data.size()));  // packed size
    appendLe<quint32>(fields, quint32(member.data.size()));  // unpacked size
    appendLe<quint8>(fields, 3);                             // host: Unix
    appendLe<quint32>(fields, crc(member.data));
    appendLe<quint32>(fields, 0x5A210000);  // DOS date and time
    appendLe<quint8>(fields, 20);           // version needed to extract
    appendLe<quint8>(fields, 0x30);         // method: store
    appendLe<quint16>(fields, quint16(member.name.size()));
    appendLe<quint32>(fields, member.folder ? 040755 : 0100644);
    fields += member.name;
    return rar4Block(0x74, flags, fields) + member.data;
}

// RAR5 numbers are variable-length: 7 bits a byte, low bits first, the top bit set on every
// byte but the last.
void appendVint(QByteArray &out, quint64 value) {
    do {
        const quint8 low = value & 0x7F;
        value >>= 7;
        out.append(char(value ? low | 0x80 : low));
    } while (value);
}

// RAR5: a block is the CRC-32 of its header, the header's size, then the header (type, flags,
// the sizes of its extra area and data, the type's fields, the extra area), then its data. A
// file block always gives its data size, 0 for a folder.
QByteArray rar5Block(quint64 type, const QByteArray &fields, const QByteArray *data = nullptr,
                     const QByteArray &extra = {}) {
    constexpr quint64 kHasExtra = 0x0001, kHasData = 0x0002;
    QByteArray header;
    appendVint(header, type);
    appendVint(header, (extra.isEmpty() ? 0 : kHasExtra) | (data ? kHasData : 0));
    if (!extra.isEmpty()) appendVint(header, quint64(extra.size()));
    if (data) appendVint(header, quint64(data->size()));
    header += fields + extra;
    QByteArray sized;
    appendVint(sized, quint64(header.size()));
    sized += header;
    QByteArray block;
    appendLe<quint32>(block, crc(sized));
    return block + sized + (data ? *data : QByteArray());
}

QByteArray rar5File(const ArchiveMember &member) {
    constexpr quint64 kDirectory = 0x1, kCrc = 0x4;
    QByteArray fields;
    appendVint(fields, member.folder ? kDirectory : kCrc);
    appendVint(fields, quint64(member.data.size()));
    appendVint(fields, member.folder ? 040755 : 0100644);
    if (!member.folder) appendLe<quint32>(fields, crc(member.data));
    appendVint(fields, 0);  // compression: version 0, not solid, store, smallest dictionary
    appendVint(fields, 1);  // host: Unix
    appendVint(fields, quint64(member.name.size()));
    fields += member.name;
    if (!member.encrypted) return rar5Block(2, fields, &member.data);
    // An encryption record: AES-256, no password check, 16 rounds, a salt and an IV of zeros.
    QByteArray record;
    appendVint(record, 0x01);  // record type: encryption
    appendVint(record, 0);     // version: AES-256
    appendVint(record, 0);     // flags
    record.append(char(15));   // log2 of the key derivation rounds
    record.append(QByteArray(16 + 16, '\0'));
    QByteArray extra;
    appendVint(extra, quint64(record.size()));
    extra += record;
    return rar5Block(2, fields, &member.data, extra);
}

}  // namespace

QByteArray Rar4Archive(const std::vector<ArchiveMember> &members) {
    QByteArray archive("Rar!\x1A\x07\x00", 7);
    archive += rar4Block(0x73, 0, QByteArray(2 + 4, '\0'));  // main header, reserved fields
    for (const ArchiveMember &member : members) archive += rar4File(member);
    return archive + rar4Block(0x7B, 0x4000, {});
}

QByteArray Rar5Archive(const std::vector<ArchiveMember> &members) {
    QByteArray archive("Rar!\x1A\x07\x01\x00", 8);
    QByteArray mainFields;
    appendVint(mainFields, 0);  // archive flags
    archive += rar5Block(1, mainFields);
    for (const ArchiveMember &member : members) archive += rar5File(member);
    QByteArray endFields;
    appendVint(endFields, 0);
    return archive + rar5Block(5, endFields);
}

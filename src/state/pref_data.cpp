/*
 * Converts the settings record to its 32-byte file image and back, field by field at fixed
 * offsets, so the file's byte order does not depend on the machine. Loading lays the file's bytes
 * over an image of the current record and decodes the result; saving encodes the record and
 * replaces the file as a whole.
 */
#include "pref_data.h"

#include <cstdio>
#include <cstring>

#include "little_endian.h"
#include "state_file.h"

PrefData prefData{};

void InitPrefs() {
    prefData.initMark = 1;
    prefData.bounce = 1;
    prefData.scrollSpeed = 85;
    prefData.moveToTopRight = 1;
    prefData.keepScale = 1;
    prefData.leftButtonIsNext = 0;
    prefData.buttonSize = 60;
    prefData.fitScreen = 1;
    prefData.hideStatusBar = 1;
    prefData.rotationMode = 0;
    prefData.gravitySlide = 0;
    prefData.buttonSlide = 1;
    prefData.swipeSlide = 1;
}

// The writes cover all 32 bytes, padding included, which matters because SavePref passes an
// uninitialized array. A scrollSpeed of 85, for example, becomes 55 00 00 00 in hex at bytes 8 to
// 11.
void PrefDataToBytes(const PrefData &record, uint8_t (&bytes)[kPrefDataSize]) {
    PutInt32LE(bytes + 0, record.initMark);
    bytes[4] = record.bounce;
    std::memcpy(bytes + 5, record.padding5, sizeof record.padding5);
    PutInt32LE(bytes + 8, record.scrollSpeed);
    bytes[12] = record.moveToTopRight;
    bytes[13] = record.keepScale;
    bytes[14] = record.leftButtonIsNext;
    bytes[15] = record.padding15;
    PutInt32LE(bytes + 16, record.buttonSize);
    bytes[20] = record.fitScreen;
    bytes[21] = record.hideStatusBar;
    std::memcpy(bytes + 22, record.padding22, sizeof record.padding22);
    PutInt32LE(bytes + 24, record.rotationMode);
    bytes[28] = record.gravitySlide;
    bytes[29] = record.buttonSlide;
    bytes[30] = record.swipeSlide;
    bytes[31] = record.padding31;
}

// The offsets must mirror those of PrefDataToBytes, or a save and load would mix up fields.
PrefData PrefDataFromBytes(const uint8_t (&bytes)[kPrefDataSize]) {
    PrefData record{};
    record.initMark = GetInt32LE(bytes + 0);
    record.bounce = bytes[4];
    std::memcpy(record.padding5, bytes + 5, sizeof record.padding5);
    record.scrollSpeed = GetInt32LE(bytes + 8);
    record.moveToTopRight = bytes[12];
    record.keepScale = bytes[13];
    record.leftButtonIsNext = bytes[14];
    record.padding15 = bytes[15];
    record.buttonSize = GetInt32LE(bytes + 16);
    record.fitScreen = bytes[20];
    record.hideStatusBar = bytes[21];
    std::memcpy(record.padding22, bytes + 22, sizeof record.padding22);
    record.rotationMode = GetInt32LE(bytes + 24);
    record.gravitySlide = bytes[28];
    record.buttonSlide = bytes[29];
    record.swipeSlide = bytes[30];
    record.padding31 = bytes[31];
    return record;
}

void LoadPref() {
    FILE *file = OpenStateFileForReading(kPrefFile);
    if (!file) {
        // InitPrefs skips the padding, so zeroing first keeps bytes of an earlier load out of the
        // next save.
        prefData = PrefData{};
        InitPrefs();
        return;
    }
    // Like reading straight into the record: bytes the file lacks keep their current value.
    uint8_t bytes[kPrefDataSize];
    PrefDataToBytes(prefData, bytes);
    // A 12-byte file, for example, sets initMark through scrollSpeed and leaves moveToTopRight
    // onward as it was.
    std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    prefData = PrefDataFromBytes(bytes);
}

void SavePref() {
    EnsureStateDirectory();
    uint8_t bytes[kPrefDataSize];
    PrefDataToBytes(prefData, bytes);
    ReplaceFileContents(QString::fromUtf8(kPrefFile), bytes, sizeof bytes);
}

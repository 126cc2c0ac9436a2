#pragma once
// The settings record: one global read directly by every screen that depends on a setting, and
// its file Pref.dat, which is the record's 32-byte little-endian image.

#include <cstddef>
#include <cstdint>

// Flags are one byte, 0 off and 1 on; padding bytes are kept as loaded and written back.
struct PrefData {
    int32_t initMark;
    uint8_t bounce;
    uint8_t padding5[3];
    int32_t scrollSpeed;  // 1 to 100
    uint8_t moveToTopRight;
    uint8_t keepScale;
    uint8_t leftButtonIsNext;
    uint8_t padding15;
    int32_t buttonSize;  // points, 48 to 160
    uint8_t fitScreen;
    uint8_t hideStatusBar;
    uint8_t padding22[2];
    int32_t rotationMode;  // 0 follows the device; 1 to 4 one fixed orientation
    uint8_t gravitySlide;
    uint8_t buttonSlide;
    uint8_t swipeSlide;
    uint8_t padding31;
};

inline constexpr size_t kPrefDataSize = 32;
static_assert(sizeof(PrefData) == kPrefDataSize);
static_assert(offsetof(PrefData, initMark) == 0);
static_assert(offsetof(PrefData, bounce) == 4);
static_assert(offsetof(PrefData, padding5) == 5);
static_assert(offsetof(PrefData, scrollSpeed) == 8);
static_assert(offsetof(PrefData, moveToTopRight) == 12);
static_assert(offsetof(PrefData, keepScale) == 13);
static_assert(offsetof(PrefData, leftButtonIsNext) == 14);
static_assert(offsetof(PrefData, padding15) == 15);
static_assert(offsetof(PrefData, buttonSize) == 16);
static_assert(offsetof(PrefData, fitScreen) == 20);
static_assert(offsetof(PrefData, hideStatusBar) == 21);
static_assert(offsetof(PrefData, padding22) == 22);
static_assert(offsetof(PrefData, rotationMode) == 24);
static_assert(offsetof(PrefData, gravitySlide) == 28);
static_assert(offsetof(PrefData, buttonSlide) == 29);
static_assert(offsetof(PrefData, swipeSlide) == 30);
static_assert(offsetof(PrefData, padding31) == 31);

extern PrefData prefData;

// Stores the default of every named field; padding is left alone.
void InitPrefs();
// Loads the record from Pref.dat (a short file fills only its first bytes); the defaults when
// the file cannot be opened.
void LoadPref();
// Writes the record to Pref.dat, creating the settings directory first if needed.
void SavePref();

// The record's file image, and back.
void PrefDataToBytes(const PrefData &record, uint8_t (&bytes)[kPrefDataSize]);
PrefData PrefDataFromBytes(const uint8_t (&bytes)[kPrefDataSize]);

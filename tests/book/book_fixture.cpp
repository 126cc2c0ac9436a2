/*
 * Resets the globals that the book code shares before each test, so no stored position or setting
 * carries over from the last.
 */
#include "book_fixture.h"

#include <QCoreApplication>
#include <QTest>
#include <cstring>

#include "book_directions.h"
#include "host_paths.h"
#include "page_data.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "viewing_state.h"

void TestBookOwner::bookFileEnd() {
    ++ends;
    // Loops of turns check this to stop at the book's end.
    IsViewingComic = 0;
}

void BookFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    SetHostRoots(m_dir.filePath("comics"), m_dir.filePath("state"));
    InitPrefs();
    prefData.fitScreen = 0;
    readerSettings = ReaderSettings();
    LoadBookDirections();  // none in a fresh settings folder
    std::memset(pageData, 0, sizeof pageData);
    PagesCnt = 0;
    std::memset(tmpFile, 0, sizeof tmpFile);
    IsViewingComic = 0;
}

void BookFixture::TearDown() {
    IsViewingComic = 0;
    readerSettings = ReaderSettings();
}

void BookFixture::waitForRest() {
    // Pending events can start preparing pages, so they run before the wait; the second round
    // catches work queued during the first.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_book.isPreparing(); }));
    }
}

#include "book_fixture.h"

#include <cstring>

#include "host_paths.h"
#include "page_data.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "viewing_state.h"

void TestBookOwner::bookFileEnd() {
    ++ends;
    IsViewingComic = 0;
}

void BookFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    SetHostRoots(m_dir.filePath("comics"), m_dir.filePath("state"));
    InitPrefs();
    prefData.fitScreen = 0;
    readerSettings = ReaderSettings();
    std::memset(pageData, 0, sizeof pageData);
    PagesCnt = 0;
    std::memset(tmpFile, 0, sizeof tmpFile);
    IsViewingComic = 0;
}

void BookFixture::TearDown() {
    IsViewingComic = 0;
    readerSettings = ReaderSettings();
}

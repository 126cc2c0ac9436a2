#pragma once
// An open book with no window, over a temporary comics folder and state folder, with the
// reader's settings and reading positions as at a first start.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "book.h"

inline constexpr char kBook[] = "/var/mobile/Media/Comic/book.zip";

// Shows pages in a page area of `area` points held as `orient` says (upright, 320 x 480 unless
// told), and leaves at the end of the book as the application does.
class TestBookOwner : public BookOwner {
public:
    void bookFileEnd() override;
    PageDecodeRequest pageTarget() const override { return {orient, false, area, 1.0, 0.0f}; }
    int ends = 0;
    int orient = 1;
    CGSize area{320, 480};
};

class BookFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Every event handled and the workers at rest.
    void waitForRest();

    QTemporaryDir m_dir;
    TestBookOwner m_owner;
    Book m_book{m_owner};
};

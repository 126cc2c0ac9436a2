#pragma once
// An open book with no window, over a temporary comics folder and state folder, with the
// reader's settings and reading positions as at a first start.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "book.h"

inline constexpr char kBook[] = "/var/mobile/Media/Comic/book.zip";

// Shows pages on a portrait screen of 320 x 480 points, and leaves at the end of the book as the
// application does.
class TestBookOwner : public BookOwner {
public:
    void bookFileEnd() override;
    PageDecodeRequest pageTarget() const override { return {1, false, {320, 480}, 1.0, 0.0f}; }
    int ends = 0;
};

class BookFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir m_dir;
    TestBookOwner m_owner;
    Book m_book{m_owner};
};

#pragma once
// The way a book's pages and panels are read.

enum class ReadingDirection { LeftToRight, RightToLeft };

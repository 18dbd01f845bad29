#pragma once

#include <cstddef>

// How the reader goes through the file: the bytes asked of each read, and the
// longest line it holds. A longer line cannot be a record the game wrote (a
// name typed at sign-in is far shorter), so it is skipped without being kept.
// A file of at least read_ahead_from bytes is read by a second thread a few
// blocks ahead of the reading, so the copying of its bytes from the system
// overlaps the reading of the records before them.
struct HistoryReading {
    std::size_t read_size = std::size_t{1} << 20;
    std::size_t longest_line = std::size_t{1} << 22;
    std::size_t read_ahead_from = std::size_t{8} << 20;
};

#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

/**
    Touches fresh memory, rows of an image from the top down, on a thread of its own:
    the operating system maps (and zeroes) each page at its first write, which for a
    picture of hundreds of megabytes costs about a third of the time of decoding it.
    Done here, that work overlaps with the decoder filling the rows above.

    The decoder may write only the rows that waitForRows() has handed over; this thread
    writes only into rows it has not handed over yet.
*/
class RowPrefaulter
{
public:
    /** Starts touching numRows rows of lineStride bytes from firstRow. A stride that is
        not positive (rows stored bottom-up), or a thread that cannot be started, hands
        over every row at once, untouched. */
    RowPrefaulter (unsigned char* firstRow, ptrdiff_t lineStride, int numRows);

    /** Waits for the thread to finish. */
    ~RowPrefaulter();

    /** Waits until at least the first `rows` rows (at most all of them) are touched, and
        returns how many are. */
    int waitForRows (int rows) const;

private:
    void touchAllRows();

    static constexpr int rowsPerStep = 64;
    static constexpr size_t pageSize = 4096;

    unsigned char* const firstRow;
    const ptrdiff_t lineStride;
    const int numRows;
    std::atomic<int> rowsTouched { 0 };
    std::thread thread;
};

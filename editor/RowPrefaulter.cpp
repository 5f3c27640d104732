#include "editor/RowPrefaulter.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

RowPrefaulter::RowPrefaulter (unsigned char* first, ptrdiff_t stride, int rows)
    : firstRow (first), lineStride (stride), numRows (rows)
{
    if (lineStride > 0)
    {
        try
        {
            thread = std::thread ([this] { touchAllRows(); });
            return;
        }
        catch (const std::system_error&)
        {
            // No thread to be had: the writer touches the pages itself, as it would anyway.
        }
    }

    rowsTouched = numRows;
}

RowPrefaulter::~RowPrefaulter()
{
    if (thread.joinable())
        thread.join();
}

void RowPrefaulter::touchAllRows()
{
    for (int row = 0; row < numRows; row += rowsPerStep)
    {
        const auto end = std::min (numRows, row + rowsPerStep);
        auto* const stepStart = firstRow + lineStride * row;
        const auto stepBytes = (size_t) (lineStride * (end - row));

        // One write to the first byte of every page that begins within these rows: a page
        // that begins above them was touched with the rows it begins in.
        const auto firstPage = (pageSize - reinterpret_cast<std::uintptr_t> (stepStart) % pageSize) % pageSize;

        for (auto offset = firstPage; offset < stepBytes; offset += pageSize)
            stepStart[offset] = 0;

        rowsTouched.store (end, std::memory_order_release);
    }
}

int RowPrefaulter::waitForRows (int rows) const
{
    const auto wanted = std::min (rows, numRows);
    auto touched = rowsTouched.load (std::memory_order_acquire);

    while (touched < wanted)
    {
        std::this_thread::yield();
        touched = rowsTouched.load (std::memory_order_acquire);
    }

    return touched;
}

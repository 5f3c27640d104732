/*
 * Captures what the screen shows for a component's desktop window and reads this process's working
 * set, on Windows. The capture copies the window into a GDI memory bitmap with BitBlt and reads
 * the bitmap back as 32-bit rows with GetDIBits, then builds a JUCE image from them. Both
 * functions report failure with an empty value: a null image when there is no window handle or the
 * read-back comes up short, and 0 bytes when the memory query fails.
 */
#include "WindowCapture.h"

#include <windows.h>
#include <psapi.h>

#include <vector>

juce::Image captureDesktopWindow (juce::Component& onDesktop)
{
    auto* window = static_cast<HWND> (onDesktop.getWindowHandle());

    if (window == nullptr)
        return {};

    const auto width = onDesktop.getWidth();
    const auto height = onDesktop.getHeight();

    // The window's pixels as the screen shows them, child windows (the plug-in's view) included.
    auto* windowDC = GetDC (window);
    auto* memoryDC = CreateCompatibleDC (windowDC);
    auto* bitmap = CreateCompatibleBitmap (windowDC, width, height);
    auto* previous = SelectObject (memoryDC, bitmap);
    // The bitmap must be selected into the memory DC for BitBlt to draw into it, and deselected
    // again before GetDIBits reads it.
    BitBlt (memoryDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    SelectObject (memoryDC, previous);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // One 32-bit value per pixel, top row first; with BI_RGB the top byte is unused, so the loop
    // below sets it to 0xff to make every pixel opaque.
    std::vector<juce::uint32> pixels ((size_t) (width * height));
    const auto rows = GetDIBits (memoryDC, bitmap, 0, (UINT) height, pixels.data(), &info, DIB_RGB_COLORS);

    DeleteObject (bitmap);
    DeleteDC (memoryDC);
    ReleaseDC (window, windowDC);

    // All GDI objects are already released, so an incomplete read-back can return here without
    // leaking; fewer rows than the height gives a null image.
    if (rows != height)
        return {};

    juce::Image image (juce::Image::RGB, width, height, false);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (0xff000000 | pixels[(size_t) (y * width + x)]));

    return image;
}

juce::int64 residentMemoryBytes()
{
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof (counters);

    // A failed query reports 0 bytes.
    if (! GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters)))
        return 0;

    return (juce::int64) counters.WorkingSetSize;
}

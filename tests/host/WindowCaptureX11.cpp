/*
 * Captures what the X server shows for a component's window and reads this process's resident
 * memory, on Linux. The capture opens its own display connection, reads the window's pixels with
 * XGetImage and copies them one by one into a JUCE RGB image. The image stays null when the
 * component has no window, the display cannot be opened or XGetImage fails. Memory comes from the
 * second field of /proc/self/statm multiplied by the page size.
 */
#include "WindowCapture.h"

#include <fstream>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

juce::Image captureDesktopWindow (juce::Component& onDesktop)
{
    const auto window = (::Window) (juce::pointer_sized_uint) onDesktop.getWindowHandle();

    if (window == 0)
        return {};

    // A connection of our own: the server composes what every client drew into the window.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    XSync (display, False);
    const auto width = onDesktop.getWidth();
    const auto height = onDesktop.getHeight();
    juce::Image image;

    if (auto* pixels = XGetImage (display, window, 0, 0, (unsigned int) width, (unsigned int) height,
                                  AllPlanes, ZPixmap))
    {
        image = juce::Image (juce::Image::RGB, width, height, false);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto p = XGetPixel (pixels, x, y);
                // Red, green and blue are taken from bits 16 to 23, 8 to 15 and 0 to 7 of each
                // pixel value.
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8),
                                                      (juce::uint8) p));
            }

        XDestroyImage (pixels);
    }

    XCloseDisplay (display);
    return image;
}

juce::int64 residentMemoryBytes()
{
    std::ifstream statm ("/proc/self/statm");
    juce::int64 totalPages = 0, residentPages = 0;
    // The first field of statm is the total size and the second the resident size, both in pages;
    // if the file cannot be read, both stay 0 and the result is 0.
    statm >> totalPages >> residentPages;
    return residentPages * (juce::int64) sysconf (_SC_PAGESIZE);
}

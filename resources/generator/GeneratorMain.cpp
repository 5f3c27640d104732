// Generates the editor's filmstrip picture: every frame of the face, stacked top to
// bottom, written as one baseline JPEG.
//
//   ZentrovFilmstripGenerator <output file> <directory of the DejaVu fonts>

#include <juce_graphics/juce_graphics.h>

#include "BaselineJpegWriter.h"
#include "FaceFonts.h"
#include "FaceLayout.h"
#include "FilmstripRenderer.h"

#include <iostream>

namespace
{
    constexpr int jpegQuality = 90;

    // The editor shows only the first frame outside the controls, so any difference
    // there would be lost art or a control painting beyond its rectangle.
    bool sameOutsideControls (const juce::Image& frame, const juce::Image& firstFrame)
    {
        static const auto controls = face::controlAreas();

        for (int y = 0; y < EditorLayout::height; ++y)
            for (int x = 0; x < EditorLayout::width; ++x)
                if (! controls.containsPoint (juce::Point<int> (x, y))
                      && frame.getPixelAt (x, y) != firstFrame.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** Returns what went wrong, or an empty string. */
    juce::String writeFilmstrip (const juce::File& output, const FaceFonts& fonts)
    {
        const FilmstripRenderer renderer (fonts);
        BaselineJpegWriter writer (output, EditorLayout::width, EditorLayout::height * EditorLayout::numFrames, jpegQuality);

        if (! writer.isOpen())
            return "could not open " + output.getFullPathName();

        const auto firstFrame = renderer.renderFrame (0);

        for (int index = 0; index < EditorLayout::numFrames; ++index)
        {
            const auto frame = renderer.renderFrame (index);

            if (! sameOutsideControls (frame, firstFrame))
                return "frame " + juce::String (index) + " differs from the first outside the controls";

            writer.appendRows (frame);
        }

        return writer.finish() ? juce::String() : "could not write " + output.getFullPathName();
    }
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " <output file> <font directory>\n";
        return 2;
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const FaceFonts fonts (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (! fonts.isValid())
    {
        std::cerr << "the DejaVu fonts were not found in " << argv[2] << "\n";
        return 1;
    }

    if (const auto error = writeFilmstrip (output, fonts); error.isNotEmpty())
    {
        std::cerr << error << "\n";
        return 1;
    }

    return 0;
}

// The product's output against the committed reference (tests/data): any change to the
// arithmetic of the signal path shows here, with the setting, channel and frame where the
// output first differs. The hosted tests compare the built modules with the same file.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "ReferenceOutput.h"

using namespace enginetest;

// Bit for bit where the C maths library is the one that rendered the reference.
TEST (ReferenceOutput, TheProductRendersTheCommittedReference)
{
    for (const auto& report : referenceoutput::differencesFromFile (ZENTROV_REFERENCE_OUTPUT_FILE,
                                                                    [] { return std::make_unique<Processor>(); },
                                                                    referenceoutput::toleranceForThisBuild))
        ADD_FAILURE() << report;
}

TEST (ReferenceOutput, ParameterIndicesNameTheProductsParameters)
{
    namespace index = referenceoutput::parameterIndex;
    Processor processor;

    const auto idAt = [&processor] (int i)
    {
        return dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[i])->paramID;
    };

    EXPECT_EQ (idAt (index::enable), "enable");
    EXPECT_EQ (idAt (index::lowCut), "lowcut");
    EXPECT_EQ (idAt (index::highCut), "highcut");
    EXPECT_EQ (idAt (index::internalGain), "int.gain");

    for (int band = 1; band <= 4; ++band)
    {
        const juce::String n (band);
        EXPECT_EQ (idAt (index::level (band)), "level" + n);
        EXPECT_EQ (idAt (index::drive (band)), "drive" + n);
        EXPECT_EQ (idAt (index::frequency (band)), "freq" + n);
        EXPECT_EQ (idAt (index::bandwidth (band)), "bandw" + n);
        EXPECT_EQ (idAt (index::mode (band)), "mode" + n);
        EXPECT_EQ (idAt (index::solo (band)), "solo" + n);
    }
}

TEST (ReferenceOutput, ComparisonNamesTheFirstDifferingSampleAndItsSize)
{
    const referenceoutput::Setting setting { "example", {} };
    std::vector<float> expected ((size_t) (2 * referenceoutput::numFrames), 0.5f);
    auto actual = expected;

    EXPECT_EQ (referenceoutput::compare (setting, actual, expected), "");

    actual[(size_t) referenceoutput::numFrames + 7] = std::nextafter (0.5f, 1.0f);
    actual[(size_t) referenceoutput::numFrames + 9] = 0.25f;
    const auto report = referenceoutput::compare (setting, actual, expected);
    EXPECT_NE (report.find ("setting \"example\": 2 of 4096 samples differ"), std::string::npos) << report;
    EXPECT_NE (report.find ("First at right channel, frame 7: expected 0.5 (bits 3f000000), "
                            "got 0.50000006 (bits 3f000001), difference 5.96e-08 (1 float steps)"),
               std::string::npos) << report;
    EXPECT_NE (report.find ("Largest difference 0.25 at right channel, frame 9"), std::string::npos) << report;

    // A tolerance relative to the sample lets the one-step difference pass.
    const auto tolerant = referenceoutput::compare (setting, actual, expected, 1.0e-6);
    EXPECT_NE (tolerant.find ("1 of 4096 samples differ"), std::string::npos) << tolerant;
    EXPECT_NE (tolerant.find ("within 1e-06 x the sample, or x the RMS level 0.5"), std::string::npos) << tolerant;

    actual[0] = -0.0f;
    expected[0] = 0.0f;
    EXPECT_NE (referenceoutput::compare (setting, actual, expected).find ("3 of 4096"), std::string::npos)
        << "a zero of the other sign is another bit pattern";
}

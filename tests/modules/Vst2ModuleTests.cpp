// The VST 2.4 module as a host sees it: loaded as a library, started through its entry
// points with a host callback of this test, and asked through its effect dispatcher.
// In the 32-bit tree this is the "Zentrov Vorantis EQ 32bit" deliverable.

#include <gtest/gtest.h>

#include "ModuleLibrary.h"
#include "Vst2Module.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using namespace vst2test;

    // Answers zero to every opcode, the version query included, so the module meets a host that
    // reports no VST version.
    VstIntPtr hostAnsweringNothing (AEffect*, int, int, VstIntPtr, void*, float)
    {
        return 0;
    }

    // Parameterised by the name of the exported entry point, so every TEST_P below runs once
    // through "VSTPluginMain" and once through "main". The library handle is shared by the whole
    // suite, while entry and effect are set for each test.
    class Vst2Module : public ::testing::TestWithParam<const char*>
    {
    protected:
        // A failure here would only skip the tests: SetUp reports it instead.
        static void SetUpTestSuite()
        {
            // Opened once, before the first test of the suite; the reason for a failure is kept in
            // loadError for SetUp to print.
            handle = moduletest::openModule (ZENTROV_MODULE_PATH, loadError);
        }

        static void TearDownTestSuite()
        {
            if (handle != nullptr)
                moduletest::closeModule (handle);

            // Reset so that a repeated run of the suite in the same process opens the module again
            // instead of reusing a closed handle.
            handle = nullptr;
        }

        void SetUp() override
        {
            ASSERT_NE (handle, nullptr) << loadError;
            entry = reinterpret_cast<EntryProc> (moduletest::findExport (handle, GetParam()));
            ASSERT_NE (entry, nullptr) << GetParam();
        }

        void TearDown() override
        {
            // Only tests that called startEffect have an effect, and close is sent to it before
            // the fixture goes away.
            if (effect != nullptr)
                effect->dispatcher (effect, opcode::close, 0, 0, nullptr, 0.0f);
        }

        void startEffect()
        {
            // The callback answers 2400 to the version query; HostWithoutVersionGetsNoEffect
            // expects no effect from the entry point without that answer.
            effect = entry (hostAnsweringVersion);
            ASSERT_NE (effect, nullptr);
            effect->dispatcher (effect, opcode::open, 0, 0, nullptr, 0.0f);
        }

        VstIntPtr dispatch (int op, void* ptr = nullptr)
        {
            return effect->dispatcher (effect, op, 0, 0, ptr, 0.0f);
        }

        static inline void* handle = nullptr;
        static inline std::string loadError;
        EntryProc entry = nullptr;
        AEffect* effect = nullptr;
    };

    std::string entryName (const ::testing::TestParamInfo<const char*>& info)
    {
        return info.param;
    }
}

INSTANTIATE_TEST_SUITE_P (EntryPoints, Vst2Module, ::testing::Values ("VSTPluginMain", "main"), entryName);

TEST_P (Vst2Module, HostWithoutVersionGetsNoEffect)
{
    // No effect is made here, so TearDown finds effect null and sends no close.
    EXPECT_EQ (entry (hostAnsweringNothing), nullptr);
}

TEST_P (Vst2Module, EffectRecordCarriesTheIdentity)
{
    startEffect();

    EXPECT_EQ (effect->magic, 0x56737450);        // 'VstP'
    EXPECT_EQ (effect->numPrograms, 1);
    // The same count as the product parameters in the VST3 controller tests, where the wrapper's
    // bypass is added as a 29th.
    EXPECT_EQ (effect->numParams, 28);
    EXPECT_EQ (effect->numInputs, 2);
    EXPECT_EQ (effect->numOutputs, 2);
    EXPECT_EQ (effect->flags, 0x231);             // editor, replacing, chunks, no sound in stop
    EXPECT_EQ (effect->initialDelay, 0);
    EXPECT_EQ (effect->uniqueID, 0x56716C78);     // 'Vqlx'
    EXPECT_EQ (effect->version, 0x10000);
    EXPECT_NE (effect->processReplacing, nullptr);
}

TEST_P (Vst2Module, DispatcherAnswersIdentityRequests)
{
    startEffect();
    // The sample rate goes in opt and the block size in value, both before the queries, as in a
    // host's setup.
    effect->dispatcher (effect, opcode::setSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher (effect, opcode::setBlockSize, 0, 512, nullptr, 0.0f);

    EXPECT_EQ (dispatch (opcode::getPlugCategory), 1);
    EXPECT_EQ (dispatch (opcode::getVendorVersion), 0x10000);
    EXPECT_EQ (dispatch (opcode::getVstVersion), 2400);
    EXPECT_EQ (dispatch (opcode::identify), 0x4E764566); // "NvEf"
    EXPECT_EQ (dispatch (opcode::getTailSize), 0);
}

TEST_P (Vst2Module, NameTextsStayWithin65Bytes)
{
    startEffect();

    const struct { int op; const char* text; } requests[] = {
        { opcode::getEffectName,    "Zentrov Vorantis EQ" },
        { opcode::getProductString, "Zentrov Vorantis EQ" },
        { opcode::getVendorString,  "Zentrov" },
    };

    for (const auto& request : requests)
    {
        SCOPED_TRACE (request.op);
        // Every byte starts as 0x7F, so a byte from index 65 on that no longer holds it was
        // written by the module.
        char buffer[256];
        std::memset (buffer, 0x7F, sizeof (buffer));

        EXPECT_EQ (dispatch (request.op, buffer), 1);
        EXPECT_STREQ (buffer, request.text);

        // ASSERT ends the test at the first overwritten byte rather than reporting each of up to
        // 191 of them.
        for (size_t i = 65; i < sizeof (buffer); ++i)
            ASSERT_EQ (buffer[i], 0x7F) << "written beyond the 65-byte bound at " << i;
    }
}

TEST_P (Vst2Module, CanDoAnswers)
{
    startEffect();

    // Answers are compared as 32-bit unsigned values, so -1 stands here as 0xFFFFFFFF; the empty
    // text must answer 0.
    const struct { const char* text; std::uint32_t answer; } table[] = {
        { "receiveVstEvents",       (std::uint32_t) -1 },
        { "receiveVstMidiEvent",    (std::uint32_t) -1 },
        { "receiveVstMidiEvents",   (std::uint32_t) -1 },
        { "sendVstEvents",          (std::uint32_t) -1 },
        { "sendVstMidiEvent",       (std::uint32_t) -1 },
        { "sendVstMidiEvents",      (std::uint32_t) -1 },
        { "receiveVstTimeInfo",     1 },
        { "conformsToWindowRules",  1 },
        { "supportsViewDpiScaling", 1 },
        { "bypass",                 1 },
        { "openCloseAnyThread",     (std::uint32_t) -1 },
        { "MPE",                    0 },
        { "hasCockosExtensions",    0xBEEF0000u },
        { "hasCockosViewAsConfig",  0 },
        { "offline",                0 },
        { "",                       0 },
    };

    // The texts are string literals handed over as the non-const ptr, so the module must only read
    // them.
    for (const auto& row : table)
    {
        // Hosts compare the 32-bit answer; a 64-bit module sign-extends it.
        const auto answer = (std::uint32_t) dispatch (opcode::canDo, const_cast<char*> (row.text));
        EXPECT_EQ (answer, row.answer) << '"' << row.text << '"';
    }
}

TEST_P (Vst2Module, ValueTextsUseTheDeliverablesPrecision)
{
    startEffect();

    // "Bass drive" at 0.005: 100 * x is 0.5 exactly in single precision but just
    // below it in double precision, which the 32-bit deliverable uses.
    constexpr int bassDrive = 5;
    effect->setParameter (effect, bassDrive, 0.005f);

    char text[64] = {};
    effect->dispatcher (effect, opcode::getParamDisplay, bassDrive, 0, text, 0.0f);
    // Traced: the 64-bit build gets 100 * 0.005f as exactly 0.5 and shows "1 %", while the 32-bit
    // deliverable gets a value just below 0.5 and shows "0 %".
    EXPECT_STREQ (text, ZENTROV_32BIT_DELIVERABLE ? "0 %" : "1 %");
}

TEST_P (Vst2Module, HostBypassPassesTheDryInputUntilItIsLifted)
{
    // The same count is announced through setBlockSize, so processReplacing never gets more
    // samples than the module was told of.
    constexpr int blockSize = 256;
    startEffect();
    effect->dispatcher (effect, opcode::setSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher (effect, opcode::setBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher (effect, opcode::mainsChanged, 0, 1, nullptr, 0.0f);

    std::vector<float> input[2], output[2];

    for (int channel = 0; channel < 2; ++channel)
    {
        input[channel].resize (blockSize);
        output[channel].resize (blockSize);

        // A sine of amplitude 0.25 whose phase is offset by one radian per channel, so sample 0 is
        // 0 on channel 0 and about 0.21 on channel 1.
        for (int i = 0; i < blockSize; ++i)
            input[channel][(size_t) i] = 0.25f * std::sin (0.07f * (float) i + (float) channel);
    }

    // Whether the next block leaves the module exactly as it went in.
    const auto nextBlockIsDry = [&]
    {
        float* in[] = { input[0].data(), input[1].data() };
        float* out[] = { output[0].data(), output[1].data() };
        effect->processReplacing (effect, in, out, blockSize);
        // Exact comparison of whole vectors: a difference in any one sample, however small, counts
        // as coloured.
        return output[0] == input[0] && output[1] == input[1];
    };

    const auto setBypass = [this] (VstIntPtr on)
    {
        return effect->dispatcher (effect, opcode::setBypass, 0, on, nullptr, 0.0f);
    };

    // Each check processes the same input afresh, so only the bypass state differs between the
    // three blocks.
    EXPECT_FALSE (nextBlockIsDry()) << "the equaliser should colour the signal";
    setBypass (1);
    EXPECT_TRUE (nextBlockIsDry()) << "a host's bypass request was ignored";
    setBypass (0);
    EXPECT_FALSE (nextBlockIsDry()) << "the bypass was not lifted";
}

TEST (Vst2ModuleFile, IsNamedForItsDeliverable)
{
    const std::string path = ZENTROV_MODULE_PATH;
    // The leading slash makes the name match a whole last path component, not just the end of a
    // longer name.
    const std::string expectedName = std::string (ZENTROV_32BIT_DELIVERABLE ? "/Zentrov Vorantis EQ 32bit"
                                                                            : "/Zentrov Vorantis EQ")
                                     + moduletest::moduleExtension;

    // Checked first: with a shorter path the subtraction below would wrap and substr would throw
    // out_of_range.
    ASSERT_GE (path.size(), expectedName.size());
    EXPECT_EQ (path.substr (path.size() - expectedName.size()), expectedName);
    // The pointer width ties the build to the deliverable flag: 4 bytes in the 32-bit tree, 8
    // otherwise.
    EXPECT_EQ (sizeof (void*), ZENTROV_32BIT_DELIVERABLE ? 4u : 8u);
}

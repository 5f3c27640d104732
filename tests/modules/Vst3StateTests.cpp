// The VST3 component's state as a host hands it over: through the host's stream, which
// may return fewer bytes a read than asked and may or may not tell its size.

#include "Vst3MemoryStream.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstcomponent.h>

#include <fstream>
#include <iterator>

using namespace Steinberg;
using namespace zentrov::moduletests;

namespace
{
    // A missing file yields an empty vector, which the size assertion in the test then reports.
    std::vector<uint8_t> readFixture (const char* name)
    {
        std::ifstream file (std::string (ZENTROV_STATE_FIXTURES "/") + name, std::ios::binary);
        return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
    }

    /** A saved block whose document holds drive1 = 0.25 and many foreign keys: about 580 KB. */
    std::vector<uint8_t> largeState()
    {
        // drive1 comes first and the foreign keys follow it, so a load cut short keeps drive1 but
        // loses the last key.
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings drive1=\"0.2500\"";

        // Keys run from k100000 to k119999, so the last one is k119999 with value 19999, the text
        // the test searches for.
        for (int i = 0; i < 20000; ++i)
            text += " k" + std::to_string (100000 + i) + "=\"value " + std::to_string (i) + "\"";

        text += " studio_note=\"Tom &amp; Jerry\"/>";

        // The block is the tag VC2!, a 32-bit text length with its lowest byte first, the text,
        // and then one zero byte.
        std::vector<uint8_t> block { 'V', 'C', '2', '!' };

        for (int i = 0; i < 4; ++i)
            block.push_back ((uint8_t) (text.size() >> (8 * i)));

        block.insert (block.end(), text.begin(), text.end());
        block.push_back (0);
        return block;
    }

    std::string documentOf (const std::vector<uint8_t>& state)
    {
        // Nine bytes is the smallest block: the tag, the length and the trailing zero.
        if (state.size() < 9 || std::memcmp (state.data(), "VC2!", 4) != 0)
            return "<no saved block>";

        const auto length = (size_t) state[4] | ((size_t) state[5] << 8) | ((size_t) state[6] << 16) | ((size_t) state[7] << 24);
        // The length is clamped to the size minus 9, so an overlong length cannot run past the
        // block and the trailing zero is left out. For example, a 100-byte block stating 200
        // yields 91 characters.
        return std::string (state.begin() + 8, state.begin() + 8 + (long) std::min (length, state.size() - 9));
    }

    class Vst3ComponentState : public Vst3Module
    {
    protected:
        /** What a new component saves after loading the state through the given stream. */
        std::string loadThenSave (const std::vector<uint8_t>& state, StreamBehaviour behaviour)
        {
            auto* component = createObject<Vst::IComponent> (audioModuleClass, Vst::IComponent_iid);

            if (component == nullptr || component->initialize (nullptr) != kResultOk)
                return "<no component>";

            Vst3MemoryStream input (state.data(), state.size(), behaviour);
            // The result is kept, but getState, terminate and release run on every path after
            // initialize succeeds.
            const auto loaded = component->setState (&input);

            Vst3MemoryStream saved;
            component->getState (&saved);
            component->terminate();
            component->release();

            // Only kResultTrue counts as loaded; any other result becomes the failure text.
            return loaded == kResultTrue ? documentOf (saved.bytes) : "<setState failed>";
        }
    };
}

TEST_F (Vst3ComponentState, LoadsThroughStreamsThatReturnFewerBytesThanAsked)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> state;
        std::string lastKey;
    };

    const Case states[] {
        { "vst3-saved.bin", readFixture ("vst3-saved.bin"), " studio_note=\"Tom &amp; Jerry\"" },
        { "580 KB of keys", largeState(), " k119999=\"value 19999\"" },
    };

    // Two states, two sizeable settings and four read caps give 16 loads in all.
    for (const auto& [name, state, lastKey] : states)
    {
        // Catches an empty or missing fixture and ensures that a cap of 100 bytes needs several
        // reads.
        ASSERT_GT (state.size(), 700u) << name;

        for (const auto sizeable : { true, false })
        {
            for (const auto maxBytesPerRead : { 1, 100, 4096, INT32_MAX })
            {
                SCOPED_TRACE (std::string (name) + ", at most " + std::to_string (maxBytesPerRead) + " bytes a read, "
                              + (sizeable ? "with" : "without") + " ISizeableStream");

                const auto saved = loadThenSave (state, { maxBytesPerRead, sizeable });
                EXPECT_NE (saved.find (" drive1=\"0.2500\""), std::string::npos) << saved.substr (0, 200);
                // Present only if every read up to the end of the block was joined together.
                EXPECT_NE (saved.find (lastKey), std::string::npos) << "the keys did not come back";
            }
        }
    }
}

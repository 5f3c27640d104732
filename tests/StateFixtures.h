#pragma once

// The saved states of tests/data/states (made by make_states.py there), with what loading
// each one must give. Every state holds drive1 = 0.25 and the foreign key named here,
// unless its document cannot be read: then nothing of it is loaded.

#include <ostream>
#include <string>

namespace statetest
{
    struct StateFixture
    {
        const char* file;
        bool holdsOurSettings;
        const char* key;
    };

    inline constexpr StateFixture stateFixtures[] {
        // Our block and the VST3 wrapper's private data after it: intact, then damaged.
        { "vst3-saved.bin", true, "studio_note" },
        { "vst3-trailer-size-0x80000000.bin", true, "studio_note" },
        { "vst3-trailer-size-all-ones.bin", true, "studio_note" },
        { "vst3-trailer-deep-tree.bin", true, "studio_note" },
        { "vst3-trailer-deep-array.bin", true, "studio_note" },
        { "vst3-trailer-many-properties.bin", true, "studio_note" },
        { "vst3-trailer-many-children.bin", true, "studio_note" },
        { "vst3-trailer-long-array.bin", true, "studio_note" },
        { "vst3-trailer-huge-binary.bin", true, "studio_note" },
        { "vst3-trailer-bypass-lead-byte.bin", true, "studio_note" },
        // Our block alone.
        { "state-many-attributes.bin", true, "k009999" },
        { "state-many-entities.bin", true, "long_note" },
        { "state-deep-nesting.bin", true, "studio_note" },
        { "state-instruction-then-text.bin", true, "studio_note" },
        { "state-self-referring-entity.bin", false, "studio_note" },
        { "state-cut-hex-reference.bin", false, "studio_note" },
    };

    /** How a test's report names the fixture. */
    inline void PrintTo (const StateFixture& fixture, std::ostream* out)
    {
        *out << fixture.file;
    }

    /** A test name part made of a fixture's file name: its letters and digits. */
    inline std::string fixtureName (const StateFixture& fixture)
    {
        std::string name;

        for (const auto* c = fixture.file; *c != 0 && *c != '.'; ++c)
            if ((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))
                name += *c;

        return name;
    }
}

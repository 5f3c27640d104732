// What the VST3 edit controller shows a host once it is connected to its component:
// the product's parameters under their hashed IDs, the wrapper's bypass parameter and
// one unit with one program list.

#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <vector>

using namespace Steinberg;
using namespace zentrov::moduletests;

namespace
{
    struct ExpectedParameter
    {
        std::string id, title;
    };

    // Lists the 28 expected parameters in the controller's order: four global ones, then six for
    // each of the four bands, e.g. id "drive2" with title "Low mid drive".
    std::vector<ExpectedParameter> productParameters()
    {
        std::vector<ExpectedParameter> parameters {
            { "enable", "Enable plugin" },
            { "lowcut", "Low cut frequency" },
            { "highcut", "High cut frequency" },
            { "int.gain", "Internal gain level" },
        };

        const char* bands[] = { "Bass", "Low mid", "High mid", "Treble" };
        const char* words[][2] = { { "level", " level" }, { "drive", " drive" }, { "freq", " frequency" },
                                   { "bandw", " bandwidth" }, { "mode", " mode" }, { "solo", " solo" } };

        for (int band = 0; band < 4; ++band)
            for (const auto& word : words)
                parameters.push_back ({ word[0] + std::to_string (band + 1), bands[band] + std::string (word[1]) });

        return parameters;
    }

    // h = 31 * h + c over the characters, top bit cleared.
    Vst::ParamID hashedParameterId (const std::string& id)
    {
        // uint32 arithmetic wraps modulo 2^32; for "ab" the hash is 31 * 97 + 98 = 3105.
        uint32 hash = 0;

        for (unsigned char c : id)
            hash = 31 * hash + c;

        // Clearing bit 31 keeps every ID at most 0x7FFFFFFF.
        return hash & 0x7FFFFFFF;
    }

    /** A component and a controller from the factory, initialised and connected to
        each other directly, as hosts connect them. */
    class Vst3Controller : public Vst3Module
    {
    protected:
        void SetUp() override
        {
            Vst3Module::SetUp();
            // An ASSERT in the base SetUp returns only from that call, so its fatal failure is
            // checked here before the factory is used.
            ASSERT_FALSE (HasFatalFailure());

            component = createObject<Vst::IComponent> (audioModuleClass, Vst::IComponent_iid);
            controller = createObject<Vst::IEditController> (controllerClass, Vst::IEditController_iid);
            ASSERT_TRUE (component != nullptr && controller != nullptr);
            // Both are initialised without a host context, before they are connected.
            ASSERT_EQ (component->initialize (nullptr), kResultOk);
            ASSERT_EQ (controller->initialize (nullptr), kResultOk);

            componentConnection = queryInterface<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
            controllerConnection = queryInterface<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);
            ASSERT_TRUE (componentConnection != nullptr && controllerConnection != nullptr);
            // Connected in both directions, each side given the other.
            ASSERT_EQ (componentConnection->connect (controllerConnection), kResultOk);
            ASSERT_EQ (controllerConnection->connect (componentConnection), kResultOk);
        }

        void TearDown() override
        {
            // Both directions are undone before any reference is released.
            if (componentConnection != nullptr && controllerConnection != nullptr)
            {
                controllerConnection->disconnect (componentConnection);
                componentConnection->disconnect (controllerConnection);
            }

            // The connection pointers from queryInterface hold references of their own, released
            // apart from component and controller.
            for (FUnknown* connection : { (FUnknown*) componentConnection, (FUnknown*) controllerConnection })
                if (connection != nullptr)
                    connection->release();

            if (controller != nullptr)
            {
                // terminate pairs with initialize and comes before release; the base TearDown runs
                // last.
                controller->terminate();
                controller->release();
            }

            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }

            Vst3Module::TearDown();
        }

        Vst::IComponent* component = nullptr;
        Vst::IEditController* controller = nullptr;
        Vst::IConnectionPoint* componentConnection = nullptr;
        Vst::IConnectionPoint* controllerConnection = nullptr;
    };
}

TEST_F (Vst3Controller, ParametersCarryHashedIdsAndTheWrappersBypass)
{
    const auto expected = productParameters();
    ASSERT_EQ (expected.size(), 28u);
    // 29: the 28 product parameters, then the wrapper's bypass at index 28.
    ASSERT_EQ (controller->getParameterCount(), 29);

    for (int32 index = 0; index < 28; ++index)
    {
        SCOPED_TRACE (expected[(size_t) index].id);
        Vst::ParameterInfo info {};
        ASSERT_EQ (controller->getParameterInfo (index, info), kResultOk);

        // Each ID is the hash of the id text, not its index.
        EXPECT_EQ (info.id, hashedParameterId (expected[(size_t) index].id));
        EXPECT_EQ (fromUtf16 (info.title), expected[(size_t) index].title);
        EXPECT_EQ (info.unitId, Vst::kRootUnitId);
        // Neither the bypass flag nor the program change flag may be set on a product parameter.
        EXPECT_EQ (info.flags & (Vst::ParameterInfo::kIsBypass | Vst::ParameterInfo::kIsProgramChange), 0);
    }

    Vst::ParameterInfo bypass {};
    ASSERT_EQ (controller->getParameterInfo (28, bypass), kResultOk);
    EXPECT_EQ (bypass.id, 0x62797073u); // "byps"
    EXPECT_EQ (fromUtf16 (bypass.title), "Bypass");
    EXPECT_NE (bypass.flags & Vst::ParameterInfo::kIsBypass, 0);
}

TEST_F (Vst3Controller, OneRootUnitWithOneFactoryPresetList)
{
    // queryInterface adds a reference, released at the end of the test.
    auto* units = queryInterface<Vst::IUnitInfo> (controller, Vst::IUnitInfo_iid);
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getUnitCount(), 1);
    Vst::UnitInfo unit {};
    ASSERT_EQ (units->getUnitInfo (0, unit), kResultTrue);
    EXPECT_EQ (unit.id, Vst::kRootUnitId);
    EXPECT_EQ (fromUtf16 (unit.name), "Root Unit");

    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    // The unit names its program list by this ID.
    EXPECT_EQ (list.id, unit.programListId);
    EXPECT_EQ (fromUtf16 (list.name), "Factory Presets");
    EXPECT_EQ (list.programCount, 1);

    Vst::String128 programName {};
    // Preset to 'x' so that an empty name shows the module wrote the terminator.
    programName[0] = 'x';
    EXPECT_EQ (units->getProgramName (list.id, 0, programName), kResultTrue);
    EXPECT_EQ (fromUtf16 (programName), "");

    units->release();
}

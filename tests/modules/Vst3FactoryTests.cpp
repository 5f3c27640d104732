// The VST3 module as a host sees it: loaded as a library, asked for its factory, and
// read through the VST3 SDK's interface declarations only (no JUCE in this program).

#include "Vst3MemoryStream.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

using namespace Steinberg;
using namespace zentrov::moduletests;

namespace Steinberg
{
    /** As the VST3 SDK declares it from 3.7.5 on (later than the SDK that JUCE 7.0.5
        bundles): the older plug-ins that a plug-in replaces, as JSON. Under the SDK's name,
        so that UBSan's type check knows the module's object as one. */
    class IPluginCompatibility : public FUnknown
    {
    public:
        // The only method: writes the compatibility list as JSON into the given stream.
        virtual tresult PLUGIN_API getCompatibilityJSON (IBStream* stream) = 0;
    };
}

namespace
{
    // The interface ID, built from four 32-bit words by classIdFromWords.
    const ClassId pluginCompatibilityIid = classIdFromWords (0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);

    // One row per factory class; the table's order must match the factory's indices, since the
    // tests below index it by position.
    struct ExpectedClass
    {
        const char* category;
        // Refers to the class ID constants rather than copying them.
        const ClassId& id;
        const char* subCategories;
        const char* interfaceToCreate;
    };

    const ExpectedClass expectedClasses[] = {
        { "Audio Module Class",         audioModuleClass,   "Fx|Filter", Vst::IComponent_iid },
        { "Component Controller Class", controllerClass,    "Fx|Filter", Vst::IEditController_iid },
        { "Plugin Compatibility Class", compatibilityClass, "",          tuidOf (pluginCompatibilityIid) },
    };
}

TEST_F (Vst3Module, LivesInTheBundleLayoutOfItsPlatform)
{
    const std::string path = ZENTROV_MODULE_PATH;
   #if _WIN32
    // The expected tail uses forward slashes on every platform, so the module path must too.
    const std::string expectedTail = "/Zentrov Vorantis EQ.vst3/Contents/x86_64-win/Zentrov Vorantis EQ.vst3";
   #else
    const std::string expectedTail = "/Zentrov Vorantis EQ.vst3/Contents/x86_64-linux/Zentrov Vorantis EQ.so";
   #endif

    // Checked first so that a shorter path cannot make the subtraction below wrap and substr
    // throw.
    ASSERT_GE (path.size(), expectedTail.size());
    EXPECT_EQ (path.substr (path.size() - expectedTail.size()), expectedTail);
}

TEST_F (Vst3Module, ExportsTheEntryPointsOfItsPlatform)
{
    // moduleEntryName and moduleExitName hold the platform's own entry and exit names.
    for (const char* name : { "GetPluginFactory", moduleEntryName, moduleExitName })
        EXPECT_NE (moduletest::findExport (handle, name), nullptr) << name;

    // The entry succeeded in SetUp; a further entry and exit pair is counted.
    EXPECT_TRUE (enterModule (handle));
    EXPECT_TRUE (exitModule (handle));
}

TEST_F (Vst3Module, FactoryInfoNamesTheVendor)
{
    PFactoryInfo info;
    // Filled with 0x55 so any field the factory does not write fails the checks instead of passing
    // as zeros; even the empty email must be written as a terminator.
    std::memset (&info, 0x55, sizeof (info));
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "Zentrov");
    EXPECT_STREQ (info.url, "zentrov.example");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16); // kUnicode
}

TEST_F (Vst3Module, ListsTheAudioModuleTheControllerAndTheCompatibilityClass)
{
    auto* factory2 = queryInterface<IPluginFactory2> (factory, IPluginFactory2_iid);
    ASSERT_NE (factory2, nullptr);

    // The count must equal the table's size, since the loop indexes the table with the factory's
    // index.
    ASSERT_EQ (factory2->countClasses(), (int32) std::size (expectedClasses));

    for (int32 index = 0; index < factory2->countClasses(); ++index)
    {
        SCOPED_TRACE ("class " + std::to_string (index));
        const auto& expected = expectedClasses[index];

        PClassInfo2 info;
        // The same 0x55 fill as for the factory info.
        std::memset (&info, 0x55, sizeof (info));
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);

        // classIdOf turns the 16 raw bytes into a ClassId for comparison.
        EXPECT_EQ (classIdOf (info.cid), expected.id);
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF); // kManyInstances
        EXPECT_STREQ (info.category, expected.category);
        EXPECT_STREQ (info.name, "Zentrov Vorantis EQ");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_STREQ (info.subCategories, expected.subCategories);
        EXPECT_STREQ (info.vendor, "Zentrov");
        EXPECT_STREQ (info.version, "1.0.0");
        // The SDK that JUCE 7.0.5 bundles and the module was built with.
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");

        // The plain form of the same entry.
        PClassInfo plain;
        // The plain form is not prefilled; its fields are compared with the PClassInfo2 just read.
        ASSERT_EQ (factory2->getClassInfo (index, &plain), kResultOk);
        EXPECT_EQ (classIdOf (plain.cid), classIdOf (info.cid));
        EXPECT_EQ (plain.cardinality, info.cardinality);
        EXPECT_STREQ (plain.category, info.category);
        EXPECT_STREQ (plain.name, info.name);
    }

    factory2->release();
}

TEST_F (Vst3Module, AudioModuleClassIdBytes)
{
    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (0, &info), kResultOk);

   #if _WIN32
    // On Windows the first four bytes, and each of the next two pairs, come in reverse order of
    // the other platforms; the last eight bytes match.
    const ClassId expected { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA,
                             'K', 'z', 'v', 'm', 'V', 'q', 'l', 'x' };
   #else
    const ClassId expected { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB,
                             'K', 'z', 'v', 'm', 'V', 'q', 'l', 'x' };
   #endif
    EXPECT_EQ (classIdOf (info.cid), expected);
}

TEST_F (Vst3Module, UnicodeClassInfoCarriesTheSameTexts)
{
    // Also adds a reference, released after the loop.
    auto* factory3 = queryInterface<IPluginFactory3> (factory, IPluginFactory3_iid);
    ASSERT_NE (factory3, nullptr);

    for (int32 index = 0; index < factory3->countClasses(); ++index)
    {
        PClassInfo2 info;
        PClassInfoW wide;
        ASSERT_EQ (factory3->getClassInfo2 (index, &info), kResultOk);
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &wide), kResultOk);

        EXPECT_EQ (classIdOf (wide.cid), classIdOf (info.cid));
        EXPECT_EQ (wide.cardinality, info.cardinality);
        EXPECT_STREQ (wide.category, info.category);
        // Texts the wide form holds as UTF-16 are converted before comparing; category and
        // subCategories are narrow in both forms.
        EXPECT_EQ (fromUtf16 (wide.name), info.name);
        EXPECT_EQ (wide.classFlags, info.classFlags);
        EXPECT_STREQ (wide.subCategories, info.subCategories);
        EXPECT_EQ (fromUtf16 (wide.vendor), info.vendor);
        EXPECT_EQ (fromUtf16 (wide.version), info.version);
        EXPECT_EQ (fromUtf16 (wide.sdkVersion), info.sdkVersion);
    }

    factory3->release();
}

TEST_F (Vst3Module, EachFactoryCallGivesANewFactoryWithIdenticalInformation)
{
    auto* second = callGetPluginFactory();
    ASSERT_NE (second, nullptr);
    // A new object on each call, not the same factory handed out twice.
    EXPECT_NE (second, factory);

    PFactoryInfo firstInfo, secondInfo;
    ASSERT_EQ (factory->getFactoryInfo (&firstInfo), kResultOk);
    // Released before the second factory is read, so the second must work without the first.
    factory->release();
    factory = nullptr;

    ASSERT_EQ (second->getFactoryInfo (&secondInfo), kResultOk);
    // memcmp compares every byte of the structs, not only the strings up to their terminators.
    EXPECT_EQ (std::memcmp (&firstInfo, &secondInfo, sizeof (PFactoryInfo)), 0);

    auto* third = callGetPluginFactory();
    ASSERT_NE (third, nullptr);
    EXPECT_NE (third, second);
    ASSERT_EQ (second->countClasses(), third->countClasses());

    for (int32 index = 0; index < second->countClasses(); ++index)
    {
        PClassInfo a, b;
        ASSERT_EQ (second->getClassInfo (index, &a), kResultOk);
        ASSERT_EQ (third->getClassInfo (index, &b), kResultOk);
        EXPECT_EQ (std::memcmp (&a, &b, sizeof (PClassInfo)), 0);
    }

    // Each creates objects on its own; the ASan tree finds any of them left unreleased.
    for (auto* each : { second, third })
    {
        // This overload of createObject asks the given factory, not the fixture's.
        auto* component = createObject<Vst::IComponent> (*each, audioModuleClass, Vst::IComponent_iid);
        EXPECT_NE (component, nullptr);

        if (component != nullptr)
            component->release();
    }

    // Both factories are released after every object they made.
    second->release();
    third->release();
}

TEST_F (Vst3Module, EachClassCreatesItsObject)
{
    for (const auto& expected : expectedClasses)
    {
        SCOPED_TRACE (expected.category);
        // Asked for the interface its category calls for: IComponent, IEditController or the
        // compatibility interface.
        auto* object = createObject<FUnknown> (expected.id, expected.interfaceToCreate);
        ASSERT_NE (object, nullptr);
        object->release();
    }
}

TEST_F (Vst3Module, ComponentOffersJucesInternalProcessorInterface)
{
    // An ID built by productClassId from these two words, passed below as a pointer to its bytes.
    const auto internalInterface = productClassId (0x0101ABAB, 0xABCDEF01);

    auto* component = createObject<Vst::IComponent> (audioModuleClass, Vst::IComponent_iid);
    ASSERT_NE (component, nullptr);

    auto* processor = queryInterface<FUnknown> (component, reinterpret_cast<const char*> (internalInterface.data()));
    EXPECT_NE (processor, nullptr);

    if (processor != nullptr)
        processor->release();

    component->release();
}

TEST_F (Vst3Module, CompatibilityClassReplacesNoOlderPlugin)
{
    auto* compatibility = createObject<IPluginCompatibility> (compatibilityClass, tuidOf (pluginCompatibilityIid));
    ASSERT_NE (compatibility, nullptr);

    Vst3MemoryStream json;
    // The stream gathers the bytes written into json.bytes.
    EXPECT_EQ (compatibility->getCompatibilityJSON (&json), kResultOk);
    // An empty JSON array: no older plug-in is listed.
    EXPECT_EQ (std::string (json.bytes.begin(), json.bytes.end()), "[]");

    compatibility->release();
}

TEST_F (Vst3Module, CompatibilityClassOffersItsInterfaceAndFUnknownOnly)
{
    // Made once and asked below for each interface in turn.
    auto* object = createObject<FUnknown> (compatibilityClass, FUnknown_iid);
    ASSERT_NE (object, nullptr);

    const struct { const char* name; const char* iid; bool offered; } cases[] = {
        { "IPluginCompatibility", tuidOf (pluginCompatibilityIid), true },
        { "FUnknown",             FUnknown_iid,                    true },
        { "IComponent",           Vst::IComponent_iid,             false },
        { "IEditController",      Vst::IEditController_iid,        false },
        { "IPluginBase",          IPluginBase_iid,                 false },
        { "IPluginFactory",       IPluginFactory_iid,              false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Asked of the factory, which makes a new object...
        void* created = &created;
        const auto result = factory->createInstance (tuidOf (compatibilityClass), c.iid, &created);
        EXPECT_EQ (result == kResultOk, c.offered);
        EXPECT_EQ (created != nullptr, c.offered);

        // Released only on success, since only then does created hold an object.
        if (created != nullptr && result == kResultOk)
            static_cast<FUnknown*> (created)->release();

        // ...and of the object made already.
        auto* answer = queryInterface<FUnknown> (object, c.iid);
        EXPECT_EQ (answer != nullptr, c.offered);

        if (answer != nullptr)
            answer->release();
    }

    object->release();
}

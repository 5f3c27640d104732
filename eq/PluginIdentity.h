#pragma once

/** The product's identity texts and version numbers shown to users and saved states. */
namespace zentrov::identity
{
    constexpr const char* pluginName = "Zentrov Vorantis EQ";
    constexpr const char* vendorName = "Zentrov";
    constexpr int majorVersion = 7;
    constexpr int minorVersion = 260;
}

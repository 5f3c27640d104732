// The version resource of a Windows module, read as Explorer and hosts read it: through
// GetFileVersionInfoW and VerQueryValueW. An ELF module has no such resource.

#include <gtest/gtest.h>

#if _WIN32
 #include <windows.h>

 #include <string>
 #include <vector>

namespace
{
    std::wstring widen (const char* utf8)
    {
        // With -1 as the length, the first call counts the terminator: "ab" gives 3 characters,
        // and the resize below drops the terminator to leave 2.
        std::wstring wide ((size_t) MultiByteToWideChar (CP_UTF8, 0, utf8, -1, nullptr, 0), L'\0');
        MultiByteToWideChar (CP_UTF8, 0, utf8, -1, wide.data(), (int) wide.size());
        wide.resize (wide.size() - 1);
        return wide;
    }

    // SetUp reads the module's whole version resource into data, and each test queries paths
    // inside it.
    class VersionResource : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            const auto path = widen (ZENTROV_MODULE_PATH);
            DWORD ignored = 0;
            const auto size = GetFileVersionInfoSizeW (path.c_str(), &ignored);
            // A size of 0 means there is no resource or the file cannot be read.
            ASSERT_GT (size, 0u) << "no version resource, error " << GetLastError();

            data.resize (size);
            ASSERT_TRUE (GetFileVersionInfoW (path.c_str(), 0, size, data.data()));
        }

        /** The value at a VerQueryValueW path, with its length as the call reports it. */
        template <typename Value>
        const Value* query (const wchar_t* subBlock, UINT& length)
        {
            // The pointer returned by VerQueryValueW points into data, so it stays valid only
            // while the fixture lives; a path that is absent gives null.
            void* value = nullptr;
            length = 0;

            if (! VerQueryValueW (data.data(), subBlock, &value, &length))
                return nullptr;

            return static_cast<const Value*> (value);
        }

        std::vector<unsigned char> data;
    };
}

TEST_F (VersionResource, FixedPartCarriesFileVersion7Point260)
{
    UINT length = 0;
    const auto* fixed = query<VS_FIXEDFILEINFO> (L"\\", length);
    ASSERT_NE (fixed, nullptr);
    ASSERT_EQ (length, sizeof (VS_FIXEDFILEINFO));

    EXPECT_EQ (fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ (fixed->dwFileVersionMS, 0x00000000u);          // 0.0
    // High word 7 and low word 260 (0x104) make 0x00070104, shown as 7.260.
    EXPECT_EQ (fixed->dwFileVersionLS, (7u << 16) | 260u);    // 7.260
    // The product version, flags, OS and file type are all expected to be zero.
    EXPECT_EQ (fixed->dwProductVersionMS, 0u);
    EXPECT_EQ (fixed->dwProductVersionLS, 0u);
    EXPECT_EQ (fixed->dwFileFlags, 0u);
    EXPECT_EQ (fixed->dwFileOS, 0u);
    EXPECT_EQ (fixed->dwFileType, 0u);
}

TEST_F (VersionResource, OneTranslationUsEnglishWindows1252)
{
    UINT length = 0;
    const auto* translation = query<WORD> (L"\\VarFileInfo\\Translation", length);
    ASSERT_NE (translation, nullptr);
    // Exactly one language and code page pair, of one WORD each.
    ASSERT_EQ (length, 2 * sizeof (WORD));

    EXPECT_EQ (translation[0], 0x0409);
    EXPECT_EQ (translation[1], 0x04E4);
}

TEST_F (VersionResource, StringTableNamesTheProduct)
{
    const struct { const wchar_t* name; const wchar_t* value; } strings[] = {
        { L"CompanyName",     L"Zentrov" },
        { L"FileDescription", L"Zentrov Vorantis EQ" },
        { L"FileVersion",     L"7.260" },
        { L"ProductName",     L"Zentrov Vorantis EQ" },
        { L"ProductVersion",  L"7.260" },
    };

    for (const auto& entry : strings)
    {
        // String tables are keyed by language and code page in hex, so 040904E4 matches the single
        // translation above.
        const auto path = std::wstring (L"\\StringFileInfo\\040904E4\\") + entry.name;
        UINT length = 0;
        const auto* value = query<wchar_t> (path.c_str(), length);
        // Each wide character of the name is converted to a char, which is enough for these ASCII
        // names.
        ASSERT_NE (value, nullptr) << std::string (entry.name, entry.name + wcslen (entry.name));
        EXPECT_EQ (std::wstring (value), entry.value);
    }
}
#else
// On non-Windows builds, the suite is a single skipped test.
TEST (VersionResource, OnlyWindowsModulesCarryOne)
{
    GTEST_SKIP() << "a version resource is a part of Windows modules; this ELF module has none";
}
#endif

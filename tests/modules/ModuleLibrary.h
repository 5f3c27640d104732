#pragma once

// Opening a built module and finding its exports the way a host of the platform does:
// LoadLibraryW and GetProcAddress on Windows, dlopen and dlsym elsewhere.

#if _WIN32
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#include <string>

namespace moduletest
{
   #if _WIN32
    /** The module at a UTF-8 path, or null with the reason in error. */
    inline void* openModule (const char* path, std::string& error)
    {
        std::wstring widePath ((size_t) MultiByteToWideChar (CP_UTF8, 0, path, -1, nullptr, 0), L'\0');
        MultiByteToWideChar (CP_UTF8, 0, path, -1, widePath.data(), (int) widePath.size());

        auto* module = LoadLibraryW (widePath.c_str());

        if (module == nullptr)
            error = "LoadLibraryW failed with error " + std::to_string (GetLastError());

        return module;
    }

    inline void* findExport (void* module, const char* name)
    {
        return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (module), name));
    }

    inline void closeModule (void* module)
    {
        FreeLibrary (static_cast<HMODULE> (module));
    }
   #else
    inline void* openModule (const char* path, std::string& error)
    {
        auto* module = dlopen (path, RTLD_NOW | RTLD_LOCAL);

        if (module == nullptr)
            error = dlerror();

        return module;
    }

    inline void* findExport (void* module, const char* name)
    {
        return dlsym (module, name);
    }

    inline void closeModule (void* module)
    {
        dlclose (module);
    }
   #endif

    /** The file extension of a plain module of this platform. */
   #if _WIN32
    constexpr const char* moduleExtension = ".dll";
   #else
    constexpr const char* moduleExtension = ".so";
   #endif
}

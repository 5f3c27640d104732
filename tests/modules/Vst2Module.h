#pragma once

// What the VST 2.4 module tests share: the opcodes they send, numbered as hosts send
// them, the entry point's type and a host callback that reports VST 2.4.

#include <aeffectx.h>

namespace vst2test
{
    namespace opcode
    {
        constexpr int hostVersion = 1; // host callback: audioMasterVersion

        constexpr int open = 0;
        constexpr int close = 1;
        constexpr int getParamDisplay = 7;
        constexpr int setSampleRate = 10;
        constexpr int setBlockSize = 11;
        constexpr int mainsChanged = 12;
        constexpr int identify = 22;
        constexpr int getChunk = 23;
        constexpr int setChunk = 24;
        constexpr int getPlugCategory = 35;
        constexpr int setBypass = 44;
        constexpr int getEffectName = 45;
        constexpr int getVendorString = 47;
        constexpr int getProductString = 48;
        constexpr int getVendorVersion = 49;
        constexpr int canDo = 51;
        constexpr int getTailSize = 52;
        constexpr int getVstVersion = 58;
    }

    using EntryProc = AEffect* (*) (audioMasterCallback);

    inline VstIntPtr hostAnsweringVersion (AEffect*, int op, int, VstIntPtr, void*, float)
    {
        return op == opcode::hostVersion ? 2400 : 0;
    }
}

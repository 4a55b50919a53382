#pragma once
// What the processor is and which vector extensions engine code may rely on. The engine's choice
// of SIMD paths does not come from here (the engine lock's start-up enables SSE2 for every x86-64
// processor): these checks answer "not checked" whatever the processor, and the processor type
// is the system's native type code, which only 68k and PowerPC processors have.
//
// The statics are written without a lock; concurrent first queries store the same value.

#include <atomic>
#include <cstdint>

class KroZCPU {
public:
    enum _TRI_STATE : int32_t {
        _TRI_STATE_UNCHECKED = 0,
        _TRI_STATE_DISABLE = 1,
        _TRI_STATE_ENABLE = 2,
    };

    static void CheckEnableSSE2(_TRI_STATE* pState);
    static void CheckEnableSSE3(_TRI_STATE* pState);
    static void CheckEnableSSSE3(_TRI_STATE* pState);
    static void CheckEnableSSE41(_TRI_STATE* pState);
    static void CheckEnableSSE42(_TRI_STATE* pState);
    static void CheckEnableSSE4a(_TRI_STATE* pState);
    static void CheckEnableSSE5(_TRI_STATE* pState);
    static void CheckEnableAVX(_TRI_STATE* pState);
    static void CheckEnableAVX2(_TRI_STATE* pState);

    static void SetCPUType(unsigned int type);
    // The cached type; the first call asks the system.
    static unsigned int GetCPUType();
    // Asks the system again and caches the answer.
    static unsigned int CheckCPUType();
    // No hyper-threading information: 0, nothing written.
    static int GetHTTInfo(unsigned char* pLogical, unsigned char* pPhysical);
    static unsigned int GetCPUExtended();
    // The display name of an x86 processor type code; `out` needs 77 bytes. 0 for a null `out`.
    static int GetCPUNameString(unsigned int unused, unsigned int type, char* out);

    // The engine's type code for a native processor-type value of the system; 0 when unknown.
    static unsigned int ConvertNativeCPUType(long nativeType);

    // Any thread may make the first query; dwCPUType is stored before dwInit is set.
    static std::atomic<uint32_t> dwInit;
    static std::atomic<uint32_t> dwCPUType;
};

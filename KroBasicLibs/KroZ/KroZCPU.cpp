#include "KroZCPU.h"

#include <cstring>

#include "Gestalt.h"

std::atomic<uint32_t> KroZCPU::dwInit{0};
std::atomic<uint32_t> KroZCPU::dwCPUType{0};

namespace {

struct NativeType {
    long native;
    unsigned int type;
};

constexpr NativeType kNativeTypes[] = {
    {0, 0x6000001},   {1, 0x6000002},   {2, 0x6000003},   {3, 0x6000004},   {4, 0x6000005},
    {257, 0x6000006}, {259, 0x6000007}, {260, 0x6000008}, {262, 0x6000009}, {263, 0x600000A},
    {264, 0x600000B}, {265, 0x600000C}, {266, 0x600000D}, {268, 0x600000E},
    {272, 0x600800F},  // the G4 7450 code breaks the sequence
};

struct CPUName {
    unsigned int type;
    char const* name;
};

constexpr CPUName kCPUNames[] = {
    {0, "Intel 486DX/486SX/487/DX2/DX2 ODP/486SL/SX2/WBE DX2/DX4/DX4 ODP"},
    {1, "Intel 486SL"},
    {2, "Writeback Enhanced Intel DX2"},
    {3, "Intel DX4 or IntelDX4 OverDrive"},
    {4, "Intel DX4 OverDrive"},
    {5, "Intel 5th generation architecture MPU whose name is unknown by this function"},
    {6, "Intel Pentium(60/66MHz)"},
    {7, "Intel Pentium(75/90/100/120/133/150/166/200MHz)"},
    {8, "Intel Pentium OverDrive for Pentium(60/66MHz)"},
    {9, "Intel Pentium OverDrive for Pentium(75/90/100/120/133MHz)"},
    {10, "Intel Pentium OverDrive for Intel486"},
    {11, "Intel Pentium MMX(166/200)"},
    {12, "Intel Pentium MMX OverDrive for Pentium(75/90/100/120/133MHz)"},
    {13, "Intel 6th generation architecture MPU whose name is unknown by this function"},
    {14, "Intel Pentium Pro"},
    {15, "Intel Pentium II (Model 3)"},
    {16, "Intel Pentium II (Model 5)"},
    {17, "Intel Pentium II Xeon"},
    {18, "Intel Pentium II Celeron (no L2 cache)"},
    {19, "Intel Pentium II Celeron (with L2 cache)"},
    {20, "Intel Pentium III"},
    {21, "Intel 80386DX/SX/Series"},
    {48, "Cyrix Cx486SLC/Cx486DLC/SRx/DRx/S/DX/DX2/5x86"},
    {49, "Cyrix MediaGX"},
    {50, "Cyrix 6x86"},
    {51, "Cyrix 6x86MX(MII)"},
    {52, "Cyrix GXm"},
    {53, "Cyrix 5th generation architecture MPU whose name is unknown by this function"},
    {54, "Cyrix 6th generation architecture MPU whose name is unknown by this function"},
    {96, "AMD Am486/Am5x86"},
    {97, "AMD K5  (Model0)"},
    {98, "AMD K5  (Model1)"},
    {99, "AMD K5  (Model2)"},
    {100, "AMD K5  (Model3)"},
    {101, "AMD K6  (Model6)"},
    {102, "AMD K6  (Model7)"},
    {103, "AMD K6  (Model9)"},
    {104, "AMD K6-2(Model8)"},
    {105, "AMD Athlon(Model1)"},
    {106, "AMD Athlon(Model2)"},
    {144, "IDT WinChipC6"},
    {145, "IDT WinChip2"},
};

constexpr char kUnknownName[] = "Sorry, it's impossible to check whose name correctly.";

void Unchecked(KroZCPU::_TRI_STATE* pState)
{
    if (pState)
        *pState = KroZCPU::_TRI_STATE_UNCHECKED;
}

} // namespace

void KroZCPU::CheckEnableSSE2(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableSSE3(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableSSSE3(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableSSE41(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableSSE42(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableSSE4a(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableSSE5(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableAVX(_TRI_STATE* pState) { Unchecked(pState); }
void KroZCPU::CheckEnableAVX2(_TRI_STATE* pState) { Unchecked(pState); }

void KroZCPU::SetCPUType(unsigned int type)
{
    dwCPUType = type;
    dwInit = 1;
}

unsigned int KroZCPU::GetCPUType()
{
    if (dwInit)
        return dwCPUType;
    return CheckCPUType();
}

unsigned int KroZCPU::CheckCPUType()
{
    SInt32 native = 0;
    const unsigned int type = Gestalt(gestaltNativeCPUtype, &native) == noErr ? ConvertNativeCPUType(native) : 0;
    dwCPUType = type;
    dwInit = 1;
    return type;
}

unsigned int KroZCPU::ConvertNativeCPUType(long nativeType)
{
    for (NativeType const& row : kNativeTypes) {
        if (row.native == nativeType)
            return row.type;
    }
    return 0;
}

int KroZCPU::GetHTTInfo(unsigned char*, unsigned char*)
{
    return 0;
}

unsigned int KroZCPU::GetCPUExtended()
{
    return 0;
}

int KroZCPU::GetCPUNameString(unsigned int, unsigned int type, char* out)
{
    if (!out)
        return 0;
    char const* name = kUnknownName;
    for (CPUName const& row : kCPUNames) {
        if (row.type == type) {
            name = row.name;
            break;
        }
    }
    std::strcpy(out, name);
    return 1;
}

#pragma once
// Engine-wide switch, true from program start; nothing in the engine changes it. It selects the
// fast kernels of the colour conversions and puts new 3D colour-mapping managers into delayed
// loading.

class KroZHS2009Flag {
public:
    static bool ms_bHS2009;
};

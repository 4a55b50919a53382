#pragma once
// The engine's facade: static members and operations only, never instantiated. So far it holds
// the engine's temporary folder and the end of the engine's run.

#include <cstdint>

#include "KroYPathSpecDirA.h"

class KroE {
public:
    KroE() = delete;

    // Ends the engine: deletes the temporary ICC profile files. Always 0.
    static int16_t End();

    // The engine's private temporary folder, set at engine start; not set before. Files written
    // there are the engine's own.
    static KroYPathSpecDirA m_TempDirectory;
};

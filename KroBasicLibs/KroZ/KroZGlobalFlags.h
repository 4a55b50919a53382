#pragma once
// Process-wide switches of the engine, set by the host before the engine starts and read from any
// thread afterwards.

#include <atomic>

class KroZGlobalFlags {
public:
    // Display texts pass through the constant-string tables; off unless the host turns it on.
    static inline std::atomic<bool> m_bMultiLanguage{false};
};

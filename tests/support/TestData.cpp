#include "TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

bool Required()
{
    const char* pRequire = std::getenv("LUMIVANE_REQUIRE_TESTDATA");
    return pRequire != nullptr && std::strcmp(pRequire, "1") == 0;
}

} // namespace

std::string TestDataDir()
{
    const char* pOverride = std::getenv("LUMIVANE_TESTDATA_DIR");
    return pOverride != nullptr && *pOverride != '\0' ? pOverride : LUMIVANE_TESTDATA_DIR;
}

std::string TestDataPath(std::string_view name)
{
    return TestDataDir() + "/" + std::string(name);
}

bool TestDataPresent(std::initializer_list<std::string_view> names)
{
    std::string missing;
    for (std::string_view name : names) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(TestDataPath(name), error))
            missing += " " + std::string(name);
    }
    if (missing.empty())
        return true;
    if (Required())
        ADD_FAILURE() << "samples missing from " << TestDataDir() << ":" << missing;
    return false;
}

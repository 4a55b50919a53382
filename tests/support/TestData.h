#pragma once
// The sample files written by other programs (the shared testdata folder beside the project).
// A test that needs one asks for it here: on a machine without the folder the test is skipped,
// but under CI (LUMIVANE_REQUIRE_TESTDATA=1) a missing sample fails it, so CI never passes by
// skipping the checks against the real world.

#include <initializer_list>
#include <string>
#include <string_view>

// The sample folder: the environment variable LUMIVANE_TESTDATA_DIR when set, else the folder the
// build was configured with.
std::string TestDataDir();
std::string TestDataPath(std::string_view name);
// True when every named sample is a file. Otherwise false, and under CI a test failure
// naming the missing ones has been recorded; the caller then skips.
bool TestDataPresent(std::initializer_list<std::string_view> names);

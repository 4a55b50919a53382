#pragma once
// Helpers for the string and text-encoding tests: the iconv(1) tool as an independent reference,
// and a scope that pins the engine default code page and the system text encoding.

#include <optional>
#include <string>

#include "KroZString.h"
#include "TextEncoding.h"

namespace strings_test {

bool IconvToolAvailable();

// Output of `iconv -f from -t to` over the bytes, or nothing when the tool refuses them.
std::optional<std::string> RunIconvTool(std::string const& from, std::string const& to, std::string const& input);

// Sets the engine default code page for a scope and restores it after.
class PinnedDefaultCodePage {
public:
    explicit PinnedDefaultCodePage(KroZStringTypeDefine::_CODEPAGE codePage)
        : m_saved(KroZString::ms_DefaultCodePage.exchange(codePage))
    {
    }
    ~PinnedDefaultCodePage() { KroZString::ms_DefaultCodePage = m_saved; }
    PinnedDefaultCodePage(PinnedDefaultCodePage const&) = delete;
    PinnedDefaultCodePage& operator=(PinnedDefaultCodePage const&) = delete;

private:
    KroZStringTypeDefine::_CODEPAGE m_saved;
};

// Sets the default code page and the system encoding for one test and restores both after it.
class PinnedEncodings {
public:
    PinnedEncodings(KroZStringTypeDefine::_CODEPAGE defaultCodePage, TextEncoding systemEncoding);
    ~PinnedEncodings();
    PinnedEncodings(PinnedEncodings const&) = delete;
    PinnedEncodings& operator=(PinnedEncodings const&) = delete;

private:
    PinnedDefaultCodePage m_default;
    TextEncoding m_savedSystem;
};

} // namespace strings_test

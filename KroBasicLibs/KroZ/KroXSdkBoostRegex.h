#pragma once
// The regular-expression search over Boost.Regex (Perl syntax). Texts and expressions are
// matched as raw bytes, without code-page conversion; positions count bytes.

#include "KroZRegex.h"

class KroXSdkBoostRegex : public KroZRegex {
public:
    KroXSdkBoostRegex() = default;
    ~KroXSdkBoostRegex() override = default;

    static void RegisterToKroZRegex();

    void SetExpression(KroZString const& expression) override;
    bool RegexSearch(KroZString const& text, unsigned char ignoreCase, int& position,
                     KroZStringList& matches) override;

private:
    // Compiled afresh by every search.
    KroZString m_expression;
};

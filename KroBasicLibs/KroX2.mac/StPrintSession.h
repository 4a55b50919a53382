#pragma once
// Opens a print session on an LPrintSpec for a scope.

#include "LPrintSpec.h"

class StPrintSession {
public:
    // When no session can be created (no print backend), the LPrintSpec is left as it was.
    explicit StPrintSession(LPrintSpec& spec);
    ~StPrintSession();
    StPrintSession(const StPrintSession&) = delete;
    StPrintSession& operator=(const StPrintSession&) = delete;

private:
    LPrintSpec& m_Spec;
    bool m_Began = false;
};

#pragma once
// The program's one LPrintSpec and the printing dialogs, of which there are none.

#include "LPrintSpec.h"

class UPrinting {
public:
    static LPrintSpec sAppPrintSpec;

    // No dialog is shown: false.
    static bool AskPageSetup(LPrintSpec& spec);
    static bool AskPrintJob(LPrintSpec& spec);
    // Each side truncated toward zero and held to the 16-bit range.
    static void PMRectToQDRect(const PMRect& source, Rect& destination);
};

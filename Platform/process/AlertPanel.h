#pragma once
// Modal alert panels in the shape of NSRunAlertPanel. No window-system session reaches the engine
// here: the user-interface layer installs the panel it shows; until it does, every panel reports
// an error and nothing is shown.

#include <string>

#include "CFString.h"

using NSInteger = long;

// The button that closed the panel, with the values Cocoa gives them.
enum : NSInteger {
    NSAlertDefaultReturn = 1,
    NSAlertAlternateReturn = 0,
    NSAlertOtherReturn = -1,
    NSAlertErrorReturn = -2,  // no panel could be shown
};

// What the installed panel shows, as UTF-8. An empty button text means the button is absent.
struct AlertPanelTexts {
    std::string title;
    std::string message;
    std::string defaultButton;
    std::string alternateButton;
    std::string otherButton;
};

// Runs one modal panel and answers one of the values above.
using AlertPanelQuery = NSInteger (*)(const AlertPanelTexts& texts);

// Null restores the default (no panel); returns the query it replaced.
AlertPanelQuery SetAlertPanelQuery(AlertPanelQuery query);

// The message is shown as it is, never read as a format. Null texts count as empty; a text that
// does not convert to UTF-8 (an unpaired surrogate) shows nothing and answers NSAlertErrorReturn,
// as does the absence of an installed panel.
NSInteger NSRunAlertPanel(CFStringRef title, CFStringRef message, CFStringRef defaultButton,
                          CFStringRef alternateButton, CFStringRef otherButton);

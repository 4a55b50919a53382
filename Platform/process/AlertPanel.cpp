#include "AlertPanel.h"

#include <atomic>

namespace {

std::atomic<AlertPanelQuery> g_PanelQuery{nullptr};

bool ToUTF8(CFStringRef text, std::string& utf8)
{
    utf8.clear();
    if (text == nullptr || text->m_units.empty())
        return true;
    return TextEncodingConvert(TextEncodingUTF16(), kCFStringEncodingUTF8, text->m_units.data(),
                               text->m_units.size() * sizeof(UniChar), utf8) == noErr;
}

} // namespace

AlertPanelQuery SetAlertPanelQuery(AlertPanelQuery query)
{
    return g_PanelQuery.exchange(query);
}

NSInteger NSRunAlertPanel(CFStringRef title, CFStringRef message, CFStringRef defaultButton,
                          CFStringRef alternateButton, CFStringRef otherButton)
{
    const AlertPanelQuery query = g_PanelQuery.load();
    if (query == nullptr)
        return NSAlertErrorReturn;
    AlertPanelTexts texts;
    if (!ToUTF8(title, texts.title) || !ToUTF8(message, texts.message) ||
        !ToUTF8(defaultButton, texts.defaultButton) || !ToUTF8(alternateButton, texts.alternateButton) ||
        !ToUTF8(otherButton, texts.otherButton))
        return NSAlertErrorReturn;
    return query(texts);
}

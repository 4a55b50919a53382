#include "StPrintSession.h"

StPrintSession::StPrintSession(LPrintSpec& spec) : m_Spec(spec)
{
    PMPrintSession session = nullptr;
    if (PMCreateSession(&session) != noErr)
        return;
    m_Began = spec.BeginSession(session) == noErr;
    // The LPrintSpec holds the only reference from here on.
    PMRelease(session);
}

StPrintSession::~StPrintSession()
{
    if (m_Began)
        m_Spec.EndSession();
}

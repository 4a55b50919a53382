#include "KroGMiscPresetBase.h"

KroGMiscPresetBase::~KroGMiscPresetBase() = default;

void KroGMiscPresetBase::CopyBase(KroGMiscPresetBase const& other)
{
    m_strTitle = other.m_strTitle;
    m_bMaker = other.m_bMaker;
    m_bEnable = other.m_bEnable;
}

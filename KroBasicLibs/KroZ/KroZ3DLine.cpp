#include "KroZ3DLine.h"

void KroZ3DLine::CalcEquation(const KroZVector3& start, const KroZVector3& end, int i, int j)
{
    m_vecStart = start;
    m_vecEnd = end;
    m_vecDir = end - start;
    m_nIndex[0] = i;
    m_nIndex[1] = j;
}

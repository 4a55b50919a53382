#include "LException.h"

#include <cstring>

LException::LException(int32_t errorCode, const unsigned char* errorString) : m_ErrorCode(errorCode)
{
    SetErrorString(errorString);
}

void LException::SetErrorString(const unsigned char* errorString)
{
    const size_t length = errorString ? errorString[0] : 0;
    m_ErrorString[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(m_ErrorString + 1, errorString + 1, length);
    const size_t shown = length < sizeof m_What ? length : sizeof m_What - 1;
    std::memcpy(m_What, m_ErrorString + 1, shown);
    m_What[shown] = '\0';
}

void LException::Throw(int32_t errorCode, const unsigned char* errorString)
{
    throw LException(errorCode, errorString);
}

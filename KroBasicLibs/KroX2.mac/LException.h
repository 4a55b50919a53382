#pragma once
// An exception carrying a toolbox error code and a length-prefixed message of at most 255 bytes.
// Callers turn a failing toolbox call into one with Throw and report a status where they catch it.

#include <cstdint>
#include <exception>

class LException : public std::exception {
public:
    explicit LException(int32_t errorCode = 0, const unsigned char* errorString = nullptr);
    LException(const LException& other) = default;
    LException& operator=(const LException& other) = default;
    ~LException() override = default;

    int32_t GetErrorCode() const { return m_ErrorCode; }
    // The length-prefixed text.
    const unsigned char* GetErrorString() const { return m_ErrorString; }
    void SetErrorCode(int32_t errorCode) { m_ErrorCode = errorCode; }
    // Null gives the empty text.
    void SetErrorString(const unsigned char* errorString);

    // The text as a C string; a 255-byte text gives its first 254 bytes.
    const char* what() const noexcept override { return m_What; }

    [[noreturn]] static void Throw(int32_t errorCode, const unsigned char* errorString = nullptr);

private:
    int32_t m_ErrorCode = 0;
    unsigned char m_ErrorString[256] = {};
    // Terminated when the text is set, so that what() writes nothing and readers never race.
    char m_What[255] = {};
};

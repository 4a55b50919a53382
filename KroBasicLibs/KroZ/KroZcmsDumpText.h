#pragma once
// A growing text for the element dumps: each piece is formatted bounded and appended. Used inside
// KroZTryAllocate, since the text grows through std::string.

#include <cstdarg>
#include <cstddef>
#include <string>

class KroZcmsDumpText {
public:
    void Add(char const* fmt, ...) __attribute__((format(printf, 2, 3)));
    void Append(char const* text, std::size_t length) { m_Text.append(text, length); }
    void Reserve(std::size_t bytes) { m_Text.reserve(bytes); }
    char const* c_str() const { return m_Text.c_str(); }
    std::size_t size() const { return m_Text.size(); }

private:
    std::string m_Text;
};

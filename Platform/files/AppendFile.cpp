#include "AppendFile.h"

#include <cstdarg>
#include <unistd.h>

bool AppendFile::Open(const char* path)
{
    Close();
    if (path == nullptr || *path == '\0')
        return false;
    m_file = std::fopen(path, "ae");
    return m_file != nullptr;
}

void AppendFile::Close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

void AppendFile::Put(const char* text)
{
    if (m_file != nullptr && text != nullptr)
        std::fputs(text, m_file);
}

void AppendFile::PutFormatted(const char* format, ...)
{
    if (m_file == nullptr || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_file, format, args);
    va_end(args);
}

bool AppendFile::Remove(const char* path)
{
    return path != nullptr && *path != '\0' && unlink(path) == 0;
}

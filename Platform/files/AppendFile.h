#pragma once
// A text file written at its end only, as logs are: opened (and created) for appending, closed
// on every way out. Not locked: the owner serialises its use.

#include <cstdio>

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // False when the file cannot be opened; an open file is closed first.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

    // Writes nothing while the file is not open.
    void Put(const char* text);
    void PutFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Removes the file at path; false when there was none or it could not be removed.
    static bool Remove(const char* path);

private:
    std::FILE* m_file = nullptr;
};

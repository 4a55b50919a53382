#pragma once
// A file of this process's own in a temporary folder, rewritten with each input, for the
// parsers that read a named file. It is removed when the process ends normally.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class ScratchFile {
public:
    explicit ScratchFile(char const* name)
    {
        // Memory-backed when there is such a folder: rewriting a file on disk thousands of times a
        // second makes the file system flush it on every close.
        char const* dir = std::getenv("TMPDIR");
        std::error_code ignored;
        std::string folder = dir != nullptr && *dir != 0                         ? dir
                             : std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm"
                                                                                 : "/tmp";
        std::snprintf(m_Path, sizeof m_Path, "%s/lumivane-fuzz-%ld-%s", folder.c_str(), static_cast<long>(getpid()), name);
    }
    ScratchFile(ScratchFile const&) = delete;
    ScratchFile& operator=(ScratchFile const&) = delete;
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_Path, ignored);
    }

    // False when the bytes could not all be written.
    bool Write(uint8_t const* data, size_t size) const
    {
        std::ofstream out(m_Path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
        return static_cast<bool>(out.flush());
    }
    std::string Path() const { return m_Path; }

private:
    // Not on the heap: these files live in function-local statics, which some runtimes destroy
    // only after the leak checker has looked.
    char m_Path[4096] = {};
};

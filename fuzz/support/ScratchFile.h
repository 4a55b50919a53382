#pragma once
// A file of this process's own in the temporary folder, rewritten with each input, for the
// parsers that read a named file. It is removed when the process ends normally.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class ScratchFile {
public:
    explicit ScratchFile(char const* name)
    {
        char const* dir = std::getenv("TMPDIR");
        m_Path = std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/lumivane-fuzz-" +
                 std::to_string(getpid()) + "-" + name;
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
    std::string const& Path() const { return m_Path; }

private:
    std::string m_Path;
};

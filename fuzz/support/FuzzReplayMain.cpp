// Feeds a fuzz target every file of the folders and files named on the command line, once each,
// in name order: the regression run of a corpus and its saved reproducers without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size);

namespace {

std::vector<std::filesystem::path> InputsOf(std::filesystem::path const& root)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    if (std::filesystem::is_regular_file(root, error)) {
        inputs.push_back(root);
        return inputs;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            inputs.push_back(it->path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argc, char** argv)
{
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (std::filesystem::path const& path : InputsOf(argv[i])) {
            // An exact-size block, so that a read one byte past the input is an overrun under ASan.
            std::error_code error;
            std::vector<uint8_t> input(std::filesystem::file_size(path, error));
            std::ifstream in(path, std::ios::binary);
            if (error || !in.read(reinterpret_cast<char*>(input.data()), std::streamsize(input.size()))) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            std::fprintf(stderr, "%s\n", path.c_str());
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++count;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", count);
    // An empty or missing corpus would pass without testing anything.
    return count > 0 ? 0 : 1;
}

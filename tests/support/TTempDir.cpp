#include "support/TTempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quendrill::test {

#ifdef _WIN32
// Windows has no mkdtemp. CreateDirectoryW refuses a folder that is already there, so the next
// name is tried until one is new.
TTempDir::TTempDir() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::string stem = "quendrill-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64()) + "-";
    for (unsigned attempt = 0;; ++attempt) {
        const std::filesystem::path candidate = temp / (stem + std::to_string(attempt));
        if (CreateDirectoryW(candidate.c_str(), nullptr) != FALSE) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "CreateDirectoryW");
        }
    }
}
#else
TTempDir::TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendrill-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}
#endif

TTempDir::~TTempDir() {
    std::error_code ignored; // a test's own failure matters more than a leftover folder
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace quendrill::test

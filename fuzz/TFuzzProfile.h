#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quendrill::fuzz {

// The profiles.db3 the fuzz targets work on, in a private temporary folder that goes with it.
class TFuzzProfile {
public:
    TFuzzProfile();
    TFuzzProfile(const TFuzzProfile&) = delete;
    TFuzzProfile& operator=(const TFuzzProfile&) = delete;
    TFuzzProfile(TFuzzProfile&&) = delete;
    TFuzzProfile& operator=(TFuzzProfile&&) = delete;
    ~TFuzzProfile();

    // Makes the file hold exactly these bytes, with no journal or WAL beside it.
    void Write(const std::uint8_t* data, std::size_t size) const;

    // Builds a fresh database by running the input as an SQL script, boxed in: it cannot
    // attach or write other files, and runs a bounded number of steps. Returns whether the
    // file is worth unlocking.
    bool Build(const std::uint8_t* data, std::size_t size) const;

    // Runs the unlock; a database error is an expected outcome and is dropped.
    void Unlock() const;

private:
    void Clear() const;

    std::string folder_;
    std::string path_;
};

} // namespace quendrill::fuzz

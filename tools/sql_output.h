// What the build's SQL generators share: the text goes to a new temporary
// file beside the target and is renamed over it once complete, so a failed run
// never leaves a half-written file that the build would take as done; and
// float arrays are written as f32blob lists of six significant digits.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "temp_file.h"

class SqlOutput {
public:
    explicit SqlOutput(std::string path) : path_(std::move(path)), file_(nullptr) {
        const int fd = CreateTemporaryBeside(path_, &tmp_);
        if (fd >= 0 && !(file_ = ::fdopen(fd, "w"))) {
            ::close(fd);
            std::remove(tmp_.c_str());
        }
        if (!file_) std::perror(path_.c_str());
    }
    ~SqlOutput() {
        if (!file_) return;
        std::fclose(file_);
        std::remove(tmp_.c_str());
    }
    SqlOutput(const SqlOutput&) = delete;
    SqlOutput& operator=(const SqlOutput&) = delete;

    explicit operator bool() const { return file_ != nullptr; }
    std::FILE* file() const { return file_; }

    // Closes the text and puts it in place; false, said on stderr, when
    // either fails.
    bool commit() {
        const bool ok = std::fclose(file_) == 0 && std::rename(tmp_.c_str(), path_.c_str()) == 0;
        file_ = nullptr;
        if (!ok) {
            std::perror(path_.c_str());
            std::remove(tmp_.c_str());
        }
        return ok;
    }

private:
    std::string path_, tmp_;
    std::FILE* file_;
};

// The one argument every generator takes: the file to write. Prints the
// usage and gives false otherwise.
inline bool OutputArgument(int argc, char** argv) {
    if (argc == 2) return true;
    std::fprintf(stderr, "usage: %s output.sql\n", argv[0]);
    return false;
}

// The numbers of an f32blob('...') list, perLine to a line. Six
// significant digits: the float read from such a text prints back to the
// same text in a data file's seven digits, so a scenario holding a library
// spectrum is saved and read back bit for bit.
template <typename T>
std::string BlobNumbers(const std::vector<T>& v, size_t perLine) {
    std::string s;
    char buf[32];
    for (size_t i = 0; i < v.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%.6g", double(v[i]));
        s += i == 0 ? "" : (i % perLine == 0 ? "\n     " : " ");
        s += buf;
    }
    return s;
}

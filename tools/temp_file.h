// The temporary file a build tool writes before renaming it over its
// output: made new under a name no other file has, so a link or a file left
// under a fixed name beside the output is never written through.
#pragma once

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The open descriptor of a new file beside path, its name in *name, with
// the mode a plain create would give it; -1 with errno on failure.
inline int CreateTemporaryBeside(const std::string& path, std::string* name) {
    *name = path + ".XXXXXX";
    const int fd = ::mkstemp(name->data());
    if (fd < 0) return -1;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return fd;
}

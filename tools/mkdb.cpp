// Builds a shipped SQLite database from its SQL text: one or more files,
// run in the order given.
//
// Besides plain SQL the text may call two functions that spell the
// long-binary array fields readably:
//   f32blob('1.5 2 3e-2')  little-endian 32-bit floats, then one zero byte
//   i16blob('1 2 3')       little-endian 16-bit integers, then one zero byte
// The database is written to a temporary file and renamed into place, so a
// failed build never leaves a half-filled library behind.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "temp_file.h"

namespace {

template <typename T>
void arrayBlob(sqlite3_context* ctx, sqlite3_value* arg, bool integral) {
    const unsigned char* txt = sqlite3_value_text(arg);
    std::string s = txt ? reinterpret_cast<const char*>(txt) : "";
    for (char& c : s)
        if (c == ',' || c == ';') c = ' ';
    std::istringstream in(s);
    std::vector<unsigned char> bytes;
    std::string tok;
    while (in >> tok) {
        char* end = nullptr;
        double v = std::strtod(tok.c_str(), &end);
        if (end == tok.c_str() || *end != '\0') {
            std::string msg = "not a number in array: " + tok;
            sqlite3_result_error(ctx, msg.c_str(), -1);
            return;
        }
        T t = integral ? static_cast<T>(v < 0 ? v - 0.5 : v + 0.5) : static_cast<T>(v);
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &t, sizeof(T));  // the build host is little-endian (x86-64, arm64)
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    bytes.push_back(0);
    sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void f32blob(sqlite3_context* ctx, int, sqlite3_value** argv) { arrayBlob<float>(ctx, argv[0], false); }
void i16blob(sqlite3_context* ctx, int, sqlite3_value** argv) { arrayBlob<int16_t>(ctx, argv[0], true); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s input.sql... output.db\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> inputs;
    for (int i = 1; i < argc - 1; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        std::stringstream sql;
        sql << in.rdbuf();
        inputs.emplace_back(argv[i], sql.str());
    }

    std::string out = argv[argc - 1];
    std::string tmp;
    const int fd = CreateTemporaryBeside(out, &tmp);
    if (fd < 0) {
        std::perror(out.c_str());
        return 1;
    }
    ::close(fd);  // SQLite takes the empty file as a new database
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", tmp.c_str(), sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_create_function(db, "f32blob", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f32blob, nullptr, nullptr);
    sqlite3_create_function(db, "i16blob", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, i16blob, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (const auto& [name, text] : inputs) {
        char* err = nullptr;
        if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), err ? err : "error");
            sqlite3_free(err);
            sqlite3_close(db);
            std::remove(tmp.c_str());
            return 1;
        }
    }
    if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::perror("rename");
        return 1;
    }
    return 0;
}

#!/usr/bin/env bash
# The engine's statics check on a small tree whose statics exit leaves
# alone, then on copies of it with one function planted in each: every
# static that exit would destroy must fail the check with its file, line
# and declaration; the harmless ones must not.
#
#   check-engine-statics-test.sh PATH/TO/check-engine-statics
set -uo pipefail

check=${1:?usage: check-engine-statics-test.sh PATH/TO/check-engine-statics}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/base/calcengine/src"
cat >"$work/base/calcengine/src/kept.cpp" <<'EOF'
#include <atomic>
#define NAMES(x) \
    static std::string x;
namespace tq {
struct Pod {
    double a, b;
};
static_assert(std::is_trivially_destructible_v<Pod>);
namespace {
// A class's statics live as long as any namespace's: not judged here.
struct Table {
    static const int kCount = 3;
    static std::vector<int> all();
    static double width(double s) { return 2 * s; }
};
std::map<int, int>& runs() {
    static auto* r = new std::map<int, int>;  // static std::map<int, int> r;
    return *r;
}
/* static std::string notCode; */
std::mutex& lock() {
    static auto& m = *new std::mutex;
    return m;
}
}  // namespace
const double* coefficients(int i) {
    static const double a[2][3] = {{1, 2, 3}, {4, 5, 6}};
    static constexpr int kOrder = 1'000;
    constexpr static std::array<int, 2> kPair{1, 2};
    static std::atomic<int> calls{0};
    static const char* const names[] = {"a{", "b;", "static std::string s;"};
    static const char brace = '{';
    static thread_local std::vector<double> scratch;
    static std::size_t n = 0;
    static const unsigned long long big = 1;
    static const Pod pod = {1, 2};
    static Table* table = nullptr;
    if (i > 0) {
        static std::uint32_t seen = 0;
        seen += static_cast<std::uint32_t>(i);
    }
    auto lambda = [](int k) { static int counted = 0; return counted += k; };
    struct Local {
        static int twice(int k) { return 2 * k; }
    };
    return a[Local::twice(i) % 2];
}
extern "C" {
int tqcount() {
    static auto* kept = new std::vector<int>;
    return static_cast<int>(kept->size());
}
}
}  // namespace tq
EOF
cp "$work/base/calcengine/src/kept.cpp" "$work/base/calcengine/src/kept.h"

source "$(dirname "$0")/../support/planted-cases.sh"

expect base 0 "no function-local static that exit destroys"

# name | file | code planted (appended; \n for a new line) | expected status | expected text
cases=(
    'a class type|calcengine/src/kept.cpp|void f() { static std::vector<int> v; }|1|calcengine/src/kept.cpp:55: static std::vector<int> v is destroyed at exit'
    'a const class type|calcengine/src/kept.cpp|const std::string& f() {\n    static const std::string s = "x";\n    return s;\n}|1|kept.cpp:56: static const std::string s'
    'built by its constructor|calcengine/src/kept.cpp|void f() { static Model m(1, 2); }|1|kept.cpp:55: static Model m'
    'built from a brace list|calcengine/src/kept.cpp|void f() {\n    static std::map<int, int> m{{1, 2}};\n}|1|kept.cpp:56: static std::map<int, int> m'
    'over several lines|calcengine/src/kept.cpp|void f() {\n    static std::map<int,\n                    double>\n        m;\n}|1|kept.cpp:56: static std::map<int, double> m'
    'in a header|calcengine/src/kept.h|inline Cache& cache() { static Cache c; return c; }|1|calcengine/src/kept.h:55: static Cache c'
    'in a member function|calcengine/src/kept.cpp|struct S {\n    void f() { static std::string s; }\n};|1|kept.cpp:56: static std::string s'
    'in a lambda|calcengine/src/kept.cpp|const auto kMake = [] { static std::vector<int> v; return v.size(); };|1|kept.cpp:55: static std::vector<int> v'
    'in a nested block|calcengine/src/kept.cpp|void f(int i) {\n    for (;;) {\n        if (i) {\n            static std::string s;\n        }\n    }\n}|1|kept.cpp:58: static std::string s'
    'a reference to a temporary|calcengine/src/kept.cpp|void f() { static const std::string& s = std::string("x"); }|1|static const std::string& s'
    'an rvalue reference|calcengine/src/kept.cpp|void f() { static std::string&& s = *new std::string; }|1|static std::string&& s'
    'its type not written|calcengine/src/kept.cpp|void f() { static auto v = std::vector<int>{}; }|1|static auto v'
    'a struct nobody vouches for|calcengine/src/kept.cpp|void f() { static const Air a = airAt(20); }|1|static const Air a'
    'an atomic of a class|calcengine/src/kept.cpp|void f() { static std::atomic<Big> a; }|1|static std::atomic<Big> a'
    'a static function keeps its statics judged|calcengine/src/kept.cpp|static int f() {\n    static std::string s;\n    return 0;\n}|1|kept.cpp:56: static std::string s'
    'a struct vouched for|calcengine/src/kept.cpp|const Pod& f() { static const Pod p = {1, 2}; return p; }|0|'
    'an unsigned integer|calcengine/src/kept.cpp|void f() { static unsigned int u = 0; }|0|'
    'a pointer made const|calcengine/src/kept.cpp|void f() { static Model* const m = new Model; }|0|'
    'a cast that begins a statement|calcengine/src/kept.cpp|void f(int i) { static_cast<void>(i); }|0|'
)

planted "${cases[@]}"

# A struct vouched for in another file is not vouched for here.
cp -r "$work/base" "$work/vouched-elsewhere"
echo 'void f() { static const Pod p = {1, 2}; }' >"$work/vouched-elsewhere/calcengine/src/other.cpp"
expect vouched-elsewhere 1 "calcengine/src/other.cpp:1: static const Pod p"

# Every fault is listed, not only the first.
cp -r "$work/base" "$work/two-faults"
echo 'void f() { static std::string s; }' >>"$work/two-faults/calcengine/src/kept.cpp"
echo 'void g() { static std::string t; }' >>"$work/two-faults/calcengine/src/kept.h"
expect two-faults 1 "check-engine-statics: 2 fault(s)"

finish "every planted static that exit would destroy was caught"

#!/usr/bin/env bash
# The engine library exports its C functions and nothing else: every
# function the header declares, and no symbol whose name does not begin
# with "tq" (a C++ symbol exported would tie the program to the engine's
# standard library build).
#
#   check-engine-exports.sh NM LIBRARY HEADER
set -uo pipefail

nm=${1:?usage: check-engine-exports.sh NM LIBRARY HEADER}
lib=${2:?usage: check-engine-exports.sh NM LIBRARY HEADER}
header=${3:?usage: check-engine-exports.sh NM LIBRARY HEADER}

if ! listing=$("$nm" -D --defined-only "$lib"); then
    echo "cannot read the symbols of $lib"
    exit 1
fi
exported=$(awk 'NF >= 3 { print $NF }' <<<"$listing" | sort -u)
declared=$(grep -oE '^TQAPI[^(]*[[:space:]*]tq[A-Za-z0-9_]*[[:space:]]*\(' "$header" |
    grep -oE 'tq[A-Za-z0-9_]*' | sort -u)

faults=0
others=$(grep -v '^tq' <<<"$exported" || true)
if [[ -n $others ]]; then
    echo "exported beside the tq functions:"
    sed 's/^/  /' <<<"$others"
    faults=1
fi
if [[ -z $declared ]]; then
    echo "no TQAPI function found in $header"
    faults=1
fi
missing=$(comm -23 <(echo "$declared") <(echo "$exported"))
if [[ -n $missing ]]; then
    echo "declared in $(basename "$header") but not exported:"
    sed 's/^/  /' <<<"$missing"
    faults=1
fi
((faults == 0)) || exit 1
echo "$(basename "$lib") exports the $(wc -l <<<"$declared") functions of $(basename "$header") and nothing else"

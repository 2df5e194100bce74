# Shared by the tests of the source checks (sourced): the check is run on a
# small tree in $work/base that passes, and on copies of it with one thing
# planted in each. The caller sets check (the script) and work (a folder).

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# expect NAME STATUS TEXT: runs the check on the tree in $work/NAME.
expect() {
    local out status
    out=$(bash "$check" "$work/$1" 2>&1)
    status=$?
    if [[ $status != "$2" ]]; then
        fail "$1: exit status $status, expected $2"$'\n'"$out"
    elif [[ -n $3 && $out != *"$3"* ]]; then
        fail "$1: no \"$3\" in"$'\n'"$out"
    fi
}

# planted CASE...: each "name|file|text planted|expected status|expected
# output"; the text is appended to the file of a copy of the base tree
# ("\n" in it starts a new line).
planted() {
    local c name file code status text dir
    for c in "$@"; do
        IFS='|' read -r name file code status text <<<"$c"
        dir="$work/${name// /-}"
        cp -r "$work/base" "$dir"
        printf '%b\n' "$code" >>"$dir/$file"
        expect "${name// /-}" "$status" "$text"
    done
}

# finish TEXT: the test's end, TEXT when every case held.
finish() {
    if ((failures > 0)); then
        echo "$failures case(s) failed"
        exit 1
    fi
    echo "$1"
}

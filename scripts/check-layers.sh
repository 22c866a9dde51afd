#!/usr/bin/env bash
# Fails when a file of the program includes a header of a folder that cmake/layers.txt does not
# let its folder include (the build reads the same table). Checks every tracked C++ file outside
# tests/ and tools/ (tests may include every folder).
#   scripts/check-layers.sh              checks this tree
#   scripts/check-layers.sh --tree DIR   checks the C++ files under DIR, laid out as this tree,
#                                        against this tree's table (the checks' own test uses it)
set -euo pipefail
cd "$(dirname "$0")/.."

# The table: "<folder> <library> <qt> <folders it may include...>" a line, comments dropped.
rules=$(grep -vE '^[[:space:]]*(#|$)' cmake/layers.txt)

# shellcheck source=scripts/cpp-files.sh
source scripts/cpp-files.sh

if [[ $# -eq 2 && $1 == --tree ]]; then
    cd "$2"
    files=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
elif [[ $# -eq 0 ]]; then
    files=$(cpp_files)
else
    echo "usage: scripts/check-layers.sh [--tree DIR]" >&2
    exit 2
fi
files=$(grep -vE '^(tests|tools)/' <<<"$files" || true)
if [[ -z $files ]]; then
    echo "check-layers: no C++ file to check"
    exit 1
fi

# shellcheck disable=SC2086
# grep finds no include at all (status 1) in a tree of files without any: nothing to check.
{ grep -nHE '^[[:space:]]*#[[:space:]]*include' $files || (($? == 1)); } | awk -v rules="$rules" -v tracked="$files" '
    # The layer of a repository path: platform/<part>, or its first folder.
    function layer_of(path, parts, n) {
        n = split(path, parts, "/")
        if (n < 2) return ""
        if (parts[1] == "platform") return n > 2 ? "platform/" parts[2] : ""
        return parts[1]
    }
    # Resolves "a/./b/../c" to "a/c".
    function normalize(path, parts, n, out, k, m, result) {
        n = split(path, parts, "/"); m = 0
        for (k = 1; k <= n; ++k) {
            if (parts[k] == "" || parts[k] == ".") continue
            if (parts[k] == "..") { if (m > 0) --m; continue }
            out[++m] = parts[k]
        }
        result = ""
        for (k = 1; k <= m; ++k) result = result (k > 1 ? "/" : "") out[k]
        return result
    }
    BEGIN {
        n = split(rules, lines, "\n")
        for (k = 1; k <= n; ++k) {
            m = split(lines[k], fields, /[[:space:]]+/)
            if (m < 3) continue
            allowed[fields[1]] = " "
            for (f = 4; f <= m; ++f) allowed[fields[1]] = allowed[fields[1]] fields[f] " "
        }
        n = split(tracked, names, "\n")
        for (k = 1; k <= n; ++k) known[names[k]] = 1
    }
    {
        first = index($0, ":"); rest = substr($0, first + 1)
        second = index(rest, ":")
        file = substr($0, 1, first - 1); line = substr(rest, 1, second - 1)
        text = substr(rest, second + 1)
        layer = layer_of(file)
        if (!(layer in allowed)) next
        if (!match(text, /[<"][^>"]+[>"]/)) next
        quoted = substr(text, RSTART, 1) == "\""
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (header ~ /^Q[A-Za-z0-9]*(\/|$)/) {
            target = "Qt"
        } else {
            # A quoted name is first looked for next to the including file, as the compiler does.
            dir = file; sub(/\/[^\/]*$/, "", dir)
            local = normalize(dir "/" header)
            target = (quoted && (local in known)) ? layer_of(local) : layer_of(header)
        }
        # Only the folders of the table are layers; system headers ("sys/stat.h") are not.
        if (target == "" || target == layer || !(target in allowed || target == "Qt")) next
        if (!index(allowed[layer], " " target " ")) {
            print file ":" line ": includes " header ": " layer " may not include " target
            ++failures
        }
    }
    END {
        if (failures) {
            print "check-layers: " failures " include(s) that cmake/layers.txt does not allow"
            exit 1
        }
        print "check-layers: every include respects the layers"
    }
'

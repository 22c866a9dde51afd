#!/usr/bin/env bash
# Fails when a tracked .cpp file is named in no CMakeLists.txt: the source lists are explicit, so
# a file left out would silently not be built (a test file left out would never run). A
# CMakeLists.txt names a file by its path relative to the CMakeLists.txt's folder.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files -- '*.cpp' | grep -v '^tools/' || true)
    lists=$(git ls-files -- 'CMakeLists.txt' '*/CMakeLists.txt')
else
    files=$(find . -path ./build -prune -o -type f -name '*.cpp' -print | sed 's|^\./||' |
        grep -v '^tools/' || true)
    lists=$(find . -path ./build -prune -o -type f -name CMakeLists.txt -print | sed 's|^\./||')
fi

# shellcheck disable=SC2086
awk -v files="$files" '
    {
        dir = FILENAME; sub(/\/?CMakeLists\.txt$/, "", dir)
        sub(/#.*/, "")
        n = split($0, words, /[[:space:]()"]+/)
        for (k = 1; k <= n; ++k)
            if (words[k] ~ /\.cpp$/)
                named[(dir == "" ? "" : dir "/") words[k]] = 1
    }
    END {
        n = split(files, wanted, "\n")
        for (k = 1; k <= n; ++k)
            if (wanted[k] != "" && !(wanted[k] in named)) {
                print wanted[k] ": named in no CMakeLists.txt"
                ++missing
            }
        if (missing) {
            print "check-sources: " missing " source file(s) that nothing builds"
            exit 1
        }
        print "check-sources: every source file is named in a CMakeLists.txt"
    }
' $lists

#!/usr/bin/env bash
# Fails when a folder of the program includes a header of a layer above it. The layers, from the
# bottom: the window-free platform core, geometry, the model; beside them the Qt-based platform
# parts (platform/gdi, platform/ui), the only code that includes Qt; above them resources, dialogs
# and splash, then the view, then the application. Checks every tracked C++ file of the program's
# folders (tests and benchmarks may include any layer).
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers that a folder's files must never include; "Qt" stands for any Qt header.
rules='
platform/core: geometry model view app dialogs splash resources platform/gdi platform/ui Qt
geometry: model view app dialogs splash resources platform/gdi platform/ui Qt
model: view app dialogs splash resources platform/gdi platform/ui Qt
platform/gdi: geometry model view app dialogs splash resources
platform/ui: geometry model view app dialogs splash resources
resources: dialogs splash view app Qt
dialogs: view app Qt
splash: view app Qt
view: app Qt
app: Qt
'

# shellcheck source=scripts/cpp-files.sh
source scripts/cpp-files.sh

files=$(cpp_files | grep -vE '^(tests|bench|tools)/')
# shellcheck disable=SC2086
grep -nHE '^[[:space:]]*#[[:space:]]*include' $files | awk -v rules="$rules" -v tracked="$files" '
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
            if (split(lines[k], halves, ": ") != 2) continue
            forbidden[halves[1]] = " " halves[2] " "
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
        if (!(layer in forbidden)) next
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
        if (target == "" || target == layer) next
        if (index(forbidden[layer], " " target " ")) {
            print file ":" line ": includes " header ": " layer " never includes " target
            ++failures
        }
    }
    END {
        if (failures) {
            print "check-layers: " failures " include(s) of a layer above the including folder"
            exit 1
        }
        print "check-layers: every include respects the layers"
    }
'

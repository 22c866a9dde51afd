#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with the committed
# .clang-format, and names each such file. The style is Debian 12's clang-format (version 14);
# scripts/setup.sh installs it. To format a file: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
command -v "$format" >/dev/null || {
    echo "check-format: clang-format is missing (scripts/setup.sh installs it)"
    exit 1
}

# shellcheck source=scripts/cpp-files.sh
source scripts/cpp-files.sh

mapfile -t files < <(cpp_files)
if ! "$format" --dry-run --Werror "${files[@]}"; then
    echo "check-format: the files above are not formatted; run clang-format -i on them"
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"

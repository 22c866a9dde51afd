# Sourced by the checks: cpp_files lists the C++ files of the tree, the tracked ones, or every one
# outside build/ without git, one per line, relative to the tree's root.
cpp_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- '*.h' '*.hpp' '*.cpp'
    else
        find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) \
            -print | sed 's|^\./||' | sort
    fi
}

#!/usr/bin/env bash
# The layer check against small trees: each case lays out one file with one include (and the
# header it names, where the check must find it next to the file) and expects the check to pass
# or to fail naming that file.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"

# file | include line | header the tree also holds, or - | expected
cases='
model/Grid.cpp|#include "geometry/CFloatPoint.h"|-|pass
model/Grid.cpp|#include "view/CQuorvaneView.h"|-|fail
model/Grid.cpp|#include <QString>|-|fail
model/deep/Grid.h|#include "../../view/CQuorvaneView.h"|view/CQuorvaneView.h|fail
model/Grid.cpp|#include "view/Local.h"|model/view/Local.h|pass
platform/gdi/Pen.cpp|#include "platform/ui/CWnd.h"|-|fail
platform/gdi/Pen.cpp|#include <QtGui/QImage>|-|pass
platform/ui/Wnd.cpp|#include "platform/gdi/CBitmap.h"|-|pass
resources/Catalogue.cpp|#include "dialogs/CSourceProperty.h"|-|fail
dialogs/Dialog.cpp|#include "resources/Resource.h"|-|pass
view/View.cpp|#include "platform/testing/TestSupport.h"|-|fail
view/View.cpp|#include "splash/CSplashWnd.h"|-|fail
app/App.cpp|#include <QtCore/QString>|-|fail
app/App.cpp|#include <sys/stat.h>|-|pass
bench/Bench.cpp|#include "platform/testing/TestSupport.h"|-|fail
bench/Bench.cpp|#include <QImage>|-|pass
tests/view/Test.cpp|#include "platform/testing/TestSupport.h"|app/App.cpp|pass
'

failures=0
while IFS='|' read -r file include header expected; do
    [[ -n $file ]] || continue
    tree=$(mktemp -d)
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$include" >"$tree/$file"
    if [[ $header != - ]]; then
        mkdir -p "$tree/$(dirname "$header")"
        printf '#pragma once\n' >"$tree/$header"
    fi
    output=$("$check" --tree "$tree" 2>&1)
    status=$?
    rm -rf "$tree"
    if [[ $expected == pass && $status -ne 0 ]] ||
       [[ $expected == fail && ($status -ne 1 || $output != *"$file:1: includes "*) ]]; then
        echo "FAILED: $file with '$include' should $expected; the check said (status $status):"
        echo "$output"
        ((++failures))
    fi
done <<<"$cases"

if ((failures)); then
    echo "check_layers_test: $failures case(s) failed"
    exit 1
fi
echo "check_layers_test: every case as expected"

#!/usr/bin/env bash
# Draws the layers and how they link, from the build itself, into docs/architecture.svg:
# CMake writes its target graph (cmake --graphviz) and Graphviz lays it out. Run it
# after changing which targets link which, and commit the picture it writes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" graphviz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's own targets only: no tests, probes, benchmarks or outside libraries.
cat > "$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "Marbleck Sumwick")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS
    "_test$;_support$;_probe$;_includes_;_bench$;^verify_list$;^upgraded_program$;^fuzz_;^fault_;^foreign_window_module$;^mksumw_engine_tests$;^x11_clipboard_check$")
OPTIONS
cmake -S "$here" -B "$work" -G Ninja --graphviz="$work/targets.dot" > /dev/null
# Without CMake's legend of target kinds: the program is an executable, mksumw_window
# the module it loads, the layers static libraries; only gui (and so app) use Qt
# Widgets, which the picture says in its label.
sed -e '/^subgraph clusterLegend {/,/^}/d' \
    -e 's/label = "gui"/label = "gui\\n(Qt Widgets)"/' "$work/targets.dot" |
    dot -Tsvg -o "$here/docs/architecture.svg"
echo "Wrote docs/architecture.svg"

#!/usr/bin/env bash
# Renders the program's icon at the sizes the desktop and the window use, from the one
# drawing resources/icons/marbleck-sumwick.svg. Run it after changing the drawing and
# commit the pictures it writes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" imagemagick
drawing=$here/resources/icons/marbleck-sumwick.svg
# Drawn large and scaled down, so that small sizes get smooth edges.
render() {
    convert -background none -density 384 "$drawing" -filter Lanczos -resize "$1x$1" \
        -strip "PNG32:$2"
}
render 32 "$here/resources/MKSUMW.png"
for size in 48 128; do
    render "$size" "$here/resources/icons/marbleck-sumwick-$size.png"
done

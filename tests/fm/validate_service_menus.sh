#!/usr/bin/env bash
# Dolphin's service menus pass desktop-file-validate, but for the keys of service menus
# that the desktop entry format gives to applications only (a service menu is of type
# Service, and KIO reads its MimeType and Actions).
# Usage: validate_service_menus.sh FOLDER
set -uo pipefail
failures=0
for menu in "$1"/*.desktop; do
    said=$(desktop-file-validate "$menu" 2>&1 |
        grep -vE 'key "(MimeType|Actions)" is present in group "Desktop Entry", but the type is "Service"')
    [ -z "$said" ] || { echo "FAIL: $said"; failures=$((failures + 1)); }
done
exit $((failures > 0))

#!/usr/bin/env bash
# Zellupo is a desktop program: without a display it cannot open its window.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Zellupo needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty): run 'make run' from a desktop session, or start a private virtual one with 'Xvfb :99 -nolisten tcp & export DISPLAY=:99'." >&2
    exit 1
fi

"""The compile commands of the project's own files (lint.sh's header and clang-tidy checks).

The build compiles each target as one unit that includes its files, with a precompiled
header: each file takes its unit's flags, without the precompiled header, so that a file or
header is checked with what it includes itself."""
import json, os, re, shlex

def project_flags(commands, root):
    """{path: (compiler, directory, [flag, ...])} of each of the project's own files."""
    found = {}
    for entry in json.load(open(commands)):
        args = entry.get("arguments") or shlex.split(entry["command"])
        unit = entry["file"]
        if re.search(r"/Unity/unity_\d+_cxx\.cxx$", unit):
            members = re.findall(r'^#include "([^"]+)"', open(unit).read(), re.M)
        else:
            members = [unit]
        kept, skip = [], False
        for a in args[1:]:
            if skip:
                skip = False
            elif a in ("-o", "-include"):
                skip = True
            elif a not in ("-c", "-Winvalid-pch") and a != unit:
                kept.append(a)
        for member in members:
            path = os.path.relpath(os.path.join(entry["directory"], member), root)
            if path.startswith("..") or "_autogen" in path:
                continue
            found[path] = (args[0], entry["directory"], kept)
    return found

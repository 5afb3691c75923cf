"""The compile commands of the project's own files (lint.sh's header and clang-tidy checks)."""
import json, os, shlex

def project_flags(commands, root):
    """{path: (compiler, directory, [flag, ...])} of each of the project's own files."""
    found = {}
    for entry in json.load(open(commands)):
        path = os.path.relpath(entry["file"], root)
        if path.startswith("..") or "_autogen" in path:
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        kept, skip = [], False
        for a in args[1:]:
            if skip:
                skip = False
            elif a == "-o":
                skip = True
            elif a != "-c" and not a.endswith(path):
                kept.append(a)
        found[path] = (args[0], entry["directory"], kept)
    return found

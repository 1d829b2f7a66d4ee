#!/usr/bin/env bash
# Refuses an include that points up the layer list: a file may include headers of its own
# folder's layer and of the layers below it, never of one above. The list, lowest first:
#   fb, common, common/ui, data, components, search, registration, queue, app
# db/ (schemas and the demo builder) may see fb and common only; engine/ sees nothing of
# src/; tests/<layer> see up to their layer plus tests/support and db/; bench/ sees all.
# Usage: verifica-camadas.sh [root]   (default: the repository). Exit 1 on a violation.
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
exec python3 - "$ROOT" <<'PY'
import os, re, sys

root = sys.argv[1]
layers = ["fb", "common", "common/ui", "data", "components", "search", "registration", "queue", "app"]
rank = {name: i for i, name in enumerate(layers)}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

def layer_of(path):
    """The layer a path inside src/ (or an include like "common/ui/X.h") belongs to."""
    best = None
    for name in layers:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best

def allowed(where, target):
    """Whether a file in `where` (a path relative to root) may include `target`."""
    top = where.split("/")[0]
    target_layer = layer_of(target)
    if top == "src":
        own = layer_of(where[len("src/"):])
        if target_layer is None:
            return True  # not one of ours (a generated header, say)
        return own is not None and rank[target_layer] <= rank[own]
    if top == "db":
        return target_layer is None or target_layer in ("fb", "common")
    if top == "engine":
        return target_layer is None
    if top == "tests":
        rest = where[len("tests/"):]
        if target.startswith("support/") or rest.startswith("support/") or rest.startswith("app/"):
            return True
        own = layer_of(rest)
        if target_layer is None or own is None:
            return True
        return rank[target_layer] <= rank[own]
    return True

violations = []
for top in ("src", "db", "engine", "tests"):
    base = os.path.join(root, top)
    for folder, _, files in os.walk(base):
        for name in files:
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            full = os.path.join(folder, name)
            where = os.path.relpath(full, root).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if m and not allowed(where, m.group(1)):
                        violations.append(f"{where}:{number}: includes \"{m.group(1)}\" from a layer above its own")

for v in violations:
    print(v)
if violations:
    print(f"{len(violations)} include(s) against the layer order", file=sys.stderr)
    sys.exit(1)
print("layers: every include points down the layer list")
PY

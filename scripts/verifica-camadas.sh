#!/usr/bin/env bash
# Refuses what goes against the layer order of src/. The list, lowest first:
#   fb, common, data, web, common/ui, components, {face, display, stats}, search, registration, board, app
# - A file may include headers of its own layer and of the layers below it, never one above.
# - face, display and stats are peers: none of them includes another.
# - The layers below common/ui (fb, common, data, web) link no widgets library.
# - Window files of board, registration, display, stats and web hold no statement text (select,
#   insert, update, delete, execute in a string): statements live in data or in a file named
#   for them (Sql*.cpp / Sql*.h).
# db/ (schemas and the demo builder) may see fb and common only; engine/ sees nothing of
# src/; tests/<layer> see up to their layer plus tests/support, db/ and common/ui (the dialogs'
# and the message panel's seams, through which a test sees what the operator is shown);
# bench/ sees all.
# Usage: verifica-camadas.sh [root]   (default: the repository). Exit 1 on a violation.
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
exec python3 - "$ROOT" <<'PY'
import os, re, sys

root = sys.argv[1]
# Peers share a rank: they may use what lies below them, not each other.
layers = [["fb"], ["common"], ["data"], ["web"], ["common/ui"], ["components"], ["face", "display", "stats"],
          ["search"], ["registration"], ["board"], ["app"]]
rank = {name: i for i, group in enumerate(layers) for name in group}
without_widgets = ["fb", "common", "data", "web"]
without_statements = ["board", "registration", "display", "stats", "web"]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A string literal whose text is (or starts) a statement.
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
statement = re.compile(r'^\W*(select|insert|update|delete|execute)\b', re.IGNORECASE)

def layer_of(path):
    """The layer a path inside src/ (or an include like "common/ui/X.h") belongs to."""
    best = None
    for name in rank:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best

def may_use(own, target):
    if own is None:
        return False
    if rank[target] < rank[own]:
        return True
    return target == own

def allowed(where, target):
    """Whether a file in `where` (a path relative to root) may include `target`."""
    top = where.split("/")[0]
    target_layer = layer_of(target)
    if top == "src":
        if target_layer is None:
            return True  # not one of ours (a generated header, say)
        return may_use(layer_of(where[len("src/"):]), target_layer)
    if top == "db":
        return target_layer is None or target_layer in ("fb", "common")
    if top == "engine":
        return target_layer is None
    if top == "tests":
        rest = where[len("tests/"):]
        if target.startswith("support/") or rest.startswith("support/") or rest.startswith("app/"):
            return True
        if target_layer == "common/ui":
            return True
        own = layer_of(rest)
        if target_layer is None or own is None:
            return True
        return may_use(own, target_layer)
    return True

def strip_comments(text):
    """The line without a // comment outside a string."""
    out, in_string, i = [], False, 0
    while i < len(text):
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < len(text):
                out.append(text[i + 1]); i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True; out.append(c)
        elif text.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)

violations = []
for top in ("src", "db", "engine", "tests"):
    base = os.path.join(root, top)
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            full = os.path.join(folder, name)
            where = os.path.relpath(full, root).replace(os.sep, "/")
            if name == "CMakeLists.txt" and top == "src":
                own = layer_of(os.path.dirname(where)[len("src/"):])
                if own in without_widgets:
                    with open(full, encoding="utf-8", errors="replace") as f:
                        for number, line in enumerate(f, 1):
                            code = line.split("#", 1)[0]
                            if re.search(r'Qt6?::Widgets|\bcommon_ui\b|\bcomponents\b', code):
                                violations.append(f"{where}:{number}: a layer below common/ui links a widgets library")
                continue
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            own = layer_of(where[len("src/"):]) if top == "src" else None
            check_statements = own in without_statements and not name.startswith("Sql")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if m:
                        if not allowed(where, m.group(1)):
                            violations.append(f"{where}:{number}: includes \"{m.group(1)}\" from a layer above its own or a peer")
                        continue
                    if check_statements:
                        for text in literal.findall(strip_comments(line)):
                            if statement.match(text):
                                violations.append(f"{where}:{number}: statement text in a window file: \"{text[:40]}\"")
                                break

for v in violations:
    print(v)
if violations:
    print(f"{len(violations)} violation(s) of the layer order", file=sys.stderr)
    sys.exit(1)
print("layers: every include points down the layer list; no statement text in window files")
PY

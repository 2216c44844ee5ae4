#!/usr/bin/env python3
"""Fails when a source folder includes from a layer above it, or when folders include each other
in a cycle. Include paths are written from src/, so the first path part names the layer."""
import pathlib
import re
import sys

# Each layer and the layers it may include from (itself included).
ALLOWED = {
    "engine": {"engine"},
    "desktop": {"engine", "desktop"},
    "assets": {"engine", "assets"},
    "game": {"engine", "protocol", "game"},
    "scenes": {"engine", "assets", "game", "scenes"},
    # The game embeds the backend service for a player with no server of their own.
    "app": {"engine", "desktop", "assets", "game", "scenes", "protocol", "server", "app"},
    # The backend service stands beside the game: the protocol it shares with the game's client,
    # and its own library, which never reaches into the game's layers.
    "protocol": {"protocol"},
    "server": {"protocol", "server"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_graph(src):
    """Maps each folder (relative to src) to the folders its files include from, with one example
    include for each edge; reports layer violations along the way."""
    graph, problems = {}, []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src)
        layer, folder = rel.parts[0], rel.parent.as_posix()
        if layer not in ALLOWED:
            problems.append(f"{rel}: folder src/{layer} belongs to no layer (add it to {__file__})")
            continue
        edges = graph.setdefault(folder, {})
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = pathlib.PurePosixPath(match.group(1))
            if len(target.parts) < 2:
                problems.append(f"src/{rel}:{number}: include \"{target}\" does not name its folder")
                continue
            if target.parts[0] not in ALLOWED[layer]:
                problems.append(f"src/{rel}:{number}: layer {layer} includes \"{target}\" from layer "
                                f"{target.parts[0]}, which sits above it or beside it")
            target_folder = target.parent.as_posix()
            if target_folder != folder:
                edges.setdefault(target_folder, f"src/{rel}:{number}")
    return graph, problems


def cycles(graph):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, {}):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in list(graph):
        if node not in index:
            visit(node)
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    graph, problems = folder_graph(src)
    for component in cycles(graph):
        members = set(component)
        edges = [f"  {a} -> {b} ({where})" for a in component for b, where in graph[a].items()
                 if b in members]
        problems.append("folders include each other in a cycle: " + ", ".join(component) + "\n"
                        + "\n".join(edges))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"check-layers: {len(graph)} folders, no upward include and no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())

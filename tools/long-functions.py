#!/usr/bin/env python3
"""Lists the product's functions longer than a limit (80 lines unless given).

A function counts from the first line of its signature to its closing brace. One whose
comment just above says "Kept whole:" (and why) is listed apart, as explained; the exit
status is 1 while any function over the limit has no such comment.

    tools/long-functions.py [--limit N] [--all] [folder ...]

Folders default to the product's: engine, core, game, platform. --all lists the explained
ones too. The scan is textual (comments and literals blanked, braces matched), which is
enough for this code base's style; it does not preprocess.
"""
import argparse
import os
import re
import sys

MARKER = "Kept whole:"
CONTROL = re.compile(r"^\s*(if|for|while|switch|catch|do|else|try)\b")
TYPE_HEAD = re.compile(r"\b(class|struct|union|enum)\b[^()]*$")
OPERATOR = re.compile(r"\boperator\b")


def blank_comments_and_literals(text):
    """The text with comments, strings and character literals turned to spaces (newlines kept)
    and preprocessor lines blanked, so that braces and semicolons in them are not counted."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        if c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                close = ")" + m.group(1) + '"'
                end = text.find(close, i + m.end())
                end = n if end < 0 else end + len(close)
                out.append(re.sub(r"[^\n]", " ", text[i:end]))
                i = end
                continue
        if c in "\"'":
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "_'"):
                k -= 1
            if c == "'" and k < i and text[k].isdigit():
                # A digit separator (1'000), not a literal.
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        out.append(c)
        line_start = c == "\n" or (line_start and c in " \t")
        i += 1
    return "".join(out)


def explained(lines, first_line):
    """Whether the comment block just above the line (1-based) carries the marker."""
    k = first_line - 2
    while k >= 0:
        stripped = lines[k].strip()
        if not (stripped.startswith("//") or stripped.startswith("/*") or stripped.startswith("*")):
            break
        if MARKER in stripped:
            return True
        k -= 1
    return False


def functions(path):
    """(name, first line, line count) of every function body at namespace or class level."""
    with open(path, encoding="utf-8", errors="replace") as f:
        original = f.read()
    text = blank_comments_and_literals(original)
    found = []
    stack = []  # per open brace: ("scope" | "function" | "block", start line, name)
    head_start = 0
    line = 1
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        if c in ";":
            head_start = i + 1
        elif c == "{":
            head = text[head_start:i]
            inside_function = any(kind != "scope" for kind, _, _ in stack)
            kind, name = "block", ""
            if not inside_function:
                h = head.strip()
                if re.match(r"^(namespace\b|extern\b)", h) or TYPE_HEAD.search(h) and "(" not in h.split(":")[0]:
                    kind = "scope"
                elif "(" in h and not CONTROL.match(h) and ("=" not in h.split("(")[0] or OPERATOR.search(h)):
                    kind = "function"
                    name = re.sub(r"\s+", " ", h.split("(")[0]).strip().split(" ")[-1]
                elif h == "" or h.endswith("="):
                    kind = "block"
                else:
                    kind = "scope" if TYPE_HEAD.search(h) else "block"
            offset = len(head) - len(head.lstrip())
            first = line - head.count("\n") + head[:offset].count("\n")
            stack.append((kind, first, name))
            head_start = i + 1
        elif c == "}":
            if stack:
                kind, first, name = stack.pop()
                if kind == "function":
                    found.append((name, first, line - first + 1))
            head_start = i + 1
    return found, original.split("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--limit", type=int, default=80)
    parser.add_argument("--all", action="store_true", help="list the explained functions too")
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = args.folders or [os.path.join(root, d) for d in ("engine", "core", "game", "platform")]
    open_count = 0
    rows = []
    for folder in folders:
        for base, _, files in os.walk(folder):
            for file in sorted(files):
                if not file.endswith((".cpp", ".h", ".cc", ".hpp")):
                    continue
                path = os.path.join(base, file)
                found, lines = functions(path)
                for name, first, count in found:
                    if count <= args.limit:
                        continue
                    ok = explained(lines, first)
                    open_count += 0 if ok else 1
                    if ok and not args.all:
                        continue
                    rows.append((count, os.path.relpath(path, root), first, name, ok))
    for count, path, first, name, ok in sorted(rows, reverse=True):
        print(f"{count:5d}  {path}:{first}  {name}{'  (kept whole)' if ok else ''}")
    sys.stdout.flush()
    print(f"{open_count} function(s) over {args.limit} lines without a '{MARKER}' comment", file=sys.stderr)
    return 1 if open_count else 0


if __name__ == "__main__":
    sys.exit(main())

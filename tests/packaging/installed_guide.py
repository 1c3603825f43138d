#!/usr/bin/env python3
"""installed_guide.py BUILD_DIR: the guide the package installs
(share/doc/selvage/README.md.gz) speaks to the installed program. Installed
with `cmake --install` under a prefix of its own, every program it tells the
reader to run is one the install tree holds (`selvage`,
`selvage-scan-recorder`, at /usr/bin/… as the tree's bin/) or one of the
system's; it names no program, script or file of the source tree
(`./run.sh`, `build/…`, `tools/…`, `selvage-gendata`), every option it
names by itself (`--backup`) is one an installed program's --help gives
(not a bench's `--cold`), and every file it links and every manual page it
names is installed. It speaks of no test of the source tree."""

import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# Words of the shell itself, no program on a disk.
BUILTINS = {"cd", "export", "set", "umask", "echo", "test", "[", "true", "false"}
# The folders a Debian system keeps its programs in, whoever runs the test.
SYSTEM_PATH = os.pathsep.join([os.environ.get("PATH", ""), "/usr/sbin", "/sbin", "/usr/bin", "/bin"])
OUR_PROGRAM = re.compile(r"^selvage(-[a-z]+)*$")
# A path relative to a folder, as the source tree's are: "build/tools/x",
# "./run.sh", "docs/LIMITS.md"; not a URL, a home or variable path, an
# absolute one or a connection text.
RELATIVE_PATH = re.compile(r"^(\.{1,2}/|[A-Za-z0-9_.-]+/)")
# The guide's example of an option the program refuses.
REFUSED_OPTION = "--bogus"


def commands_of(line):
    """The program words of one shell line: the first word of each command
    of a list or pipeline, past assignments and sudo/runuser/env."""
    lexer = shlex.shlex(line, posix=True, punctuation_chars=True)
    lexer.commenters = "#"
    lexer.whitespace_split = True
    words = list(lexer)
    found, expect_command, i = [], True, 0
    while i < len(words):
        w = words[i]
        if w in ("&&", "||", "|", ";", "&", "("):
            expect_command = True
        elif w == ")":
            expect_command = False
        elif expect_command:
            if re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", w) or w == "env":
                pass
            elif w == "sudo":
                while i + 1 < len(words) and words[i + 1].startswith("-"):
                    i += 2 if words[i + 1] in ("-u", "-g") else 1
            elif w == "runuser":
                while i + 1 < len(words) and words[i] != "--":
                    i += 1
            else:
                found.append(w)
                expect_command = False
        i += 1
    return found


def main():
    build = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        docdir = os.path.join(prefix, "share", "doc", "selvage")
        with gzip.open(os.path.join(docdir, "README.md.gz"), "rt", encoding="utf-8") as f:
            guide = f.read()
        installed_programs = set(os.listdir(os.path.join(prefix, "bin")))
        # The options the installed programs take, as their --help gives them.
        options = set()
        for program in installed_programs:
            shown = subprocess.run([os.path.join(prefix, "bin", program), "--help"], capture_output=True, text=True,
                                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            options |= set(re.findall(r"--[a-z][a-z-]*", shown.stdout + shown.stderr))
        if not options:
            failures.append("the installed programs' --help names no option")

        def installed(path):
            """An absolute path of the package (/usr/…) as the install tree holds it."""
            return os.path.join(prefix, os.path.relpath(path, "/usr")) if path.startswith("/usr/") else None

        def check_program(word, where):
            if word.startswith("/"):
                tree = installed(word)
                if not (tree and os.access(tree, os.X_OK)):
                    failures.append(f"{where}: {word} is not installed by the package")
            elif "/" in word:
                failures.append(f"{where}: {word} is a program of the source tree")
            elif word in installed_programs or word in BUILTINS:
                pass
            elif OUR_PROGRAM.match(word):
                failures.append(f"{where}: {word} is not installed by the package")
            elif not shutil.which(word, path=SYSTEM_PATH):
                failures.append(f"{where}: {word} is neither the package's program nor the system's")

        # The shell lines of the ```sh blocks; the text outside every block.
        prose, fence = [], None
        for number, line in enumerate(guide.splitlines(), 1):
            if line.lstrip().startswith("```"):  # also a list item's block, indented
                fence = None if fence is not None else line.lstrip()[3:].strip()
                continue
            where = f"line {number} ({line.strip()})"
            if fence is None:
                prose.append((where, line))
            elif fence == "sh":
                for word in commands_of(line):
                    check_program(word, where)
            # Any block (a crontab line, a configuration file): the programs
            # it names by their installed paths.
            if fence is not None:
                for path in re.findall(r"/usr/(?:local/)?s?bin/[\w.+-]+", line):
                    check_program(path, where)

        text = "\n".join(line for _, line in prose)
        # A user's guide speaks of the user's machine: what the source
        # tree's tests do is no part of it.
        for where, line in prose:
            if re.search(r"\btest(s|ed|ing)?\b", line, re.IGNORECASE):
                failures.append(f"{where}: the guide speaks of the tests")
        for where, line in prose:
            for span in re.findall(r"`([^`]+)`", line):
                first = span.split()[0]
                if OUR_PROGRAM.match(first):
                    check_program(first, where)
                elif first == "man" and len(span.split()) > 1:
                    page = os.path.join(prefix, "share", "man", "man1", span.split()[1] + ".1.gz")
                    if not os.path.exists(page):
                        failures.append(f"{where}: no manual page {span.split()[1]} is installed")
                elif first.startswith("--"):
                    if first.split("=")[0] not in options | {REFUSED_OPTION}:
                        failures.append(f"{where}: `{span}` is no option of the installed programs")
                elif RELATIVE_PATH.match(span) and "://" not in span:
                    failures.append(f"{where}: `{span}` is a path of the source tree")
        # Links to files, taken from the folder the guide is installed in.
        for target in re.findall(r"\]\(([^)\s]+)\)", text):
            if re.match(r"^([a-z]+:|#)", target):
                continue
            path = os.path.normpath(os.path.join(docdir, target.split("#")[0]))
            if not (os.path.exists(path) or os.path.exists(path + ".gz")):
                failures.append(f"the link to {target} leads to no installed file")

    for f in failures:
        print(f"FAILED: the installed guide: {f}")
    if not failures:
        print("installed guide: passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

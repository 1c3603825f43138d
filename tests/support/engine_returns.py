#!/usr/bin/env python3
"""engine_returns.py TESTS-FOLDER: fails, naming file and line, on a test
body that returns early (or skips) on one engine: on the other engine such a
test prints [ OK ] and counts as passed though it checked nothing. A test
that means something on one engine only is registered there alone
(TEST_ON / TEST_F_ON, TestRun.h), and is then named as left out on the other.
engine_returns.py --self-test FIXTURE: the check finds in FIXTURE the lines
marked "// returns early", and no others.
"""
import pathlib
import re
import sys

TEST_MACRO = re.compile(r'\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TEST_ON|TEST_F_ON)\s*\(')
# An `if` whose condition asks which engine runs, and whose first statement
# returns nothing (a test body returns void) or skips.
ENGINE = r'(?:onPostgres\s*\(\s*\)|isPostgres\s*\(\s*\)|Driver::(?:PostgreSQL|SQLite)|SELVAGE_TEST_PG)'
EARLY = re.compile(r'\bif\s*\((?:[^;{}]*?)' + ENGINE + r'[^;{}]*?\)\s*\{?\s*(?:return\s*;|GTEST_SKIP\b)')


def blanked(text):
    """The text with comments, string and character literals blanked out,
    every line break kept, so that offsets still give the lines."""
    out = []
    i, n = 0, len(text)
    keep = lambda s: ''.join('\n' if c == '\n' else ' ' for c in s)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(keep(text[i:j]))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(keep(text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = ')' + (m.group(1) if m else '') + '"'
            j = text.find(end, i + 2)
            j = n if j < 0 else j + len(end)
            out.append('""' + keep(text[i + 2:j - 1]) + ' ')
            i = j
        elif c in '"\'':
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(c)  # a digit separator (1'000)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + keep(text[i + 1:j - 1]) + c)
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def bodies(code):
    """(start, end) of every test body: the braces after a test macro's
    arguments, the macros' own definitions left out."""
    for m in TEST_MACRO.finditer(code):
        line_start = code.rfind('\n', 0, m.start()) + 1
        if code[line_start:m.start()].lstrip().startswith('#'):
            continue
        depth, i = 0, m.end() - 1
        while i < len(code):  # the macro's arguments
            depth += {'(': 1, ')': -1}.get(code[i], 0)
            i += 1
            if depth == 0:
                break
        while i < len(code) and code[i].isspace():
            i += 1
        if i >= len(code) or code[i] != '{':
            continue  # a declaration, or the macro named in a text
        start, depth = i, 0
        while i < len(code):
            depth += {'{': 1, '}': -1}.get(code[i], 0)
            i += 1
            if depth == 0:
                break
        yield start, i


def early_returns(path):
    """The lines of `path` where a test body returns early on an engine."""
    code = blanked(path.read_text(encoding='utf-8', errors='replace'))
    return [code.count('\n', 0, m.start()) + 1
            for start, end in bodies(code) for m in EARLY.finditer(code, start, end)]


def self_test(fixture):
    """The check finds in `fixture` the lines marked "// returns early", and
    no others."""
    marked = [n for n, line in enumerate(fixture.read_text(encoding='utf-8').splitlines(), 1)
              if line.rstrip().endswith('// returns early')]
    found = early_returns(fixture)
    if found != marked:
        print(f'{fixture}: the check finds lines {found}, where the marked lines are {marked}')
        return 1
    print(f'the check finds the {len(marked)} early returns of {fixture.name} and nothing else')
    return 0


def main():
    if sys.argv[1] == '--self-test':
        return self_test(pathlib.Path(sys.argv[2]))
    root = pathlib.Path(sys.argv[1])
    found = []
    for path in sorted(root.rglob('*')):
        if path.suffix in ('.cpp', '.h') and path.is_file():
            found += [f'{path}:{line}: the test returns early on an engine and passes there without a check; '
                      'register it on its engine alone (TEST_ON / TEST_F_ON, tests/support/TestRun.h)'
                      for line in early_returns(path)]
    for f in found:
        print(f)
    if found:
        return 1
    print('no test body returns early on an engine')
    return 0


if __name__ == '__main__':
    sys.exit(main())

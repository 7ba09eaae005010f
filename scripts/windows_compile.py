#!/usr/bin/env python3
"""Compiles the client's sources for Windows, syntax only, with the MinGW-w64 cross compiler.

The commands come from the Linux build's compile_commands.json, so the definitions, include
folders, forced includes, warning options and language level are those of the real build. Only
what a Windows target changes is changed: the compiler, the definitions Qt gives every Windows
target, the Windows mkspec in place of the Linux one, and the host's C library folders, which are
left out. Any error or warning fails the check.

The real build's precompiled header (the Qt, standard, QCoro and JSON headers a library's files
share) is precompiled once by the cross compiler with the very options of that library's files,
and kept in the build folder under a name made from the compiler, the options and the header, so
that later runs reuse it until one of the headers it read changes.

Most of a file's time goes into instantiating the templates of those headers, again for every
file, so the files that share options are compiled several to a unit, each unit including its
files one after the other. A file-local name (in an anonymous namespace, static, a namespace-level
constant or alias) spelled as the project spells its constants, kName, is given a name of the
file's own by a macro around the file's include, so that every screen may have its own kRadius.
Two files share a unit only when they define no other file-local name in common. A file with Windows
code comes first in its unit, so that it sees nothing but its own includes; a file that defines a
macro or uses a namespace comes last, so that it reaches no other file. When a unit fails it is
split in halves, and the halves again, down to single files compiled exactly as alone: only a file
that fails alone is reported, with its own diagnostics.

scripts/check-windows.sh prepares the build folder and calls this.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

# The client: its two libraries and the executable (tests, benchmarks and the demo server are not
# built for Windows).
TARGETS = ("academy_core", "academy_ui", "darvel-academy")
TARGET_OUTPUT = re.compile(r"^CMakeFiles/(%s)\.dir/" % "|".join(re.escape(t) for t in TARGETS))

# What Qt's CMake files give every target built for 64-bit Windows with MinGW.
WINDOWS_DEFINITIONS = ["-DUNICODE", "-D_UNICODE", "-DWIN32", "-DWIN64",
                       "-D_ENABLE_EXTENDED_ALIGNED_STORAGE", "-DMINGW_HAS_SECURE_API=1"]

# The host's C library and kernel headers never reach the cross compiler: MinGW brings its own,
# and a glibc header found first would compile Linux code into the check.
HOST_SYSTEM_FOLDERS = {"/usr/include", "/usr/local/include", "/usr/include/x86_64-linux-gnu"}
# Libraries whose headers sit in that default folder, so they appear on no command line. The cross
# compiler gets these names only, never the whole folder.
# A folder found in both host folders (OpenSSL keeps its configuration in the second) is merged.
DEFAULT_FOLDER_LIBRARIES = ("nlohmann", "openssl", "rlottie.h", "rlottiecommon.h", "rlottie_capi.h")
LIBRARY_FOLDERS = ("/usr/include", "/usr/include/x86_64-linux-gnu")

# Host options that mean nothing to a syntax check or do not apply to a Windows target.
DROPPED = {"-c", "-fPIC", "-fPIE", "-pthread", "-Winvalid-pch"}
DROPPED_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
DROPPED_PREFIXES = ("-O", "-g", "-MD", "-MMD", "-fdiagnostics-color", "-fsanitize")
FOLDER_OPTIONS = ("-I", "-isystem", "-iquote", "-idirafter")
PCH_NAME = "cmake_pch.hxx"  # the header CMake writes for target_precompile_headers
# In a unit every file is an included one, and GCC warns about a member whose type comes from an
# anonymous namespace only in included files; compiled alone, the same file draws no warning.
UNIT_OPTIONS = ["-Wno-subobject-linkage"]
UNIT_FILES = 30  # files per unit at most, by default


def cross_command(arguments, source, compiler, libraries):
    """The cross compiler's options for one host command, without its source file, and the
    precompiled header the command includes (None when there is none)."""
    out, pch, i = [compiler], None, 1
    while i < len(arguments):
        arg = arguments[i]
        if arg in DROPPED_WITH_VALUE:
            i += 2
            continue
        i += 1
        if arg == source or arg in DROPPED or arg.startswith(DROPPED_PREFIXES):
            continue
        if arg == "-include" and os.path.basename(arguments[i]) == PCH_NAME:
            pch = arguments[i]
            i += 1
            continue
        option, value = arg, None
        if arg in FOLDER_OPTIONS:
            value = arguments[i]
            i += 1
        elif arg.startswith("-I") and len(arg) > 2:
            option, value = "-I", arg[2:]
        if value is None:
            out.append(arg)
            continue
        if os.path.normpath(value) in HOST_SYSTEM_FOLDERS:
            continue
        # Linux's mkspec holds Linux's qplatformdefs.h; a Windows build reads win32-g++'s.
        out += [option, re.sub(r"/mkspecs/linux-g\+\+/?$", "/mkspecs/win32-g++", value)]
    return out + ["-isystem", libraries] + WINDOWS_DEFINITIONS, pch


def link_default_folder_libraries(folder):
    for name in DEFAULT_FOLDER_LIBRARIES:
        for host in LIBRARY_FOLDERS:
            target = os.path.join(host, name)
            entries = sorted(os.listdir(target)) if os.path.isdir(target) else [""]
            for entry in entries if os.path.exists(target) else []:
                link = os.path.join(folder, name, entry).rstrip(os.sep)
                os.makedirs(os.path.dirname(link), exist_ok=True)
                if not os.path.lexists(link):
                    os.symlink(os.path.join(target, entry).rstrip(os.sep), link)


def run(command, cwd, stdin=None):
    result = subprocess.run(command, cwd=cwd, input=stdin, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    # A warning fails the check as an error does, and so does any other diagnostic.
    return result.returncode == 0 and not result.stdout.strip(), result.stdout


def compiler_identity(compiler):
    found = subprocess.run([compiler, "-v"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True).stdout
    return found


def precompiled(options, header, cache_dir, identity):
    """The cached copy of a precompiled header for these options, built when missing or when a
    header it read has changed since. Returns (path to -include, error output or None)."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    key = hashlib.sha256("\0".join([identity, text] + options).encode()).hexdigest()[:16]
    folder = os.path.join(cache_dir, "pch-" + key)
    copy, gch, deps = (os.path.join(folder, name)
                       for name in (PCH_NAME, PCH_NAME + ".gch", PCH_NAME + ".d"))
    if os.path.exists(gch) and os.path.exists(deps):
        with open(deps, encoding="utf-8") as f:
            read = f.read().replace("\\\n", " ").split(":", 1)[-1].split()
        built = os.path.getmtime(gch)
        if all(os.path.exists(p) and os.path.getmtime(p) <= built for p in read):
            return copy, None
    os.makedirs(folder, exist_ok=True)
    with open(copy, "w", encoding="utf-8") as f:
        f.write(text)
    # As CMake does: an empty source that forces the header in, so that the header's
    # "#pragma GCC system_header" applies. Written under another name, then moved in place.
    empty = os.path.join(folder, PCH_NAME + ".cxx")
    open(empty, "w").close()
    for stale in (gch, deps):
        if os.path.exists(stale):
            os.remove(stale)
    ok, output = run(options + ["-x", "c++-header", "-include", copy, "-MD", "-MF", deps + ".new",
                                "-o", gch + ".new", empty], folder)
    if not ok:
        return None, output
    os.replace(deps + ".new", deps)
    os.replace(gch + ".new", gch)
    return copy, None


# ---- What a file keeps to itself ----------------------------------------------------------------

NOISE = re.compile(
    r"//[^\n]*|/\*.*?\*/"  # comments
    r"|R\"(?P<d>[^(\s]*)\(.*?\)(?P=d)\"|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'"  # literals
    r"|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*"  # preprocessor lines
    r"|^[ \t]*[A-Z][A-Z0-9_]*\([^;{}\n]*\)[ \t]*$",  # macro calls on lines of their own
    re.S | re.M,
)
NOT_NAMES = {"const", "constexpr", "constinit", "static", "inline", "thread_local", "volatile",
             "unsigned", "signed", "int", "long", "short", "char", "bool", "double", "float",
             "void", "auto", "operator", "typename", "noexcept", "mutable", "extern"}


RENAMED_NAME = re.compile(r"k[A-Z]\w*$")


class Source:
    def __init__(self, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code = NOISE.sub(lambda m: '""' if m.group(0)[0] in "\"'R" else " ", text)
        self.path = path
        self.words = set(re.findall(r"[A-Za-z_]\w*", code))
        own_names = file_local_names(code)
        # Constants are renamed per file in a unit (see unit_text); other names must not meet.
        self.renamed = {n for n in own_names if RENAMED_NAME.match(n)}
        self.own_names = own_names - self.renamed
        self.windows = bool(re.search(r"\bQ_OS_WIN|\b_WIN32\b|<windows\.h>", text))
        self.last = bool(re.search(r"^\s*#\s*define\b", text, re.M)
                         or re.search(r"\busing\s+namespace\b", code))

    def clashes_with(self, other):
        # Windows code that also reaches on has a unit of its own.
        if self.windows and self.last or other.windows and other.last:
            return True
        return bool(self.own_names & other.own_names
                    or (self.windows and other.windows) or (self.last and other.last))


def file_local_names(code):
    """The names a file declares in an anonymous namespace, static, or as a constant or an alias
    at namespace level."""
    names = set()
    scopes = []  # per open brace: "anonymous", "namespace" or None (a body or an initializer)
    statement = ""
    for token in re.findall(r"[{};]|[^{};]+", code):
        at_namespace_scope = all(scopes)
        in_anonymous = "anonymous" in scopes
        if token == "{":
            named = re.search(r"(?:^|\W)namespace(\s+[\w:]+)?\s*$", statement)
            if named and at_namespace_scope:
                scopes.append("namespace" if named.group(1) else "anonymous")
            else:
                if at_namespace_scope:
                    declared_name(statement, in_anonymous, names)
                scopes.append(None)
            statement = ""
        elif token == "}":
            if scopes:
                scopes.pop()
            statement = ""
        elif token == ";":
            if at_namespace_scope:
                declared_name(statement, in_anonymous, names)
            statement = ""
        else:
            statement += token
    return names


def declared_name(statement, in_anonymous, names):
    statement = re.sub(r"^\s*template\s*<.*?>\s*(?=[A-Za-z_])", "", statement, flags=re.S).strip()
    alias = re.match(r"using\s+(\w+)\s*=|using\s+[\w:]*::(\w+)$", statement)
    if alias:
        names.add(alias.group(1) or alias.group(2))
        return
    if not (in_anonymous or re.match(r"(?:static|const|constexpr|constinit)\b", statement)):
        return
    kind = re.match(r"(?:static\s+)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)",
                    statement)
    if kind:
        names.add(kind.group(1))
        return
    head = re.split(r"[(={\[]", statement, maxsplit=1)[0]
    words = [w for w in re.findall(r"[A-Za-z_]\w*", head) if w not in NOT_NAMES]
    if words and not re.search(r"::\s*~?\w+\s*$|\boperator\b", head):
        names.add(words[-1])
    # More variables of the same declaration: "constexpr double kGap = 8, kRadius = 12".
    names.update(re.findall(r",\s*([A-Za-z_]\w*)\s*(?==|\{|\[)", statement))


def make_units(sources, unit_files):
    """Lists of files to compile together, about `unit_files` to a unit: each file goes to the
    smallest unit where it clashes with no other, in a new one when none fits."""
    units = [[] for _ in range(-(-len(sources) // unit_files))]
    ranked = sorted(sources, key=lambda s: -sum(s.clashes_with(o) for o in sources if o is not s))
    for source in ranked:
        fitting = [u for u in units if len(u) < unit_files
                   and not any(source.clashes_with(other) for other in u)]
        if not fitting:
            units.append([])
            fitting = units[-1:]
        min(fitting, key=len).append(source)
    # Windows code first, so that it sees only its own includes; macros and using-directives last.
    return [sorted(u, key=lambda s: (not s.windows, s.last, s.path)) for u in units if u]


def unit_text(sources):
    """The unit's text: each file included in turn, its constants renamed to names of its own
    (kRadius becomes kRadius_w3 in the third file) so that they meet no other file's."""
    lines = []
    for index, source in enumerate(sources):
        renamed = sorted(source.renamed)
        lines += [f"#define {name} {name}_w{index}" for name in renamed]
        lines.append(f'#include "{source.path}"')
        lines += [f"#undef {name}" for name in renamed]
    return "".join(line + "\n" for line in lines)


# ---- Running ------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--compiler", default="x86_64-w64-mingw32-g++-posix")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--unit-files", type=int, default=UNIT_FILES,
                        help="files per unit (1: every file alone, as the real build does)")
    parser.add_argument("--verbose", action="store_true",
                        help="show why a unit is split (its first lines of diagnostics)")
    parser.add_argument("options", nargs="*", help="more compiler options, after --")
    args = parser.parse_args()

    build_dir = os.path.realpath(args.build_dir)
    cache_dir = os.path.join(build_dir, "windows-check")
    libraries = os.path.join(cache_dir, "libraries")
    link_default_folder_libraries(libraries)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)

    # The client's own sources, grouped by options. Precompiled header entries and generated
    # sources (moc, rcc: the same on every system) are left out.
    groups = {}  # (options, precompiled header or None, folder) -> sources
    for entry in database:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        output = arguments[arguments.index("-o") + 1] if "-o" in arguments else ""
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if (not TARGET_OUTPUT.match(output) or output.endswith(".gch")
                or source.startswith(build_dir + os.sep)):
            continue
        options, pch = cross_command(arguments, entry["file"], args.compiler, libraries)
        group = (tuple(options + args.options), pch, entry["directory"])
        groups.setdefault(group, []).append(source)
    count = sum(len(sources) for sources in groups.values())
    if not count:
        sys.exit("check-windows: compile_commands.json names no source of " + ", ".join(TARGETS))

    started = time.monotonic()
    identity = compiler_identity(args.compiler)
    failures = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        wanted = sorted({(options, pch) for options, pch, _ in groups if pch})
        built = dict(zip(wanted, pool.map(
            lambda w: precompiled(list(w[0]), w[1], cache_dir, identity), wanted)))
        for (_, header), (_, error) in built.items():
            if error:
                failures[header] = error

        def compile_unit(group, sources):
            options, pch, folder = group
            command = list(options)
            if pch:
                command += ["-include", built[(options, pch)][0]]
            if len(sources) == 1:  # exactly as alone
                return run(command + ["-fsyntax-only", sources[0].path], folder)
            return run(command + UNIT_OPTIONS + ["-fsyntax-only", "-x", "c++", "-"], folder,
                       unit_text(sources))

        pending = {}

        def submit(group, sources):
            pending[pool.submit(compile_unit, group, sources)] = (group, sources)

        units = [(group, unit) for group, sources in groups.items()
                 if not (group[1] and built[group[:2]][1])  # its header failed, and is reported
                 for unit in make_units([Source(p) for p in sorted(sources)], args.unit_files)]
        for group, sources in sorted(units, key=lambda u: -len(u[1])):  # the largest first
            submit(group, sources)
        runs = len(pending)
        while pending:
            done, _ = concurrent.futures.wait(pending,
                                              return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                group, sources = pending.pop(future)
                ok, output = future.result()
                if ok:
                    continue
                if len(sources) == 1:
                    failures[sources[0].path] = output
                    continue
                if args.verbose:
                    print(f"check-windows: a unit of {len(sources)} files is split:\n"
                          + "\n".join(output.splitlines()[:6]), file=sys.stderr)
                # A failed unit is split in halves, in order, down to files alone: only a file
                # that fails on its own is reported, never an effect of sharing a unit.
                half = len(sources) // 2
                submit(group, sources[:half])
                submit(group, sources[half:])
                runs += 2
    elapsed = time.monotonic() - started

    source_dir = os.path.commonpath([p for sources in groups.values() for p in sources])
    for path, output in sorted(failures.items()):
        print(f"--- {os.path.relpath(path, source_dir)}\n{output.rstrip()}", file=sys.stderr)
    if failures:
        print(f"check-windows: {len(failures)} of {count} sources fail for Windows",
              file=sys.stderr)
        return 1
    print(f"check-windows: all {count} sources compile for Windows "
          f"({runs} compiler runs, {elapsed:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

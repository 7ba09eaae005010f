#!/usr/bin/env python3
"""Compiles the client's sources for Windows, syntax only, with the MinGW-w64 cross compiler.

The commands come from the Linux build's compile_commands.json, so the definitions, include
folders, forced includes, warning options and language level are those of the real build. Only
what a Windows target changes is changed: the compiler, the definitions Qt gives every Windows
target, the Windows mkspec in place of the Linux one, and the host's C library folders, which are
left out. Every file is compiled on its own, as the real build does. Any error or warning fails
the check.

The real build's precompiled header (the Qt, standard, QCoro and JSON headers a library's files
share) is precompiled once by the cross compiler with the very options of that library's files,
and kept in the build folder under a name made from the compiler, the options and the header, so
that later runs reuse it until one of the headers it read changes.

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
DEFAULT_FOLDER_LIBRARIES = ("nlohmann", "rlottie.h", "rlottiecommon.h", "rlottie_capi.h")

# Host options that mean nothing to a syntax check or do not apply to a Windows target.
DROPPED = {"-c", "-fPIC", "-fPIE", "-pthread", "-Winvalid-pch"}
DROPPED_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
DROPPED_PREFIXES = ("-O", "-g", "-MD", "-MMD", "-fdiagnostics-color", "-fsanitize")
FOLDER_OPTIONS = ("-I", "-isystem", "-iquote", "-idirafter")
PCH_NAME = "cmake_pch.hxx"  # the header CMake writes for target_precompile_headers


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
    os.makedirs(folder, exist_ok=True)
    for name in DEFAULT_FOLDER_LIBRARIES:
        target, link = os.path.join("/usr/include", name), os.path.join(folder, name)
        if os.path.exists(target) and not os.path.islink(link):
            os.symlink(target, link)


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--compiler", default="x86_64-w64-mingw32-g++-posix")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("options", nargs="*", help="more compiler options, after --")
    args = parser.parse_args()

    build_dir = os.path.realpath(args.build_dir)
    cache_dir = os.path.join(build_dir, "windows-check")
    libraries = os.path.join(cache_dir, "libraries")
    link_default_folder_libraries(libraries)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)

    # The client's own sources. Precompiled header entries and generated sources (moc, rcc: the
    # same on every system) are left out.
    files = []  # (source, options, precompiled header or None, folder)
    for entry in database:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        output = arguments[arguments.index("-o") + 1] if "-o" in arguments else ""
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if (not TARGET_OUTPUT.match(output) or output.endswith(".gch")
                or source.startswith(build_dir + os.sep)):
            continue
        options, pch = cross_command(arguments, entry["file"], args.compiler, libraries)
        files.append((source, options + args.options, pch, entry["directory"]))
    if not files:
        sys.exit("check-windows: compile_commands.json names no source of " + ", ".join(TARGETS))

    started = time.monotonic()
    identity = compiler_identity(args.compiler)
    failures = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        wanted = sorted({(tuple(options), pch) for _, options, pch, _ in files if pch})
        built = dict(zip(wanted, pool.map(
            lambda w: precompiled(list(w[0]), w[1], cache_dir, identity), wanted)))
        for (_, header), (_, error) in built.items():
            if error:
                failures[header] = error

        def compile_file(file):
            source, options, pch, folder = file
            forced = []
            if pch:
                copy = built[(tuple(options), pch)][0]
                if copy is None:
                    return True, ""  # its header failed, and is reported
                forced = ["-include", copy]
            return run(options + forced + ["-fsyntax-only", source], folder)

        # The files that take longest first, so that the cores end together.
        files.sort(key=lambda file: -os.path.getsize(file[0]))
        for (source, *_), (ok, output) in zip(files, pool.map(compile_file, files)):
            if not ok:
                failures[source] = output
    elapsed = time.monotonic() - started

    source_dir = os.path.commonpath([file[0] for file in files])
    for path, output in sorted(failures.items()):
        print(f"--- {os.path.relpath(path, source_dir)}\n{output.rstrip()}", file=sys.stderr)
    if failures:
        print(f"check-windows: {len(failures)} of {len(files)} sources fail for Windows",
              file=sys.stderr)
        return 1
    print(f"check-windows: all {len(files)} sources compile for Windows ({elapsed:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

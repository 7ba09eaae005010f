# Settings shared by the client's build and the demo server's stand-alone build: compiler warnings
# for our own targets, the sanitizer configuration and the fastest linker the system has.
include_guard(GLOBAL)

option(ACADEMY_WARNINGS_AS_ERRORS "Fail the build on a compiler warning (CI turns this on)" OFF)
option(ACADEMY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Warnings are switched on per target (academy_warnings), so they cover our code only: Qt, QCoro,
# nlohmann/json and cpp-httplib come in through imported targets whose headers are system headers.
# -Wmissing-field-initializers is left out: g++ 12 also raises it for designated initialisers
# (Options{ .label = ... }), the way this code names the options it sets and leaves the rest at
# their defaults.
set(ACADEMY_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
                          -Wimplicit-fallthrough -Wcast-qual -Wformat=2 -Wno-missing-field-initializers)
if(ACADEMY_WARNINGS_AS_ERRORS)
  list(APPEND ACADEMY_WARNING_FLAGS -Werror)
endif()

function(academy_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE ${ACADEMY_WARNING_FLAGS})
  elseif(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ACADEMY_WARNINGS_AS_ERRORS}>:/WX>)
  endif()
endfunction()

# academy_sanitize() turns the sanitizers on for every target defined after it in the calling
# directory and below, so each executable carries the runtime. A finding stops the program (no
# recovery), so the test that trips it fails.
macro(academy_sanitize)
  if(ACADEMY_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endmacro()

# Linking dominates the rebuild of the many test executables; mold (or lld) links them several
# times faster than the default linker. ACADEMY_LINKER picks one by hand; empty means the default.
if(NOT DEFINED ACADEMY_LINKER AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  find_program(ACADEMY_MOLD mold)
  find_program(ACADEMY_LLD ld.lld)
  mark_as_advanced(ACADEMY_MOLD ACADEMY_LLD)
  if(ACADEMY_MOLD)
    set(ACADEMY_LINKER mold)
  elseif(ACADEMY_LLD)
    set(ACADEMY_LINKER lld)
  else()
    set(ACADEMY_LINKER "")
  endif()
  set(ACADEMY_LINKER "${ACADEMY_LINKER}" CACHE STRING "Linker passed to -fuse-ld (mold, lld, gold; empty: the default)")
endif()
if(ACADEMY_LINKER)
  add_link_options(-fuse-ld=${ACADEMY_LINKER})
endif()

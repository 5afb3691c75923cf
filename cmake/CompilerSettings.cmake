# How every part of Zellupo is compiled: C++20, warnings, the sanitizers, Debian's hardening,
# builds that do not depend on their folder, the Qt definitions KDE builds with, and a compiler
# cache where one is installed.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

option(ZELLUPO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZELLUPO_HARDENING "Compile and link with Debian's hardening flags (dpkg-buildflags)" ON)
option(ZELLUPO_WERROR "Treat every compiler warning as an error" OFF)

add_compile_options(-Wall -Wextra -Wpedantic)
if(ZELLUPO_WERROR)
    add_compile_options(-Werror)
endif()
if(ZELLUPO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The program is built once, for the tests and for the Debian package alike: with the
# hardening Debian gives its packages (fortified functions, stack protector, read-only
# relocations bound at start; the compiler makes position-independent executables by
# default). dpkg-buildflags says what that is; its optimisation and debug flags are left to
# the build type. Not in a debug or sanitizer build, where fortification gets in the way.
if(ZELLUPO_HARDENING AND NOT ZELLUPO_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(area CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env --unset=DEB_BUILD_OPTIONS
                        "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                        "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
                        ${DPKG_BUILDFLAGS} --get ${area}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            if(area STREQUAL "LDFLAGS")
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
    else()
        message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
    endif()
endif()

# The same source gives the same program wherever it is built: no path of the source or
# build folder gets into the program (file names in messages, debug information, and so
# the build id).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# The definitions KDE builds with: every connection names a context object, no text is
# converted to or from bytes without saying which encoding, strings are joined in one go,
# no narrowing conversion slips through a connection, and no Qt keyword macros.
add_compile_definitions(
    QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS QT_NO_FOREACH
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# moc runs only for the libraries whose classes need it (AUTOMOC set on each of them).

# Line tables are all the debug information the optimised build carries: enough for a
# backtrace and a breakpoint on a line, at two thirds of the compile time of the full
# information, which the sanitizer build (a debug build) keeps. The package strips both.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# Every unit is compiled position-independent alike, programs as libraries (-fPIC; Qt asks
# it of whatever uses it, and programs are linked position-independent all the same), so
# that one precompiled header fits the libraries and the programs built with the same
# definitions.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_COMPILE_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIC})

# A compiler cache, where one is installed, for whoever builds again and again
# (ZELLUPO_CCACHE=OFF, or CCACHE_DISABLE=1 in the environment, builds without it).
find_program(ZELLUPO_CCACHE_PROGRAM ccache)
option(ZELLUPO_CCACHE "Compile through ccache where it is installed" ON)
if(ZELLUPO_CCACHE AND ZELLUPO_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # What ccache needs to cache units that use a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${ZELLUPO_CCACHE_PROGRAM})
endif()

# Each library and each test program is compiled as one unit: Qt's and GoogleTest's headers
# are then read once per target rather than once per file. (A file-local name is therefore
# spelt once per target; lint's clang-tidy check reads each top folder as one unit too.)
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)

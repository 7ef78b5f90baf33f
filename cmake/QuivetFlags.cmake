# One interface target that carries the language level, warnings and sanitizer flags of our own code.
add_library(quivet_flags INTERFACE)
target_compile_features(quivet_flags INTERFACE cxx_std_20)
target_compile_options(quivet_flags INTERFACE -Wall -Wextra -Wpedantic)
# Warnings stop our own builds (the presets switch this on) but not a packager's build with another compiler.
if(QUIVET_WERROR)
    target_compile_options(quivet_flags INTERFACE -Werror)
endif()
# The legal notice of the About box and --version comes from the licence file itself.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE quivet_copyright LIMIT_COUNT 1 REGEX "^Copyright")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE quivet_license LIMIT_COUNT 1 REGEX "License$")
string(REGEX REPLACE " License$" "" quivet_license "${quivet_license}")
target_compile_definitions(quivet_flags INTERFACE
    QUIVET_VERSION="${PROJECT_VERSION}"
    QUIVET_COPYRIGHT="${quivet_copyright}"
    QUIVET_LICENSE="${quivet_license}"
    QUIVET_APP_ID="${QUIVET_APP_ID}")

if(QUIVET_SANITIZE)
    target_compile_options(quivet_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
    target_link_options(quivet_flags INTERFACE -fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a program with AddressSanitizer, so it has a build of its own.
if(QUIVET_TSAN)
    if(QUIVET_SANITIZE)
        message(FATAL_ERROR "QUIVET_TSAN and QUIVET_SANITIZE cannot be on together")
    endif()
    target_compile_options(quivet_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(quivet_flags INTERFACE -fsanitize=thread)
    # GCC warns that ThreadSanitizer does not see fences; the journal's only fence orders its bytes for a
    # process killed midway, not for another thread.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(quivet_flags INTERFACE -Wno-tsan)
    endif()
endif()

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

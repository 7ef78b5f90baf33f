# One interface target that carries the language level, warnings and sanitizer flags of our own code.
add_library(quivet_flags INTERFACE)
target_compile_features(quivet_flags INTERFACE cxx_std_20)
target_compile_options(quivet_flags INTERFACE -Wall -Wextra -Wpedantic)
# Warnings stop our own builds (the presets switch this on) but not a packager's build with another compiler.
if(QUIVET_WERROR)
    target_compile_options(quivet_flags INTERFACE -Werror)
endif()
target_compile_definitions(quivet_flags INTERFACE
    QUIVET_VERSION="${PROJECT_VERSION}")

if(QUIVET_SANITIZE)
    target_compile_options(quivet_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
    target_link_options(quivet_flags INTERFACE -fsanitize=address,undefined)
endif()

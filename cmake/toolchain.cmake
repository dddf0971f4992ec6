# Compiler, linker and sanitizer settings shared by every target.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  message(FATAL_ERROR "g++ 12 miscompiles co_yield (double frees, no warning). Use a preset: they pick clang 19.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Wshadow -Werror -Wno-missing-field-initializers -Wno-unused-parameter)
add_link_options(-fuse-ld=mold)

set(PELMORA_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(PELMORA_SANITIZE)
  add_compile_options(-fsanitize=${PELMORA_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${PELMORA_SANITIZE})
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # Both settings let ccache keep what was compiled against a precompiled header.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# Small helpers that keep each folder's CMakeLists.txt to a few lines.

# Collects the .cpp files below the given folders. A main.cpp belongs to a program and is left out.
function(pelmora_sources out)
  list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Optimises a target in test builds too: its loops run millions of times in a whole-app test.
function(pelmora_always_optimise target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
endfunction()

set(PELMORA_STANDARD_HEADERS
    <algorithm> <array> <chrono> <filesystem> <functional> <map> <memory> <mutex> <optional> <ranges> <set>
    <span> <string> <thread> <unordered_map> <variant> <vector> <fmt/format.h>)

# `target`, and in a build with sanitizers also `target`_plain, which is built without them and optimised, as
# users get it: a test measures the memory of such a program, since the sanitizers' allocator keeps and gives
# back memory in its own way.
function(pelmora_plain_twin out target)
  set(targets ${target})
  if(PELMORA_SANITIZE)
    list(APPEND targets ${target}_plain)
  endif()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(pelmora_without_sanitizers target)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE -fno-sanitize=all $<$<CONFIG:Debug>:-O2>)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# Warnings for our own targets; third-party headers come in as SYSTEM includes.
add_library(lexidice_warnings INTERFACE)
target_compile_options(lexidice_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
  -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference)
if(LEXIDICE_WERROR)
  target_compile_options(lexidice_warnings INTERFACE -Werror)
endif()

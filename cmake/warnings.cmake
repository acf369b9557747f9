# Warnings for our own targets; third-party headers come in as SYSTEM includes.
#
# Test code reaches objects as find(...)->getComponent<T>()->field on purpose: a missing one is a
# failing test, and the sanitizer build traps the null. GCC follows each inlined lookup in an
# optimised build and reports the dereference as a potential null one (some hundred lines that
# would bury a real report), so targets made under tests/ (LEXIDICE_TEST_CODE, set there and
# inherited by every target of that tree) go without -Wnull-dereference under GCC.
define_property(TARGET PROPERTY LEXIDICE_TEST_CODE INHERITED
  BRIEF_DOCS "Test code: GCC's -Wnull-dereference is left off"
  FULL_DOCS "Set on the tests/ directory; targets made below it inherit it.")
set(lexidice_gcc_test_code
  "$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:LEXIDICE_TEST_CODE>>>")
add_library(lexidice_warnings INTERFACE)
target_compile_options(lexidice_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
  -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
  $<$<NOT:${lexidice_gcc_test_code}>:-Wnull-dereference>)
if(LEXIDICE_WERROR)
  target_compile_options(lexidice_warnings INTERFACE -Werror)
endif()

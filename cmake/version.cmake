# The version the game shows and the package carries comes from project(VERSION) alone. The
# commit is read when CMake configures (a build without git has none); a new commit makes the
# next build configure again, so the text never names an older one.
set(LEXIDICE_RELEASE_DATE 2026-12-24)

set(LEXIDICE_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=10 HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE LEXIDICE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE commit_found ERROR_QUIET)
  if(NOT commit_found EQUAL 0)
    set(LEXIDICE_COMMIT "")
  endif()
  # HEAD and the branch it names (a worktree keeps its HEAD apart from the shared refs), where
  # git keeps packed refs, and the folder of the branch's file: a branch that is only packed
  # gets its own file at the next commit, which changes the folder.
  set(watched HEAD packed-refs)
  execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(branch)
    get_filename_component(branch_folder ${branch} DIRECTORY)
    list(APPEND watched ${branch} ${branch_folder})
  endif()
  foreach(ref IN LISTS watched)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${ref}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE ref_path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(ref_path AND EXISTS ${ref_path})
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ref_path})
    endif()
  endforeach()
endif()

if(LEXIDICE_COMMIT)
  set(LEXIDICE_VERSION_TEXT "${PROJECT_VERSION} (commit ${LEXIDICE_COMMIT})")
else()
  set(LEXIDICE_VERSION_TEXT "${PROJECT_VERSION}")
endif()

# lexidice/version.h for any folder that shows the version; it is not a layer of its own.
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in
  ${PROJECT_BINARY_DIR}/generated-include/lexidice/version.h @ONLY)
add_library(lexidice_version INTERFACE)
target_include_directories(lexidice_version INTERFACE ${PROJECT_BINARY_DIR}/generated-include)

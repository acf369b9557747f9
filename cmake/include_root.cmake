# lexidice_include_root(TARGET FOLDER [NAME]): gives TARGET an include root of its own that holds
# only FOLDER, reachable as NAME/ (default: the folder's last part). A target that does not link
# TARGET cannot include "NAME/..." at all, so an include that runs up a layer fails to build.
# The root is a folder in the build tree with one symbolic link in it.
function(lexidice_include_root target folder)
  if(ARGC GREATER 2)
    set(name ${ARGV2})
  else()
    get_filename_component(name ${folder} NAME)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

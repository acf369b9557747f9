# lexidice_add_netlayer_wire(TARGET): the wire's reader, writer and message decoder as a library
# of its own (the network node links it; fuzz/ builds it instrumented).
function(lexidice_add_netlayer_wire target)
  set(dir ${PROJECT_SOURCE_DIR}/platform/netlayer)
  if(NOT TARGET PkgConfig::UTF8PROC)
    pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET GLOBAL libutf8proc)
  endif()
  add_library(${target} STATIC
    ${dir}/message_reader.cpp
    ${dir}/message_writer.cpp
    ${dir}/messages.cpp)
  lexidice_include_root(${target} ${dir} netlayer)
  target_link_libraries(${target} PUBLIC fmt::fmt PRIVATE PkgConfig::UTF8PROC lexidice_warnings)
endfunction()

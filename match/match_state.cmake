# The match-state core: records, their stream, the field hash and the JSON dump. No engine:
# the fuzz build (LEXIDICE_FUZZ_ONLY) compiles it too, with only platform/nrbf beside it.
set(LEXIDICE_MATCH_DIR ${CMAKE_CURRENT_LIST_DIR})

function(lexidice_add_match_state_core name)
  add_library(${name} STATIC
    ${LEXIDICE_MATCH_DIR}/field_hash.cpp
    ${LEXIDICE_MATCH_DIR}/path.cpp
    ${LEXIDICE_MATCH_DIR}/state_decoder.cpp
    ${LEXIDICE_MATCH_DIR}/state_encoder.cpp
    ${LEXIDICE_MATCH_DIR}/state_json.cpp
    ${LEXIDICE_MATCH_DIR}/state_rules.cpp)
  lexidice_include_root(${name} ${LEXIDICE_MATCH_DIR})
  target_link_libraries(${name}
    PUBLIC platform_nrbf glm::glm nlohmann_json::nlohmann_json
    PRIVATE OpenSSL::Crypto fmt::fmt lexidice_warnings)
endfunction()

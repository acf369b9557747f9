/*
 * Builds the what() texts of both stream errors and keeps the bare problem text, without prefix or
 * offset, beside them.
 */
#include "nrbf/format_error.h"

#include <fmt/format.h>

namespace nrbf {

FormatError::FormatError(std::size_t offset, const std::string& problem)
    : std::runtime_error(fmt::format("nrbf: {} at offset {}", problem, offset)), offset_(offset),
      problem_(problem) {}

WriteError::WriteError(const std::string& problem)
    : std::runtime_error("nrbf: " + problem), problem_(problem) {}

} // namespace nrbf

// nrbf/writer — writes a Document as a binary object stream.
//
// The stream is laid out as a common conforming writer lays it out, so that equal documents give
// equal bytes: ids are drawn from one counter in the order objects are met (a repeated meeting of
// an object still draws one); the root comes first, then every referenced class or array object
// in the order it was first referred to; a string is written where it is first met and referred
// to afterwards; a value-type object is written inline, with a negative id, wherever it is met;
// the first object of each layout carries the full class record and later ones a ClassWithId; a
// library record precedes the first class record that names its library; runs of null array
// elements are compressed.
#pragma once

#include "nrbf/document.h"
#include "nrbf/format_error.h"

namespace nrbf {

/// The stream of `doc`, rooted at `doc.root`. Throws WriteError.
Bytes write(const Document& doc);

} // namespace nrbf

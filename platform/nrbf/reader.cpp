// nrbf/reader — one pass over the records, then one pass that resolves references by id.
//
// [SECTION] Cursor: bounds-checked little-endian reads
// [SECTION] Primitive values and columns
// [SECTION] Records: libraries, strings, classes, arrays, member values
// [SECTION] The stream: header, top-level records, MessageEnd, references
#include "nrbf/reader.h"

#include "nrbf/format_rules.h"
#include "nrbf/utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace nrbf {
namespace {

// Stands in an ObjectRef until resolve() overwrites it. Real indexes cannot reach this value or
// the one below it: run() refuses input above 2^31-1 bytes, and an object takes several bytes of
// it.
constexpr std::uint32_t kUnresolved = std::numeric_limits<std::uint32_t>::max();
/// The index an id maps to when its object is an element of a StructColumn.
constexpr std::uint32_t kStructElement = kUnresolved - 1;
constexpr std::uint64_t kMaxElements = std::numeric_limits<std::int32_t>::max();

// Names a record for error messages. Code 10 gives "an ObjectNull record (type 10)", code 2 adds
// "not supported", and code 19, a null entry in the table, becomes "an unknown record type 19".
std::string recordLabel(std::uint8_t code) {
    static constexpr const char* names[] = {"SerializedStreamHeader",
                                            "ClassWithId",
                                            "SystemClassWithMembers",
                                            "ClassWithMembers",
                                            "SystemClassWithMembersAndTypes",
                                            "ClassWithMembersAndTypes",
                                            "BinaryObjectString",
                                            "BinaryArray",
                                            "MemberPrimitiveTyped",
                                            "MemberReference",
                                            "ObjectNull",
                                            "MessageEnd",
                                            "BinaryLibrary",
                                            "ObjectNullMultiple256",
                                            "ObjectNullMultiple",
                                            "ArraySinglePrimitive",
                                            "ArraySingleObject",
                                            "ArraySingleString",
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            "MethodCall",
                                            "MethodReturn"};
    if (code < std::size(names) && names[code] != nullptr) {
        const bool unsupported = code == 2 || code == 3 || code == 21 || code == 22;
        const bool vowel = std::string_view("AEIOU").find(names[code][0]) != std::string_view::npos;
        return fmt::format("{} {} record (type {}{})", vowel ? "an" : "a", names[code], code,
                           unsupported ? ", not supported" : "");
    }
    return fmt::format("an unknown record type {}", code);
}

bool isClassRecord(std::uint8_t code) {
    return code == static_cast<std::uint8_t>(RecordType::ClassWithId) ||
           code == static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes) ||
           code == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes);
}

bool isArrayRecord(std::uint8_t code) {
    return code == static_cast<std::uint8_t>(RecordType::BinaryArray) ||
           code == static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive) ||
           code == static_cast<std::uint8_t>(RecordType::ArraySingleObject) ||
           code == static_cast<std::uint8_t>(RecordType::ArraySingleString);
}

// How many array elements may come from null runs, which cost almost no input. With nullsPerByte 2
// and 100 bytes of input the result is 1024 + 200 = 1224. The division tests for overflow before
// multiplying, and the zero test keeps it from dividing by zero.
std::size_t nullBudget(const ReadLimits& limits, std::size_t inputSize) {
    const std::size_t most = std::numeric_limits<std::size_t>::max() / 2;
    if (limits.nullsPerByte != 0 && inputSize > most / limits.nullsPerByte) {
        return most;
    }
    return 1024 + limits.nullsPerByte * inputSize;
}

std::size_t memoryBudget(const ReadLimits& limits, std::size_t inputSize) {
    const std::size_t most = std::numeric_limits<std::size_t>::max() / 2;
    if (limits.memoryPerByte != 0 && inputSize > most / limits.memoryPerByte) {
        return most;
    }
    return kBaseMemory + limits.memoryPerByte * inputSize;
}

/// What an object costs besides its body: its entry in the id index.
constexpr std::size_t kIndexEntry = 48;

// Holds the state of one read: a cursor over the input, two budgets that only shrink, the id maps
// and the Document being built. Methods advance pos_ past what they consume, so the order of calls
// is the order of the fields in the stream. One Parser serves one run(), which moves the document
// out.
class Parser {
public:
    Parser(std::span<const std::uint8_t> in, const ReadLimits& limits)
        : in_(in), limits_(limits), nullBudget_(nullBudget(limits, in.size())),
          memoryLeft_(memoryBudget(limits, in.size())) {}

    Document run();

private:
    // Owner and slot are indexes, not a pointer to the Value, because doc_.objects can grow and an
    // object's values are moved into place after they are read. The offset lets resolve() report
    // where the reference stood.
    struct Pending { // a MemberReference waiting for its target
        std::uint32_t owner;
        std::uint32_t slot;
        std::int32_t id;
        std::size_t offset;
    };

    // ---------------------------------------------------------------------------------------
    // [SECTION] Cursor: bounds-checked little-endian reads

    [[noreturn]] void fail(std::size_t at, const std::string& problem) const {
        throw FormatError(at, problem);
    }

    std::size_t left() const { return in_.size() - pos_; }

    void need(std::uint64_t n, std::string_view what) const {
        if (n > left()) {
            fail(pos_, fmt::format("{} needs {} bytes but {} remain", what, n, left()));
        }
    }

    /// Takes `bytes` from the memory budget before they are allocated.
    void charge(std::uint64_t bytes, std::size_t at, std::string_view what) {
        // Comparing before subtracting keeps the unsigned budget from wrapping. Nothing is paid
        // back when memory is released, so the budget limits the sum of the charges over the whole
        // read.
        if (bytes > memoryLeft_) {
            fail(at, fmt::format("{} would take {} bytes of memory, more than an input of {} "
                                 "bytes can justify",
                                 what, bytes, in_.size()));
        }
        memoryLeft_ -= static_cast<std::size_t>(bytes);
    }

    std::uint8_t u8(std::string_view what) {
        need(1, what);
        return in_[pos_++];
    }

    // Assembles the value byte by byte, so the result does not depend on the host's byte order: 02
    // 01 read as 16 bits gives 0x02 | 0x01 << 8 = 0x0102, or 258. The bits are then reinterpreted
    // as T, which serves signed and floating-point types alike.
    template <class T> T le(std::string_view what) {
        need(sizeof(T), what);
        using U = detail::UnsignedBits<sizeof(T)>;
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The byte is widened to U before the shift; left as an int, it could not be shifted
            // by the 32 to 56 bits that an 8-byte value needs.
            bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(in_[pos_ + i]) << (8 * i)));
        }
        pos_ += sizeof(T);
        return std::bit_cast<T>(bits);
    }

    std::int32_t i32(std::string_view what) { return le<std::int32_t>(what); }

    /// A non-negative int32 (a length or count).
    std::int32_t count(std::string_view what) {
        const std::size_t at = pos_;
        const std::int32_t value = i32(what);
        if (value < 0) {
            fail(at, fmt::format("{} is negative ({})", what, value));
        }
        return value;
    }

    std::int32_t objectId() {
        const std::size_t at = pos_;
        const std::int32_t id = i32("object id");
        if (id == 0) {
            fail(at, "object id 0");
        }
        return id;
    }

    /// LengthPrefixedString: a 7-bit variable-length byte count (at most 5 bytes), then UTF-8.
    std::string lps(std::string_view what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        // Each byte gives 7 bits, lowest group first, and its top bit says that another byte
        // follows. AC 02 gives 0x2C | 2 << 7 = 44 + 256 = 300.
        for (int i = 0;; ++i) {
            const std::uint8_t b = u8(what);
            // Four bytes supply 28 bits, so the fifth may add 3 more, up to 2^31-1. A value above
            // 7 also covers a set continuation bit, which is why the loop ends by the fifth byte
            // and the shift never passes 28.
            if (i == 4 && b > 0x07) {
                fail(at, fmt::format("length prefix of {} exceeds 2^31-1", what));
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                break;
            }
        }
        need(length, what);
        charge(length, at, what);
        const std::string_view text(reinterpret_cast<const char*>(in_.data() + pos_), length);
        if (!isValidUtf8(text)) {
            fail(pos_, fmt::format("{} is not valid UTF-8", what));
        }
        pos_ += length;
        return std::string(text);
    }

    // ---------------------------------------------------------------------------------------
    // [SECTION] Primitive values and columns

    PrimitiveType primitiveType(std::string_view what) {
        const std::size_t at = pos_;
        const std::uint8_t code = u8(what);
        if (!isPrimitiveCode(code)) {
            fail(at, fmt::format("{} {} is not a primitive type", what, code));
        }
        return static_cast<PrimitiveType>(code);
    }

    // Reads one value of type T at the cursor. Decimal is kept as its text, and TimeSpan and
    // DateTime as their raw 64-bit integers, without conversion.
    template <class T> T scalar() {
        if constexpr (std::is_same_v<T, bool>) {
            const std::size_t at = pos_;
            const std::uint8_t b = u8("Boolean");
            if (b > 1) {
                fail(at, fmt::format("Boolean value {} is neither 0 nor 1", b));
            }
            return b == 1;
        } else if constexpr (std::is_same_v<T, char32_t>) {
            // A Char has no fixed width: one to four bytes, known only after decoding. The check
            // makes an empty rest report missing bytes instead of a malformed character, and the
            // decoder gets a view that ends with the input.
            need(1, "Char");
            char32_t c = 0;
            const std::size_t used = decodeUtf8(in_.subspan(pos_), c);
            if (used == 0) {
                fail(pos_, "Char is not one well-formed UTF-8 character");
            }
            pos_ += used;
            return c;
        } else if constexpr (std::is_same_v<T, Decimal>) {
            return Decimal{lps("Decimal")};
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
            return TimeSpan{le<std::int64_t>("TimeSpan")};
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return DateTime{le<std::uint64_t>("DateTime")};
        } else {
            return le<T>(nameOf(primitiveTypeOf<T>));
        }
    }

    template <std::size_t... I>
    Primitive primitiveAt(std::size_t index, std::index_sequence<I...>) {
        Primitive out;
        (void)((index == I &&
                (out.emplace<I>(scalar<std::variant_alternative_t<I, Primitive>>()), true)) ||
               ...);
        return out;
    }

    Primitive primitive(PrimitiveType type) {
        return primitiveAt(primitiveIndex(type),
                           std::make_index_sequence<std::variant_size_v<Primitive>>{});
    }

    // Bytes are copied in one block without a check here, so column() must first have compared n
    // with the input left. Other types go through scalar(), which checks each value, since a
    // Boolean or Char can be malformed and a Decimal varies in length.
    template <class T> void fill(std::vector<T>& out, std::size_t n) {
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            out.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                       in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
            pos_ += n;
        } else {
            out.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                out.push_back(scalar<T>());
            }
        }
    }

    PrimitiveColumn column(PrimitiveType type, std::uint64_t n) {
        // A lower bound on the encoded size turns away a huge declared count before memory is set
        // aside for it. The count is at most 2^31-1 here, so the 64-bit product cannot overflow.
        const std::uint64_t least = n * minEncodedSize(type);
        if (least > left()) {
            fail(pos_, fmt::format("{} {} elements need at least {} bytes but {} remain", n,
                                   nameOf(type), least, left()));
        }
        PrimitiveColumn out = makeColumn(type);
        std::visit(
            [&](auto& values) {
                using T = typename std::decay_t<decltype(values)>::value_type;
                // Charged by the size in memory, which may exceed the size in the stream: a Char
                // can take one byte of input but fills a four-byte char32_t. The text of a Decimal
                // is charged separately by lps().
                charge(n * sizeof(T), pos_, "the array's elements");
                fill(values, static_cast<std::size_t>(n));
            },
            out);
        return out;
    }

    // ---------------------------------------------------------------------------------------
    // [SECTION] Records: libraries, strings, classes, arrays, member values

    void readLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = i32("library id");
        std::string name = lps("library name");
        if (!libraries_.emplace(id, static_cast<LibraryRef>(doc_.libraries.size())).second) {
            fail(at, fmt::format("library id {} is defined twice", id));
        }
        doc_.libraries.push_back(std::move(name));
    }

    // Library ids are looked up at once, unlike object references, so the BinaryLibrary record
    // must come before the class or array that names it.
    LibraryRef libraryRef() {
        const std::size_t at = pos_;
        const std::int32_t id = i32("library id");
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            fail(at, fmt::format("library id {} has no earlier BinaryLibrary record", id));
        }
        return it->second;
    }

    BinaryType binaryType() {
        const std::size_t at = pos_;
        const std::uint8_t code = u8("binary type");
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            fail(at, fmt::format("{} is not a binary type", code));
        }
        return static_cast<BinaryType>(code);
    }

    void additionalInfo(MemberType& type) {
        switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = primitiveType("primitive type");
            break;
        case BinaryType::SystemClass:
            type.className = lps("class name");
            break;
        case BinaryType::Class:
            type.className = lps("class name");
            type.library = libraryRef();
            break;
        default:
            break;
        }
    }

    // Gives an object its index and files its id. Classes and arrays are added with an empty body
    // before their contents are read, so that pending references can name the owner's index; the
    // callers fill the body in later.
    std::uint32_t addObject(std::int32_t id, std::size_t at, decltype(Object::body) body) {
        charge(sizeof(Object) + kIndexEntry, at, "the object");
        const auto index = static_cast<std::uint32_t>(doc_.objects.size());
        // The map also holds the ids of structs kept in a column, so a clash with one of those is
        // caught too. The offset is at + 1 because the id follows the one-byte record type.
        if (!ids_.emplace(id, index).second) {
            fail(at + 1, fmt::format("object id {} is used twice", id));
        }
        doc_.objects.push_back(Object{std::move(body), id, at});
        return index;
    }

    std::uint32_t readString(std::size_t at) {
        const std::int32_t id = objectId();
        return addObject(id, at, StringObject{lps("string value")});
    }

    // Reads a class definition in stream order, with the library id last when the record has one.
    // Names and types are parallel vectors, so index i means the same member in both.
    LayoutRef readLayout(bool withLibrary) {
        ClassLayout layout;
        layout.name = lps("class name");
        const std::size_t at = pos_;
        const std::int32_t n = count("member count");
        if (2 * static_cast<std::uint64_t>(n) > left()) { // a name and a type byte each, at least
            fail(at, fmt::format("{} members cannot fit in the {} bytes that remain", n, left()));
        }
        charge(sizeof(ClassLayout) +
                   static_cast<std::uint64_t>(n) * (sizeof(std::string) + sizeof(MemberType)),
               at, "the class's members");
        layout.memberNames.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            layout.memberNames.push_back(lps("member name"));
        }
        layout.memberTypes.resize(static_cast<std::size_t>(n));
        for (MemberType& type : layout.memberTypes) {
            type.type = binaryType();
        }
        // A second loop is needed because the stream holds the type codes as one block and the
        // additional infos after it, not interleaved.
        for (MemberType& type : layout.memberTypes) {
            additionalInfo(type);
        }
        if (withLibrary) {
            layout.library = libraryRef();
        }
        return doc_.addLayout(std::move(layout));
    }

    // Reads a class record whose type byte, at offset `at`, is already consumed. A ClassWithId
    // borrows the layout of an earlier record; the other two kinds define their own. A member may
    // be an inline class, which comes back here through readValue().
    std::uint32_t readClass(std::uint8_t code, std::size_t at) {
        const std::int32_t id = objectId();
        LayoutRef layout = 0;
        if (code == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
            const std::size_t metaAt = pos_;
            const std::int32_t meta = i32("metadata id");
            const auto it = metadata_.find(meta);
            if (it == metadata_.end()) {
                fail(metaAt, fmt::format("metadata id {} has no earlier class record", meta));
            }
            layout = it->second;
        } else {
            layout =
                readLayout(code == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
        }
        const std::uint32_t index = addObject(id, at, ClassObject{layout, {}, id < 0});
        metadata_.emplace(id, layout); // before the members: a nested record may name it

        const std::size_t n = doc_.layouts[layout].memberTypes.size();
        if (n > left()) { // every value takes a byte at least
            fail(pos_,
                 fmt::format("{} member values cannot fit in the {} bytes that remain", n, left()));
        }
        charge(n * sizeof(Value), pos_, "the member values");
        std::vector<Value> values;
        values.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Copied out: reading the value may add layouts and move this one.
            const MemberType& declared = doc_.layouts[layout].memberTypes[i];
            const BinaryType type = declared.type;
            const PrimitiveType prim = declared.primitive;
            values.push_back(readValue(type, prim, index, static_cast<std::uint32_t>(i)));
        }
        // Looked up again by index, because nested records may have grown doc_.objects and moved
        // its elements. Until this line the object's member list is empty, so its references
        // cannot be resolved earlier.
        std::get<ClassObject>(doc_.objects[index].body).members = std::move(values);
        return index;
    }

    /// The value of a member or an element declared `type`; a reference is left for resolve().
    Value readValue(BinaryType type, PrimitiveType prim, std::uint32_t owner, std::uint32_t slot) {
        // A declared primitive stands in the stream as a bare value with no record type byte, so
        // this must be decided before one is read. Past this point null and references need no
        // check of the declared type.
        if (type == BinaryType::Primitive) {
            return primitive(prim);
        }
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t code = u8("record type");
            switch (static_cast<RecordType>(code)) {
            case RecordType::ObjectNull:
                return Null{};
            case RecordType::MemberReference:
                charge(sizeof(Pending), at, "the reference");
                // The slot must be the position at which the caller stores the returned value:
                // readClass() passes the member's number, records() the current size of its list.
                // The placeholder stays there until resolve() replaces it.
                pending_.push_back({owner, slot, i32("reference id"), at});
                return ObjectRef{kUnresolved};
            case RecordType::BinaryObjectString:
                if (!detail::takesString(type)) {
                    fail(at, fmt::format("a string where a {} value is expected", nameOf(type)));
                }
                return ObjectRef{readString(at)};
            case RecordType::MemberPrimitiveTyped:
                if (!detail::takesInlineClass(type)) {
                    fail(at, fmt::format("a boxed primitive where a {} value is expected",
                                         nameOf(type)));
                }
                return primitive(primitiveType("boxed primitive type"));
            case RecordType::BinaryLibrary: // may precede an inline class record
                readLibrary();
                continue;
            default:
                break;
            }
            if (!isClassRecord(code)) {
                fail(at, fmt::format("{} where a member value is expected", recordLabel(code)));
            }
            if (!detail::takesInlineClass(type)) {
                fail(at, fmt::format("a class record where a {} value is expected", nameOf(type)));
            }
            // Bounds the recursion between readClass() and readValue(), and so the use of the call
            // stack. Top-level records are not counted: with maxDepth 2, an inline class may hold
            // another inline class, but a third level fails.
            if (depth_ >= limits_.maxDepth) {
                fail(at, fmt::format("inline records nest deeper than {}", limits_.maxDepth));
            }
            ++depth_;
            const std::uint32_t index = readClass(code, at);
            --depth_;
            return ObjectRef{index};
        }
    }

    // Reads the part of a BinaryArray between its id and its elements. Returns the total element
    // count, the product of the lengths: 3 by 4 gives 12.
    std::uint64_t readDimensions(ArrayObject& array) {
        const std::size_t kindAt = pos_;
        const std::uint8_t kind = u8("array kind");
        if (kind > static_cast<std::uint8_t>(ArrayKind::RectangularOffset)) {
            fail(kindAt, fmt::format("{} is not a BinaryArrayType", kind));
        }
        array.kind = static_cast<ArrayKind>(kind);
        const std::size_t rankAt = pos_;
        const std::int32_t rank = count("rank");
        if (rank < 1 || rank > detail::kMaxRank) {
            fail(rankAt, fmt::format("rank {} is outside 1 to {}", rank, detail::kMaxRank));
        }
        if (detail::hasRankOne(array.kind) && rank != 1) {
            fail(rankAt, fmt::format("a single or jagged array has rank {}", rank));
        }
        need(4 * static_cast<std::uint64_t>(rank), "array lengths");
        const std::size_t lengthsAt = pos_;
        for (std::int32_t i = 0; i < rank; ++i) {
            array.lengths.push_back(count("array length"));
        }
        if (detail::hasLowerBounds(array.kind)) {
            need(4 * static_cast<std::uint64_t>(rank), "array lower bounds");
            for (std::int32_t i = 0; i < rank; ++i) {
                const std::int32_t bound = i32("lower bound");
                // The highest index, computed in 64 bits so that the test itself cannot overflow.
                // Bound 2147483647 with length 1 ends exactly at the limit and passes; length 2
                // fails. The bound has been consumed by then, hence the offset pos_ - 4.
                const std::int64_t last = std::int64_t{bound} + array.lengths[i] - 1;
                if (last > std::numeric_limits<std::int32_t>::max()) {
                    fail(pos_ - 4, fmt::format("lower bound {} with length {} overflows int32",
                                               bound, array.lengths[i]));
                }
                array.lowerBounds.push_back(bound);
            }
        }
        array.element.type = binaryType();
        additionalInfo(array.element);

        // One zero length makes the array empty whatever the others are. This is settled before
        // the product, because lengths such as 65536, 65536 and 0 would otherwise fail at the
        // second factor.
        if (std::find(array.lengths.begin(), array.lengths.end(), 0) != array.lengths.end()) {
            return 0;
        }
        std::uint64_t total = 1;
        for (const std::int32_t length : array.lengths) {
            total *= static_cast<std::uint64_t>(length);
            // Tested after each factor, so the running total is at most 2^31-1 before the next
            // multiplication and the product stays below 2^62. 65536 by 65536 gives 2^32 and
            // fails.
            if (total > kMaxElements) {
                fail(lengthsAt, "array has more than 2^31-1 elements");
            }
        }
        return total;
    }

    std::uint32_t readArray(std::uint8_t code, std::size_t at) {
        const std::int32_t id = objectId();
        ArrayObject array;
        std::uint64_t total = 0;
        switch (static_cast<RecordType>(code)) {
        case RecordType::ArraySinglePrimitive:
            total = static_cast<std::uint64_t>(count("array length"));
            array.element = MemberType::of(primitiveType("element type"));
            break;
        case RecordType::ArraySingleObject:
            total = static_cast<std::uint64_t>(count("array length"));
            array.element = MemberType::object();
            break;
        case RecordType::ArraySingleString:
            total = static_cast<std::uint64_t>(count("array length"));
            array.element = MemberType::string();
            break;
        default: // BinaryArray
            total = readDimensions(array);
            break;
        }
        if (array.lengths.empty()) {
            array.lengths.push_back(static_cast<std::int32_t>(total));
        }
        // Copied because the array is moved into the document before its elements are read.
        const BinaryType type = array.element.type;
        const PrimitiveType prim = array.element.primitive;
        const std::uint32_t index = addObject(id, at, std::move(array));
        Elements elements = type == BinaryType::Primitive ? Elements{column(prim, total)}
                                                          : records(type, prim, index, total);
        std::get<ArrayObject>(doc_.objects[index].body).elements = std::move(elements);
        return index;
    }

    /// The layout of the inline struct record at the read position when it can join `structs`
    /// (a ClassWithId with a negative id whose class has primitive members only, the class of
    /// the column's earlier elements).
    std::optional<LayoutRef> structAhead(const StructColumn& structs, std::size_t count) const {
        // Nine bytes hold the record type, the object id and the metadata id (1 + 4 + 4), which is
        // what peek() may touch. At the depth limit the record is declined, so that readValue()
        // meets it and raises the usual error.
        if (left() < 9 || in_[pos_] != static_cast<std::uint8_t>(RecordType::ClassWithId) ||
            depth_ >= limits_.maxDepth) {
            return std::nullopt;
        }
        const auto peek = [this](std::size_t offset) {
            std::uint32_t bits = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                bits |= static_cast<std::uint32_t>(in_[pos_ + offset + i]) << (8 * i);
            }
            return std::bit_cast<std::int32_t>(bits);
        };
        const std::int32_t id = peek(1);
        const std::int32_t meta = peek(5);
        const auto it = metadata_.find(meta);
        // Unknown metadata ids are not reported here; declining leaves that to readClass(). From
        // the second element on, the layout must equal the column's, as one set of member columns
        // serves them all.
        if (id >= 0 || it == metadata_.end() || (count > 0 && it->second != structs.layout)) {
            return std::nullopt;
        }
        const ClassLayout& layout = doc_.layouts[it->second];
        if (layout.memberTypes.empty() ||
            !std::all_of(layout.memberTypes.begin(), layout.memberTypes.end(),
                         [](const MemberType& t) { return t.type == BinaryType::Primitive; })) {
            return std::nullopt;
        }
        return it->second;
    }

    /// Reads one inline struct record into the column, with every check and charge its own
    /// object would have had.
    void readStructElement(StructColumn& structs, std::size_t count, LayoutRef layout,
                           std::vector<std::pair<std::int32_t, std::size_t>>& elementIds) {
        // structAhead() has already checked these nine bytes, so this must follow it with the
        // cursor unmoved. The metadata id is read again only to step over it.
        const std::size_t at = pos_;
        pos_ += 1;
        const std::int32_t id = i32("object id");
        i32("metadata id");
        charge(sizeof(Object) + kIndexEntry, at, "the object");
        // The marker takes the place of an index, because the struct has no entry in doc_.objects.
        // It keeps the id from being used twice and lets resolve() refuse a reference to it.
        if (!ids_.emplace(id, kStructElement).second) {
            fail(at + 1, fmt::format("object id {} is used twice", id));
        }
        metadata_.emplace(id, layout);
        const std::vector<MemberType>& types = doc_.layouts[layout].memberTypes;
        if (types.size() > left()) { // every value takes a byte at least
            fail(pos_, fmt::format("{} member values cannot fit in the {} bytes that remain",
                                   types.size(), left()));
        }
        // Charged as if each member were a Value of its own, although the values go into columns.
        // If unfoldStructs() later creates the objects, they are already paid for.
        charge(types.size() * sizeof(Value), pos_, "the member values");
        if (count == 0) {
            structs.layout = layout;
            for (const MemberType& t : types) {
                structs.members.push_back(makeColumn(t.primitive));
            }
        }
        // Members are stored by column: each element appends one value to every column, so element
        // i is made up of entry i of each.
        for (PrimitiveColumn& member : structs.members) {
            std::visit(
                [this](auto& values) {
                    using T = typename std::decay_t<decltype(values)>::value_type;
                    values.push_back(scalar<T>());
                },
                member);
        }
        elementIds.emplace_back(id, at);
    }

    /// Makes the column's elements objects of their own, for an array whose later elements
    /// cannot join the column.
    void unfoldStructs(const StructColumn& structs,
                       const std::vector<std::pair<std::int32_t, std::size_t>>& elementIds,
                       std::vector<Value>& values) {
        for (std::size_t i = 0; i < elementIds.size(); ++i) {
            ClassObject object{structs.layout, {}, true};
            for (const PrimitiveColumn& member : structs.members) {
                std::visit([&](const auto& vs) { object.members.emplace_back(Primitive{vs[i]}); },
                           member);
            }
            const auto index = static_cast<std::uint32_t>(doc_.objects.size());
            doc_.objects.push_back(
                Object{std::move(object), elementIds[i].first, elementIds[i].second});
            // Replaces the kStructElement marker, so that references to this struct can be
            // resolved like those to other objects.
            ids_[elementIds[i].first] = index;
            values.push_back(ObjectRef{index});
        }
    }

    /// An array's record elements. Inline structs of one primitive-only class, the common form
    /// of an array of vectors, are kept as one StructColumn rather than an object each.
    Elements records(BinaryType type, PrimitiveType prim, std::uint32_t owner,
                     std::uint64_t total) {
        // An element takes at least one byte unless it comes from a null run, and runs are limited
        // by the null budget, so a larger total cannot be met.
        if (total > left() + nullBudget_) {
            fail(pos_,
                 fmt::format("{} elements cannot fit in the {} bytes that remain", total, left()));
        }
        charge(total * sizeof(Value), pos_, "the array's elements");
        StructColumn structs;
        std::vector<std::pair<std::int32_t, std::size_t>> elementIds;
        if (detail::takesInlineClass(type)) {
            // Collects structs while they fit the column. Of 5 elements, if the first 3 fit and
            // the fourth is a null, the loop stops, unfoldStructs() turns the 3 into objects, and
            // the loop below goes on at element 3.
            while (elementIds.size() < total) {
                const auto layout = structAhead(structs, elementIds.size());
                if (!layout) {
                    break;
                }
                readStructElement(structs, elementIds.size(), *layout, elementIds);
            }
            // An empty array must not leave as a StructColumn, which would have no layout set; it
            // falls through and returns an empty list of values.
            if (!elementIds.empty() && elementIds.size() == total) {
                return structs;
            }
        }
        std::vector<Value> values;
        values.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(total, left())));
        unfoldStructs(structs, elementIds, values);
        while (values.size() < total) {
            const std::size_t at = pos_;
            need(1, "array element");
            // Only looked at, not consumed, because readValue() reads the record type itself. Null
            // runs are handled here since one record can fill several slots, which a single
            // returned Value cannot express.
            const auto code = static_cast<RecordType>(in_[pos_]);
            if (code != RecordType::ObjectNullMultiple256 &&
                code != RecordType::ObjectNullMultiple) {
                values.push_back(
                    readValue(type, prim, owner, static_cast<std::uint32_t>(values.size())));
                continue;
            }
            ++pos_;
            const std::uint64_t run = code == RecordType::ObjectNullMultiple256
                                          ? u8("null count")
                                          : static_cast<std::uint64_t>(count("null count"));
            // The loop condition keeps values.size() below total, so the subtraction cannot wrap.
            // With 10 elements and 4 read, a run of 6 just fits and 7 fails. A run of 0 adds
            // nothing.
            if (run > total - values.size()) {
                fail(at, fmt::format("a run of {} nulls overruns the {} elements left in the array",
                                     run, total - values.size()));
            }
            if (run > nullBudget_) {
                fail(at, "null runs expand to more elements than this input can justify");
            }
            // Shared by the whole stream, not reset per array, so many arrays full of nulls draw
            // on the same amount.
            nullBudget_ -= run;
            values.resize(values.size() + static_cast<std::size_t>(run));
        }
        return values;
    }

    // ---------------------------------------------------------------------------------------
    // [SECTION] The stream: header, top-level records, MessageEnd, references

    void readTopLevelRecords() {
        // MessageEnd is the only way out without an error. Nulls, references and boxed primitives
        // belong inside an object or array and fail at this level.
        for (;;) {
            if (left() == 0) {
                fail(pos_, "stream ends without MessageEnd");
            }
            const std::size_t at = pos_;
            const std::uint8_t code = u8("record type");
            if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                return;
            }
            if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                readLibrary();
            } else if (code == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
                readString(at);
            } else if (isClassRecord(code)) {
                readClass(code, at);
            } else if (isArrayRecord(code)) {
                readArray(code, at);
            } else {
                fail(at, fmt::format("{} at the top level", recordLabel(code)));
            }
        }
    }

    // Runs after the last record, since a reference may name an object that appears later in the
    // stream and ids_ is complete only then. Each placeholder is replaced by the target's index.
    void resolve() {
        for (const Pending& ref : pending_) {
            const auto it = ids_.find(ref.id);
            if (it == ids_.end()) {
                fail(ref.offset,
                     fmt::format("reference to object id {} that never appears", ref.id));
            }
            if (it->second == kStructElement) {
                fail(ref.offset,
                     fmt::format("reference to object id {}, an inline struct", ref.id));
            }
            // An owner is a class or an array holding a list of Values. Primitive columns and
            // StructColumns take no references, so std::get finds the expected alternative.
            auto& body = doc_.objects[ref.owner].body;
            Value& slot =
                std::holds_alternative<ClassObject>(body)
                    ? std::get<ClassObject>(body).members[ref.slot]
                    : std::get<std::vector<Value>>(std::get<ArrayObject>(body).elements)[ref.slot];
            slot = ObjectRef{it->second};
        }
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    ReadLimits limits_;
    std::size_t nullBudget_;
    std::size_t memoryLeft_;
    std::size_t depth_ = 0;

    Document doc_;
    std::unordered_map<std::int32_t, std::uint32_t> ids_;    // object id -> index
    std::unordered_map<std::int32_t, LayoutRef> metadata_;   // class record id -> layout
    std::unordered_map<std::int32_t, LibraryRef> libraries_; // library id -> index
    std::vector<Pending> pending_;
};

// Checks the header, reads the records, then resolves references and the root. The root id comes
// from the header but can be looked up only after the records, so its offset is kept for the error
// messages.
Document Parser::run() {
    if (in_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        fail(0, "input is larger than 2 GiB");
    }
    if (in_.empty()) {
        fail(0, "empty stream");
    }
    const std::uint8_t first = u8("header");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        fail(0, fmt::format("stream starts with {} instead of a SerializedStreamHeader",
                            recordLabel(first)));
    }
    const std::size_t rootAt = pos_;
    const std::int32_t rootId = i32("root id");
    i32("header id");
    const std::size_t versionAt = pos_;
    const std::int32_t major = i32("major version");
    const std::int32_t minor = i32("minor version");
    if (major != 1 || minor != 0) {
        fail(versionAt, fmt::format("format version {}.{} is not 1.0", major, minor));
    }
    readTopLevelRecords();
    if (left() != 0) {
        fail(pos_, fmt::format("{} bytes follow MessageEnd", left()));
    }
    resolve();
    const auto root = ids_.find(rootId);
    if (root == ids_.end()) {
        fail(rootAt, fmt::format("root id {} never appears", rootId));
    }
    if (root->second == kStructElement) {
        fail(rootAt, fmt::format("root id {} is an inline struct", rootId));
    }
    doc_.root = ObjectRef{root->second};
    // doc_ is a member, so without std::move the return would copy it. The parser's document is
    // spent afterwards.
    return std::move(doc_);
}

} // namespace

// Gives each call a fresh Parser, so no state passes between reads. A FormatError leaves through
// here, and the partly built document is destroyed with the parser.
Document read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return Parser(bytes, limits).run();
}

} // namespace nrbf

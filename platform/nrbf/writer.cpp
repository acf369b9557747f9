// nrbf/writer — writes the root, then the queue of referenced objects, then MessageEnd.
//
// [SECTION] Bytes: little-endian values, length-prefixed strings, primitives
// [SECTION] Ids, libraries and the queue
// [SECTION] Records: classes, arrays, member values
#include "nrbf/writer.h"

#include "nrbf/format_rules.h"
#include "nrbf/utf8.h"

#include <bit>
#include <deque>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>
#include <string_view>
#include <utility>

namespace nrbf {
namespace {

// Held in 64 bits so that kMaxId + 1, the cap in checkShape, does not overflow.
constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();

// Serialises one Document in a single pass. run writes the root and then drains queue_; value
// decides whether a member is written in place (primitives, structs, strings at first meeting) or
// as a reference that queues its target. In objectIds_, layoutMeta_ and libraryIds_ a 0 means not
// yet assigned, and the ids all come from counter_, so the order of draw calls fixes the numbers
// in the output. The catch blocks add a location to a WriteError and throw again, so any failure
// ends the run.
class Emitter {
public:
    // Only a reference to doc is kept, so the document must outlive the emitter.
    explicit Emitter(const Document& doc)
        : doc_(doc), objectIds_(doc.objects.size(), 0), layoutMeta_(doc.layouts.size(), 0),
          libraryIds_(doc.libraries.size(), 0) {}

    Bytes run() {
        // Called for its bounds check alone; the code below indexes with the root unchecked.
        object(doc_.root);
        out_.reserve(estimateSize());
        // This is the first draw, so the root's id is 1. With the id recorded before anything is
        // written, a member that points back to the root writes a reference and does not queue the
        // root again.
        const std::int32_t rootId = identify(doc_.root.index).first;
        u8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        i32(rootId);
        i32(-1); // header id
        i32(1);  // major version
        i32(0);  // minor version
        writeTopLevel(doc_.root.index, rootId);
        // Objects referred to are written in the order they were first referred to.
        while (!queue_.empty()) {
            // Writing a record may append to queue_, so the loop runs until no new object turns
            // up. An object is queued only when identify reports it fresh, hence at most once, and
            // that call has already set the id read here.
            const std::uint32_t index = queue_.front();
            queue_.pop_front();
            writeTopLevel(index, objectIds_[index]);
        }
        u8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return std::move(out_);
    }

private:
    [[noreturn]] static void fail(const std::string& problem) { throw WriteError(problem); }

    // ---------------------------------------------------------------------------------------
    // [SECTION] Bytes: little-endian values, length-prefixed strings, primitives

    void u8(std::uint8_t b) { out_.push_back(b); }

    // The cast to an unsigned integer of the same size lets the shifts act on the raw bits of
    // signed and floating values. The Int32 300 becomes 2C 01 00 00 whatever the host's byte
    // order.
    template <class T> void le(T value) {
        const auto bits = std::bit_cast<detail::UnsignedBits<sizeof(T)>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }

    void i32(std::int32_t value) { le(value); }

    // For sizes and counts: the one-argument overload would narrow a std::size_t without a check.
    void i32(std::size_t value, std::string_view what) {
        if (value > static_cast<std::size_t>(kMaxId)) {
            fail(fmt::format("{} {} exceeds 2^31-1", what, value));
        }
        le(static_cast<std::int32_t>(value));
    }

    void lps(std::string_view text, std::string_view what) {
        if (!isValidUtf8(text)) {
            fail(fmt::format("{} is not valid UTF-8", what));
        }
        if (text.size() > static_cast<std::size_t>(kMaxId)) {
            fail(fmt::format("{} is longer than 2^31-1 bytes", what));
        }
        // The length goes out in groups of 7 bits, lowest first, with the top bit set on each byte
        // but the last: 300 becomes AC 02. An empty text still gets one 0 byte, because the loop
        // body runs before its test. The prefix counts bytes, not characters.
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            u8(length != 0 ? static_cast<std::uint8_t>(low | 0x80) : low);
        } while (length != 0);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    // Writes the bare value without a type code; the caller has written the code already or relies
    // on the declared type.
    template <class T> void scalar(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            u8(value ? 1 : 0);
        } else if constexpr (std::is_same_v<T, char32_t>) {
            std::string encoded;
            if (!appendUtf8(encoded, value)) {
                fail(fmt::format("Char U+{:04X} has no UTF-8 form",
                                 static_cast<std::uint32_t>(value)));
            }
            out_.insert(out_.end(), encoded.begin(), encoded.end());
        } else if constexpr (std::is_same_v<T, Decimal>) {
            lps(value.text, "Decimal");
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
            le(value.ticks);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            le(value.value);
        } else {
            le(value);
        }
    }

    void primitive(const Primitive& value) {
        std::visit([this](const auto& v) { scalar(v); }, value);
    }

    // Elements stand back to back with no code between them. Bytes are already in stream form and
    // are copied in one go.
    void column(const PrimitiveColumn& values) {
        std::visit(
            [this](const auto& vs) {
                using T = typename std::decay_t<decltype(vs)>::value_type;
                if constexpr (std::is_same_v<T, std::uint8_t>) {
                    out_.insert(out_.end(), vs.begin(), vs.end());
                } else {
                    for (const auto& v : vs) {
                        scalar(v);
                    }
                }
            },
            values);
    }

    // A PrimitiveType can hold a byte outside its enumerators, so the code is tested before it
    // reaches the stream.
    void primitiveCode(PrimitiveType type) {
        const auto code = static_cast<std::uint8_t>(type);
        if (!isPrimitiveCode(code)) {
            fail(fmt::format("{} is not a primitive type", code));
        }
        u8(code);
    }

    /// Roughly the stream's size, so that the output grows once or not at all.
    std::size_t estimateSize() const {
        // Only a hint for reserve: a wrong figure costs memory or a reallocation, never a wrong
        // stream. An Int32 column of 1000 elements adds 16 + 1000 × 4 = 4016; strings and record
        // elements count only through the flat 16 per object.
        std::size_t bytes = 64;
        for (const Object& o : doc_.objects) {
            bytes += 16;
            if (const auto* a = std::get_if<ArrayObject>(&o.body)) {
                if (const auto* column = std::get_if<PrimitiveColumn>(&a->elements)) {
                    bytes += columnSize(*column) * minEncodedSize(typeOf(*column));
                } else if (const auto* view = std::get_if<ByteView>(&a->elements)) {
                    bytes += view->size();
                } else if (const auto* structs = std::get_if<StructColumn>(&a->elements)) {
                    bytes += elementCount(*a) * 9; // a ClassWithId record each
                    for (const PrimitiveColumn& member : structs->members) {
                        bytes += columnSize(member) * minEncodedSize(typeOf(member));
                    }
                }
            }
        }
        return bytes;
    }

    // ---------------------------------------------------------------------------------------
    // [SECTION] Ids, libraries and the queue

    /// Every meeting of an object draws an id; the object keeps the first one drawn for it.
    std::int32_t draw() {
        // counter_ is wider than an id, so it can step to 2^31 after the last valid one and be
        // caught here on the next call.
        if (counter_ > kMaxId) {
            fail("more than 2^31-1 ids");
        }
        return static_cast<std::int32_t>(counter_++);
    }

    // Returns the object's id and whether this is its first meeting. A repeat meeting still uses
    // up a number: if A has 2 and is met again, 3 is drawn and dropped, and the next new object
    // gets 4. Drawing only after the test would change the ids in the output.
    std::pair<std::int32_t, bool> identify(std::uint32_t index) {
        const std::int32_t drawn = draw();
        if (objectIds_[index] != 0) {
            return {objectIds_[index], false};
        }
        objectIds_[index] = drawn;
        return {drawn, true};
    }

    // An ObjectRef from the document has to pass here before its index is used, since identify and
    // writeRecord index without a check.
    const Object& object(ObjectRef ref) const {
        if (ref.index >= doc_.objects.size()) {
            fail(fmt::format("reference to object index {} of {}", ref.index, doc_.objects.size()));
        }
        return doc_.objects[ref.index];
    }

    // Emits a whole record, so it must run between records, never after the first byte of the
    // record that names the library. Later calls for the same library only repeat the bounds
    // check.
    void ensureLibrary(LibraryRef ref) {
        if (ref >= doc_.libraries.size()) {
            fail(fmt::format("library index {} of {}", ref, doc_.libraries.size()));
        }
        if (libraryIds_[ref] == 0) {
            libraryIds_[ref] = draw();
            u8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
            i32(libraryIds_[ref]);
            lps(doc_.libraries[ref], "library name");
        }
    }

    // ---------------------------------------------------------------------------------------
    // [SECTION] Records: classes, arrays, member values

    /// A record of its own. A failure inside an array names the array (a class record's
    /// failures name their class and member already).
    void writeTopLevel(std::uint32_t index, std::int32_t id) {
        const auto* array = std::get_if<ArrayObject>(&doc_.objects[index].body);
        if (array == nullptr) {
            writeRecord(index, id);
            return;
        }
        try {
            writeRecord(index, id);
        } catch (const WriteError& e) {
            // Primitive elements go by the name of their code, others by class name if there is
            // one, else by binary type; a 3 by 4 Int32 array reads as Int32[3,4].
            const MemberType& element = array->element;
            fail(fmt::format("{}[{}] array: {}",
                             element.type == BinaryType::Primitive ? nameOf(element.primitive)
                             : element.className.empty()           ? nameOf(element.type)
                                                                   : element.className.c_str(),
                             fmt::join(array->lengths, ","), e.problem()));
        }
    }

    // index must have passed through object already, and id is the one identify gave for it.
    void writeRecord(std::uint32_t index, std::int32_t id) {
        std::visit(
            [&](const auto& body) {
                using T = std::decay_t<decltype(body)>;
                if constexpr (std::is_same_v<T, StringObject>) {
                    u8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
                    i32(id);
                    lps(body.value, "string");
                } else if constexpr (std::is_same_v<T, ClassObject>) {
                    writeClass(body, id);
                } else {
                    writeArray(body, id);
                }
            },
            doc_.objects[index].body);
    }

    // All type codes come before all details, hence two passes: members Int32, String, Boolean
    // give 0 1 0 and then 8 1, with no detail for the String.
    void memberTypeInfo(const std::vector<MemberType>& types) {
        for (const MemberType& type : types) {
            if (static_cast<std::uint8_t>(type.type) >
                static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                fail(fmt::format("{} is not a binary type", static_cast<int>(type.type)));
            }
            u8(static_cast<std::uint8_t>(type.type));
        }
        for (const MemberType& type : types) {
            additionalInfo(type);
        }
    }

    void additionalInfo(const MemberType& type) {
        switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            primitiveCode(type.primitive);
            break;
        case BinaryType::SystemClass:
            lps(type.className, "class name");
            break;
        case BinaryType::Class:
            lps(type.className, "class name");
            i32(libraryIds_[type.library]); // ensured before the record
            break;
        default:
            break;
        }
    }

    void writeClass(const ClassObject& object, std::int32_t id) {
        const ClassLayout& layout = classRecord(object.layout, object.members.size(), id);
        for (std::size_t i = 0; i < object.members.size(); ++i) {
            try {
                value(layout.memberTypes[i], object.members[i]);
            } catch (const WriteError& e) {
                // Prefixes build up from the inside out, so a bad field in a nested struct reads
                // like Outer.pos: Inner.x: expects a Int32 value.
                fail(fmt::format("{}.{}: {}", layout.name, layout.memberNames[i], e.problem()));
            }
        }
    }

    /// The record of a class object up to its member values, which the caller writes.
    const ClassLayout& classRecord(LayoutRef layoutRef, std::size_t values, std::int32_t id) {
        if (layoutRef >= doc_.layouts.size()) {
            fail(fmt::format("layout index {} of {}", layoutRef, doc_.layouts.size()));
        }
        const ClassLayout& layout = doc_.layouts[layoutRef];
        const std::size_t n = layout.memberNames.size();
        // The record holds no separate count of values, so a mismatch with the layout would make a
        // reader misplace everything after it.
        if (layout.memberTypes.size() != n || values != n) {
            fail(fmt::format("class {} has {} member names, {} member types and {} values",
                             layout.name, n, layout.memberTypes.size(), values));
        }
        // Libraries come before the first class record that names them.
        if (layout.library) {
            ensureLibrary(*layout.library);
        }
        for (const MemberType& type : layout.memberTypes) {
            if (type.type == BinaryType::Class) {
                ensureLibrary(type.library);
            }
        }
        std::int32_t& metadata = layoutMeta_[layoutRef];
        // ClassWithId repeats a layout by naming the id of the record that spelled it out. That id
        // is negative if the earlier record was an inline struct.
        if (metadata != 0) {
            u8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            i32(id);
            i32(metadata);
        } else {
            u8(static_cast<std::uint8_t>(layout.library
                                             ? RecordType::ClassWithMembersAndTypes
                                             : RecordType::SystemClassWithMembersAndTypes));
            i32(id);
            lps(layout.name, "class name");
            i32(n, "member count");
            for (const std::string& name : layout.memberNames) {
                lps(name, "member name");
            }
            memberTypeInfo(layout.memberTypes);
            if (layout.library) {
                i32(libraryIds_[*layout.library]);
            }
            metadata = id; // before the members: a nested object of this class refers to it
        }
        return layout;
    }

    /// Every element of a struct column inline, as a value-type ClassObject is written.
    void structElements(const StructColumn& structs) {
        const std::size_t count = structs.members.empty() ? 0 : columnSize(structs.members[0]);
        // An index out of range skips the member checks and is reported by classRecord at the
        // first element.
        if (structs.layout < doc_.layouts.size()) {
            const ClassLayout& layout = doc_.layouts[structs.layout];
            for (std::size_t m = 0; m < structs.members.size(); ++m) {
                const PrimitiveColumn& member = structs.members[m];
                // Checked once per column, so that the element loop can write raw scalars without
                // looking at types again. A layout with more members than columns is caught by the
                // count test in classRecord.
                if (m >= layout.memberTypes.size() ||
                    layout.memberTypes[m].type != BinaryType::Primitive ||
                    typeOf(member) != layout.memberTypes[m].primitive ||
                    columnSize(member) != count) {
                    fail(fmt::format("struct column member {} does not match class {}", m,
                                     layout.name));
                }
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            // If the layout is new, the first element carries the full class record; the others
            // need only a ClassWithId. Each element draws an id of its own.
            classRecord(structs.layout, structs.members.size(), -draw());
            for (const PrimitiveColumn& member : structs.members) {
                std::visit([this, i](const auto& vs) { scalar(vs[i]); }, member);
            }
        }
    }

    void value(const MemberType& declared, const Value& v) {
        if (declared.type == BinaryType::Primitive) {
            const auto* raw = std::get_if<Primitive>(&v);
            // A bare value carries no type code, so one of another type would be misread; the
            // match must be exact.
            if (raw == nullptr || typeOf(*raw) != declared.primitive) {
                fail(fmt::format("expects a {} value", nameOf(declared.primitive)));
            }
            primitive(*raw);
            return;
        }
        if (std::holds_alternative<Null>(v)) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
            return;
        }
        // A primitive in a slot not declared primitive brings its own type: Int32 5 is written as
        // 08 08 05 00 00 00, which is record code, type code and value.
        if (const auto* boxed = std::get_if<Primitive>(&v)) {
            if (!detail::takesInlineClass(declared.type)) {
                fail(
                    fmt::format("a primitive where a {} value is expected", nameOf(declared.type)));
            }
            u8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
            primitiveCode(typeOf(*boxed));
            primitive(*boxed);
            return;
        }
        const ObjectRef ref = std::get<ObjectRef>(v);
        const Object& target = object(ref);
        if (const auto* text = std::get_if<StringObject>(&target.body)) {
            if (!detail::takesString(declared.type)) {
                fail(fmt::format("a string where a {} value is expected", nameOf(declared.type)));
            }
            // The first meeting writes the text in place and later ones refer to its id, so
            // strings met here never enter queue_.
            const auto [id, fresh] = identify(ref.index);
            u8(static_cast<std::uint8_t>(fresh ? RecordType::BinaryObjectString
                                               : RecordType::MemberReference));
            i32(id);
            if (fresh) {
                lps(text->value, "string");
            }
            return;
        }
        const auto* instance = std::get_if<ClassObject>(&target.body);
        if (instance != nullptr && instance->valueType) {
            if (!detail::takesInlineClass(declared.type)) {
                fail(fmt::format("a struct where a {} value is expected", nameOf(declared.type)));
            }
            // Each use of a struct is written out in full and its id is not remembered, so a
            // struct that contains itself would recurse without end but for this limit. The
            // top-level record is not counted; up to kMaxNesting inline levels may lie below it.
            if (depth_ >= kMaxNesting) {
                fail(fmt::format("structs nest deeper than {}", kMaxNesting));
            }
            // A throw skips the decrement, which does not matter because every catch in this class
            // ends in fail.
            ++depth_;
            writeClass(*instance, -draw());
            --depth_;
            return;
        }
        // Only the reference goes here. The target gets its own record after the current one is
        // complete, so long chains of objects do not deepen the call stack.
        const auto [id, fresh] = identify(ref.index);
        u8(static_cast<std::uint8_t>(RecordType::MemberReference));
        i32(id);
        if (fresh) {
            queue_.push_back(ref.index);
        }
    }

    void checkShape(const ArrayObject& array) const {
        const std::size_t rank = array.lengths.size();
        if (rank < 1 || rank > static_cast<std::size_t>(detail::kMaxRank)) {
            fail(fmt::format("array rank {} is outside 1 to {}", rank, detail::kMaxRank));
        }
        if (static_cast<std::uint8_t>(array.kind) >
            static_cast<std::uint8_t>(ArrayKind::RectangularOffset)) {
            fail(fmt::format("{} is not an array kind", static_cast<int>(array.kind)));
        }
        if (detail::hasRankOne(array.kind) && rank != 1) {
            fail(fmt::format("a single or jagged array has rank {}", rank));
        }
        if (array.lowerBounds.size() != (detail::hasLowerBounds(array.kind) ? rank : 0)) {
            fail(fmt::format("array of rank {} has {} lower bounds", rank,
                             array.lowerBounds.size()));
        }
        std::uint64_t total = 1;
        for (const std::int32_t length : array.lengths) {
            if (length < 0) {
                fail(fmt::format("negative array length {}", length));
            }
            // With the total capped at 2^31, its product with a length stays below 2^62 and cannot
            // wrap: 70000 × 70000 stops at 2147483648. A later length of 0 still brings it to 0.
            total = std::min<std::uint64_t>(total * static_cast<std::uint64_t>(length), kMaxId + 1);
        }
        if (total != elementCount(array)) {
            fail(fmt::format("array lengths make {} elements but it holds {}", total,
                             elementCount(array)));
        }
        const auto* column = std::get_if<PrimitiveColumn>(&array.elements);
        const bool view = std::holds_alternative<ByteView>(array.elements);
        const bool primitive = column != nullptr || view;
        // Declaration and storage must agree both ways: primitive elements live in a column of the
        // same type or, for Byte, in a view, and other element types may use neither.
        if ((array.element.type == BinaryType::Primitive) != primitive ||
            (column != nullptr && typeOf(*column) != array.element.primitive) ||
            (view && array.element.primitive != PrimitiveType::Byte)) {
            fail("array elements do not match the element type");
        }
    }

    void writeArray(const ArrayObject& array, std::int32_t id) {
        // Has to run first: lengths[0] below relies on a rank of at least 1.
        checkShape(array);
        const BinaryType element = array.element.type;
        // Plain one-dimensional arrays of these three element types have shorter records without
        // kind or rank; everything else goes out as a BinaryArray.
        if (array.kind == ArrayKind::Single &&
            (element == BinaryType::Primitive || element == BinaryType::Object ||
             element == BinaryType::String)) {
            const RecordType record =
                element == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                : element == BinaryType::Object  ? RecordType::ArraySingleObject
                                                 : RecordType::ArraySingleString;
            u8(static_cast<std::uint8_t>(record));
            i32(id);
            i32(array.lengths[0]);
            if (element == BinaryType::Primitive) {
                primitiveCode(array.element.primitive);
            }
            arrayElements(array);
            return;
        }
        // The library is a record of its own and must precede the record code below;
        // additionalInfo then finds its id.
        if (element == BinaryType::Class) {
            ensureLibrary(array.element.library);
        }
        u8(static_cast<std::uint8_t>(RecordType::BinaryArray));
        i32(id);
        u8(static_cast<std::uint8_t>(array.kind));
        i32(array.lengths.size(), "rank");
        for (const std::int32_t length : array.lengths) {
            i32(length);
        }
        for (const std::int32_t bound : array.lowerBounds) {
            i32(bound);
        }
        memberTypeInfo({array.element});
        arrayElements(array);
    }

    void arrayElements(const ArrayObject& array) {
        std::visit(
            [&](const auto& elements) {
                using E = std::decay_t<decltype(elements)>;
                if constexpr (std::is_same_v<E, PrimitiveColumn>) {
                    column(elements);
                } else if constexpr (std::is_same_v<E, ByteView>) {
                    out_.insert(out_.end(), elements.begin(), elements.end());
                } else if constexpr (std::is_same_v<E, StructColumn>) {
                    structElements(elements);
                } else {
                    // The lambda's parameter hides the member function of the same name, hence
                    // this->.
                    this->elements(array.element, elements);
                }
            },
            array.elements);
    }

    /// Record elements, each run of nulls as one record.
    void elements(const MemberType& declared, const std::vector<Value>& values) {
        // Nulls counted but not yet written. They must go out before the next element and once
        // more after the last, or positions would shift and trailing nulls be lost. For null,
        // null, A, null the output is 0D 02, the record or reference for A, then 0A.
        std::size_t nulls = 0;
        const auto flushNulls = [&] {
            if (nulls == 1) {
                u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
            } else if (nulls > 1 && nulls < 256) {
                // A one-byte count reaches 255; a run of 300 takes the wider record, 0E 2C 01 00
                // 00.
                u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
                u8(static_cast<std::uint8_t>(nulls));
            } else if (nulls >= 256) {
                u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
                i32(nulls, "null run");
            }
            nulls = 0;
        };
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (std::holds_alternative<Null>(values[i])) {
                ++nulls;
                continue;
            }
            flushNulls();
            try {
                value(declared, values[i]);
            } catch (const WriteError& e) {
                fail(fmt::format("element {}: {}", i, e.problem()));
            }
        }
        flushNulls();
    }

    const Document& doc_;
    Bytes out_;
    // Next id to hand out; it starts at 1 because 0 marks an unassigned entry in the tables below.
    std::int64_t counter_ = 1;
    std::size_t depth_ = 0;
    std::vector<std::int32_t> objectIds_;  // per object; 0 until an id is drawn for it
    std::vector<std::int32_t> layoutMeta_; // per layout; id of its class record, 0 until written
    std::vector<std::int32_t> libraryIds_; // per library; 0 until its record is written
    // Indexes into doc_.objects that have an id but no record yet.
    std::deque<std::uint32_t> queue_;
};

} // namespace

// Each call has its own Emitter, so ids start at 1 again. A WriteError leaves the caller with no
// partial output.
Bytes write(const Document& doc) {
    return Emitter(doc).run();
}

} // namespace nrbf

// TextString: a text's characters with a stamp that is new whenever they are set, so that a
// drawer can tell a text did not change without comparing the characters (a records column holds
// a line per record: megabytes to compare each frame).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

class TextString {
public:
    TextString() = default;
    TextString(std::string value) : value_(std::move(value)), stamp_(nextStamp()) {}
    TextString(const char* value) : TextString(std::string(value)) {}
    TextString(std::string_view value) : TextString(std::string(value)) {}

    TextString& operator=(std::string value) {
        value_ = std::move(value);
        stamp_ = nextStamp();
        return *this;
    }
    TextString& operator=(const char* value) { return *this = std::string(value); }
    TextString& operator=(std::string_view value) { return *this = std::string(value); }
    TextString& operator+=(std::string_view more) {
        value_ += more;
        stamp_ = nextStamp();
        return *this;
    }
    void clear() { *this = std::string(); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    bool empty() const { return value_.empty(); }
    std::size_t size() const { return value_.size(); }
    const char* c_str() const { return value_.c_str(); }

    /// Equal stamps mean equal characters: a stamp is taken once, from one counter for every
    /// text of the process, so a text made later at a freed one's address never repeats it.
    /// A copy keeps its source's stamp, as it keeps its characters.
    std::uint64_t stamp() const { return stamp_; }

    friend bool operator==(const TextString& a, const TextString& b) {
        return a.value_ == b.value_;
    }
    friend bool operator==(const TextString& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const TextString& a, const char* b) { return a.value_ == b; }
    friend bool operator==(const TextString& a, const std::string& b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const TextString& t) {
        return out << t.value_;
    }

private:
    static std::uint64_t nextStamp();

    std::string value_;
    std::uint64_t stamp_ = 0; ///< 0: never set, empty
};

} // namespace engine

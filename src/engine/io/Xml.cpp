/*
 * Turns numbers, booleans and strings into XML child elements and back, using pugixml. Writing
 * runs from an AddField overload through formatting to AddText; reading runs from ReadField
 * through ReadWith to the public Parse functions, where the numeric ones share ParseNumber.
 * Strings bypass the trimming and parsing, so they keep their whitespace. ToString and Parse
 * handle whole documents, and the flags chosen in Parse decide whether a field made only of spaces
 * survives the trip.
 */
#include "engine/io/Xml.h"

#include "core/FloatText.h"

#include <charconv>
#include <type_traits>
#include <system_error>

namespace brv::xml {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    // Text made only of whitespace gives an empty view. Otherwise the second search is sure to
    // find something: for " 7 " both positions are 1 and the length is 1.
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// from_chars takes no '+'; hand-edited files sometimes have one.
std::string_view NumberText(std::string_view text) {
    text = Trim(text);
    // "+5" becomes "5". The checks on the next character stop "+-5" from losing its plus and being
    // read as -5, and a lone "+" is left in place.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <typename T>
std::string Format(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return ShortestText(value);
    } else {
        // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so the buffer
        // cannot run out. to_chars writes no terminating zero, hence the string is built from the
        // end pointer.
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    text = NumberText(text);
    if (text.empty()) return false;
    // Parsing goes into a local so that out keeps its old value when any later check fails.
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        if (!ReadFloat(text, value)) return false;
    } else {
        // from_chars stops at the first character it cannot use: "7.5" yields 7 with the pointer
        // at the dot, so the pointer must also reach the end. A number too large for T, such as
        // 2147483648 for 32 bits, is reported through ec.
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    }
    out = value;
    return true;
}

pugi::xml_node AddText(pugi::xml_node parent, const char* name, const char* text) {
    pugi::xml_node node = parent.append_child(name);
    node.text().set(text);
    return node;
}

template <typename T, typename Parser>
bool ReadWith(pugi::xml_node parent, const char* name, T& out, Parser parse) {
    // A missing child gives a null node. An element that exists but is empty gives "", which the
    // number and bool parsers refuse, so both cases return false.
    pugi::xml_node node = parent.child(name);
    if (!node) return false;
    return parse(node.text().get(), out);
}

}  // namespace

std::string FormatFloat(float value) { return Format(value); }
std::string FormatDouble(double value) { return Format(value); }

bool ParseFloat(std::string_view text, float& out) { return ParseNumber(text, out); }
bool ParseDouble(std::string_view text, double& out) { return ParseNumber(text, out); }
bool ParseInt32(std::string_view text, std::int32_t& out) { return ParseNumber(text, out); }
bool ParseInt64(std::string_view text, std::int64_t& out) { return ParseNumber(text, out); }

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

pugi::xml_node AddField(pugi::xml_node parent, const char* name, std::int32_t value) {
    return AddText(parent, name, Format(value).c_str());
}
pugi::xml_node AddField(pugi::xml_node parent, const char* name, std::int64_t value) {
    return AddText(parent, name, Format(value).c_str());
}
pugi::xml_node AddField(pugi::xml_node parent, const char* name, float value) {
    return AddText(parent, name, FormatFloat(value).c_str());
}
pugi::xml_node AddField(pugi::xml_node parent, const char* name, double value) {
    return AddText(parent, name, FormatDouble(value).c_str());
}
pugi::xml_node AddField(pugi::xml_node parent, const char* name, bool value) {
    return AddText(parent, name, value ? "true" : "false");
}
pugi::xml_node AddField(pugi::xml_node parent, const char* name, std::string_view value) {
    // The view need not end in a zero, but pugixml reads up to one, so a terminated copy is made.
    // Text containing a zero character is cut there.
    return AddText(parent, name, std::string(value).c_str());
}
pugi::xml_node AddField(pugi::xml_node parent, const char* name, const char* value) {
    // A null pointer is written as empty text, the same as "".
    return AddText(parent, name, value ? value : "");
}

bool ReadField(pugi::xml_node parent, const char* name, std::int32_t& out) {
    return ReadWith(parent, name, out, ParseInt32);
}
bool ReadField(pugi::xml_node parent, const char* name, std::int64_t& out) {
    return ReadWith(parent, name, out, ParseInt64);
}
bool ReadField(pugi::xml_node parent, const char* name, float& out) { return ReadWith(parent, name, out, ParseFloat); }
bool ReadField(pugi::xml_node parent, const char* name, double& out) {
    return ReadWith(parent, name, out, ParseDouble);
}
bool ReadField(pugi::xml_node parent, const char* name, bool& out) { return ReadWith(parent, name, out, ParseBool); }
// Unlike the other overloads, an empty element succeeds here and sets out to an empty string.
bool ReadField(pugi::xml_node parent, const char* name, std::string& out) {
    pugi::xml_node node = parent.child(name);
    if (!node) return false;
    out = node.text().get();
    return true;
}

std::string ToString(const pugi::xml_document& document) {
    // pugixml may deliver its output in several chunks, so each write appends.
    struct StringWriter : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.text);
}

ParsedXml Parse(std::string_view text) {
    ParsedXml parsed;
    pugi::xml_document document;
    // parse_default alone drops whitespace-only text. The extra flag keeps it only where it is the
    // sole content of an element, so <name>  </name> holds two spaces while the indentation
    // between elements still makes no nodes. The buffer is copied, so text need not outlive the
    // call.
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(),
                                                         pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                         pugi::encoding_utf8);
    if (!result) {
        parsed.error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return parsed;
    }
    // Reached only after a full parse; on failure pugixml may hold a partial tree, which is not
    // passed on.
    parsed.document.emplace(std::move(document));
    return parsed;
}

}  // namespace brv::xml

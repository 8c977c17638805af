#pragma once
// Plain records as XML, shared by every record file the game keeps. A record declares its
// fields once:
//
//     struct Medal {
//         static constexpr std::string_view RecordName = "Medal";
//         std::string name;
//         int32_t count = 0;
//         template <class Self, class V>
//         static void VisitFields(Self& self, V& v) { v("name", self.name); v("count", self.count); }
//     };
//
// and the writer and reader both walk that list. Each field is one child element named as the
// field, in declaration order; numbers in decimal, floats in their shortest round-trip form,
// bools as "true"/"false", enumerations by member name, lists as one child per item named after
// the item type, an absent optional as an empty element marked xsi:nil. The reader takes the
// elements in any order, skips the ones it does not know and leaves missing or unreadable fields
// at the values the record was constructed with. Other value kinds join by specialising
// recordxml::Codec<T> with Write(node, value) and Read(node, value) -> bool.
#include "core/EnumNames.h"
#include "engine/io/Xml.h"
#include "progression/DateTime.h"
#include "progression/RecordTypeName.h"

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace brv::recordxml {

inline constexpr const char* nilAttribute = "xsi:nil";

template <class T>
struct Codec;

template <>
struct Codec<std::int32_t> {
    static void Write(pugi::xml_node node, std::int32_t value) { node.text().set(value); }
    static bool Read(pugi::xml_node node, std::int32_t& value) { return xml::ParseInt32(node.text().get(), value); }
};

template <>
struct Codec<std::int64_t> {
    static void Write(pugi::xml_node node, std::int64_t value) { node.text().set((long long)value); }
    static bool Read(pugi::xml_node node, std::int64_t& value) { return xml::ParseInt64(node.text().get(), value); }
};

template <>
struct Codec<float> {
    static void Write(pugi::xml_node node, float value) { node.text().set(xml::FormatFloat(value).c_str()); }
    static bool Read(pugi::xml_node node, float& value) { return xml::ParseFloat(node.text().get(), value); }
};

template <>
struct Codec<double> {
    static void Write(pugi::xml_node node, double value) { node.text().set(xml::FormatDouble(value).c_str()); }
    static bool Read(pugi::xml_node node, double& value) { return xml::ParseDouble(node.text().get(), value); }
};

template <>
struct Codec<bool> {
    static void Write(pugi::xml_node node, bool value) { node.text().set(value ? "true" : "false"); }
    static bool Read(pugi::xml_node node, bool& value) { return xml::ParseBool(node.text().get(), value); }
};

template <>
struct Codec<std::string> {
    static void Write(pugi::xml_node node, const std::string& value) { node.text().set(value.c_str()); }
    static bool Read(pugi::xml_node node, std::string& value) {
        value = node.text().get();
        return true;
    }
};

template <>
struct Codec<DateTime> {
    static void Write(pugi::xml_node node, const DateTime& value) { node.text().set(value.ToIso8601().c_str()); }
    static bool Read(pugi::xml_node node, DateTime& value) {
        std::optional<DateTime> parsed = DateTime::FromIso8601(node.text().get());
        if (parsed) value = *parsed;
        return parsed.has_value();
    }
};

template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static void Write(pugi::xml_node node, E value) { node.text().set(std::string(EnumName(value)).c_str()); }
    static bool Read(pugi::xml_node node, E& value) {
        std::optional<E> parsed = EnumFromName<E>(node.text().get());
        if (parsed) value = *parsed;
        return parsed.has_value();
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static void Write(pugi::xml_node node, const std::optional<T>& value) {
        if (value) Codec<T>::Write(node, *value);
        else node.append_attribute(nilAttribute).set_value("true");
    }
    static bool Read(pugi::xml_node node, std::optional<T>& value) {
        if (node.attribute(nilAttribute).as_bool()) {
            value.reset();
            return true;
        }
        T item{};
        if (!Codec<T>::Read(node, item)) return false;
        value = std::move(item);
        return true;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Write(pugi::xml_node node, const std::vector<T>& list) {
        const char* itemName = RecordTypeName<T>::name.data();
        for (auto&& item : list) Codec<T>::Write(node.append_child(itemName), item);
    }
    // Items that do not read are left out; the rest keep their order.
    static bool Read(pugi::xml_node node, std::vector<T>& list) {
        const char* itemName = RecordTypeName<T>::name.data();
        std::vector<T> items;
        for (pugi::xml_node child : node.children(itemName)) {
            T item{};
            if (Codec<T>::Read(child, item)) items.push_back(std::move(item));
        }
        list = std::move(items);
        return true;
    }
};

class FieldWriter {
public:
    explicit FieldWriter(pugi::xml_node parent) : parent(parent) {}
    template <class T>
    void operator()(const char* name, const T& value) {
        Codec<T>::Write(parent.append_child(name), value);
    }

private:
    pugi::xml_node parent;
};

class FieldReader {
public:
    explicit FieldReader(pugi::xml_node parent) : parent(parent) {}
    template <class T>
    void operator()(const char* name, T& value) {
        if (pugi::xml_node node = parent.child(name)) Codec<T>::Read(node, value);
    }

private:
    pugi::xml_node parent;
};

template <class R>
    requires requires { R::RecordName; }
struct Codec<R> {
    static void Write(pugi::xml_node node, const R& record) {
        FieldWriter writer(node);
        R::VisitFields(record, writer);
    }
    static bool Read(pugi::xml_node node, R& record) {
        FieldReader reader(node);
        R::VisitFields(record, reader);
        return true;
    }
};

// The document's root element, named rootName, with the namespace its nil marks use.
pugi::xml_node BeginDocument(pugi::xml_document& document, std::string_view rootName);

// Checks and parses text written by WriteRecord: the zero bytes that follow the root element
// are dropped; anything else after it, a zero byte inside, a document type declaration or an
// entity declaration, a root of another name, or a second root refuses the text. On success
// `root` is the root element of `document`; on failure `error` says why.
bool ParseDocument(std::string_view text, std::string_view rootName, pugi::xml_document& document,
                   pugi::xml_node& root, std::string& error);

// XML text of a record, with an XML declaration, root element named after the record.
template <class R>
std::string WriteRecord(const R& record, std::string_view rootName = RecordTypeName<R>::name) {
    pugi::xml_document document;
    Codec<R>::Write(BeginDocument(document, rootName), record);
    return xml::ToString(document);
}

// A record read from text; missing fields keep the constructor's values. nullopt (and the
// reason in `error`) when the text is not such a document.
template <class R>
std::optional<R> ReadRecord(std::string_view text, std::string* error = nullptr,
                            std::string_view rootName = RecordTypeName<R>::name) {
    pugi::xml_document document;
    pugi::xml_node root;
    std::string reason;
    if (!ParseDocument(text, rootName, document, root, reason)) {
        if (error) *error = std::move(reason);
        return std::nullopt;
    }
    R record{};
    Codec<R>::Read(root, record);
    return record;
}

// What a growable in-memory buffer holds after the text was written to it: the text followed
// by zero bytes up to its capacity (doubling from 256 bytes). Record files store all of it.
std::string PadToBufferCapacity(std::string_view text);

}  // namespace brv::recordxml

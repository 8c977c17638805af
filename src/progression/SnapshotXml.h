/*
 * Turns snapshot records into pugixml nodes and back, with one field list per record serving both
 * directions. Fields<T>::Visit hands each name and member to a visitor: Writer appends a child for
 * it, Reader looks the child up and fills the member. Both call WriteValue or ReadValue, which
 * choose a branch by type at compile time and come back through Visit for nested records, down to
 * recordxml::Codec for plain values. Reading shares one ReadContext, whose first error stops
 * further reading. The values read are usable only if that context has not failed at the end.
 */
#pragma once
// The run snapshot's XML: the shared record writer's conventions (one child per field, in
// declaration order, lists named after their item type), with the snapshot's own rules on
// top: a record that is not there is left out, vectors and rotations are written by their
// parts, and a trap state of a derived kind carries its xsi:type. The reader is strict: a
// value that does not read, an element that does not belong in a list, a list longer than
// any run makes, or a number that is not finite fails the whole document with a reason.
#include "dungeon/PathStorage.h"
#include "progression/RecordXml.h"

#include <array>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace brv {

BRV_RECORD_TYPE_NAME(GeneralTileClassification, "GeneralTileClassification");
BRV_RECORD_TYPE_NAME(PickUpType, "PickUpType");
BRV_RECORD_TYPE_NAME(TrapState, "TrapState");

namespace snapshotxml {

// The prefix is part of the name: pugixml does not resolve namespaces, so reading matches this
// exact text.
inline constexpr const char* typeAttribute = "xsi:type";
inline constexpr const char* pendulumType = "PendulumState";
inline constexpr const char* portcullisType = "PortcullisState";
// No list of a run comes near these; a file with more is not ours.
inline constexpr size_t maxListItems = 2048;
// In bytes, not characters. Only reading applies it: 256 bytes pass, 257 fail.
inline constexpr size_t maxTextLength = 256;
// Any coordinate, timer or speed of a run is far below this.
inline constexpr double maxMagnitude = 1.0e7;

// The fields of records declared elsewhere, for the snapshot alone.
template <class T>
struct Fields {
    // Self is deduced as const when writing and non-const when reading, so one list of fields does
    // for both. By default the record supplies that list itself through VisitFields.
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        T::VisitFields(s, v);
    }
};
// The quoted names are the element names in the file and their order is the order written. Reading
// goes by name, so order does not matter there, but after a change of name the field in an earlier
// snapshot is no longer found and quietly keeps its default.
template <>
struct Fields<GorkStorage> {
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        v("CurrentState", s.CurrentState);
        v("currentPatrolPoint", s.currentPatrolPoint);
        v("nextPatrolPoint", s.nextPatrolPoint);
        v("CurrentSpeed", s.CurrentSpeed);
        v("PlayingPatrolAnimation", s.PlayingPatrolAnimation);
        v("position", s.position);
        v("rotation", s.rotation);
        v("isDead", s.isDead);
    }
};
template <>
struct Fields<JellyCubeStorage> {
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        v("position", s.position);
        v("isDead", s.isDead);
        v("elapsedTime", s.elapsedTime);
        v("CurrentLane", s.CurrentLane);
        v("NewLane", s.NewLane);
        v("LaneChangeTimer", s.LaneChangeTimer);
        v("isChangingLanes", s.isChangingLanes);
        v("targetPos", s.targetPos);
    }
};
template <>
struct Fields<MimicStorage> {
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        v("hasChomped", s.hasChomped);
        v("isDead", s.isDead);
    }
};
template <>
struct Fields<TweenData> {
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        v("percentage", s.percentage);
        v("runTime", s.runTime);
        v("reverse", s.reverse);
        v("isRunning", s.isRunning);
        v("isPaused", s.isPaused);
        v("delay", s.delay);
    }
};
// Also the shared part of the two derived states below, which visit these fields before their own.
template <>
struct Fields<TrapState> {
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        v("destroyed", s.destroyed);
        v("tweening", s.tweening);
        v("tweenData", s.tweenData);
    }
};
template <>
struct Fields<PendulumState> {
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        // Self stays the derived type here, and the base fields are reached through it. They
        // therefore land in the same element as the derived ones, not in a nested one.
        Fields<TrapState>::Visit(s, v);
        v("initAngle", s.initAngle);
        v("elapsedTime", s.elapsedTime);
    }
};
template <>
struct Fields<PortcullisState> {
    template <class Self, class V>
    static void Visit(Self& s, V& v) {
        Fields<TrapState>::Visit(s, v);
        v("falling", s.falling);
        v("moveTimer", s.moveTimer);
        v("velocity", s.velocity);
        v("localPosX", s.localPosX);
        v("localPosY", s.localPosY);
        v("localPosZ", s.localPosZ);
    }
};

// Decides whether a type is walked field by field. A type specialised in Fields that has no
// RecordName must be listed here too, otherwise WriteValue and ReadValue pass it on to their later
// branches.
template <class T>
concept Record = requires { T::RecordName; } || std::is_same_v<T, GorkStorage> ||
                 std::is_same_v<T, JellyCubeStorage> || std::is_same_v<T, MimicStorage> ||
                 std::is_same_v<T, TweenData> || std::is_same_v<T, TrapState> ||
                 std::is_same_v<T, PendulumState> || std::is_same_v<T, PortcullisState>;

// Lets Writer and Reader tell an optional member from a plain one at compile time.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// ---- writing

template <class T>
void WriteValue(pugi::xml_node node, const T& value);

class Writer {
public:
    explicit Writer(pugi::xml_node parent) : parent(parent) {}
    template <class T>
    void operator()(const char* name, const T& value) {
        if constexpr (IsOptional<T>::value) {
            // An empty optional gets no element at all. Reader skips a missing element, so an
            // optional that starts out empty comes back empty.
            if (value) WriteValue(parent.append_child(name), *value);
        } else {
            WriteValue(parent.append_child(name), value);
        }
    }

private:
    pugi::xml_node parent;
};

// The order of the branches matters. The glm types, the array and the special lists also have a
// value_type, so they must be caught before the general list branch.
template <class T>
void WriteValue(pugi::xml_node node, const T& value) {
    if constexpr (Record<T>) {
        Writer writer(node);
        Fields<T>::Visit(value, writer);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        WriteValue(node.append_child("x"), value.x);
        WriteValue(node.append_child("y"), value.y);
        WriteValue(node.append_child("z"), value.z);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        WriteValue(node.append_child("x"), value.x);
        WriteValue(node.append_child("y"), value.y);
        WriteValue(node.append_child("z"), value.z);
        WriteValue(node.append_child("w"), value.w);
    } else if constexpr (std::is_same_v<T, std::array<int32_t, 4>>) {
        for (int32_t item : value) WriteValue(node.append_child("int"), item);
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        // Elements of vector<bool> are proxies, not real bools, so each is copied into a plain
        // bool first.
        for (bool item : value) WriteValue(node.append_child("boolean"), item);
    } else if constexpr (std::is_same_v<T, std::vector<TrapRecord>>) {
        for (const TrapRecord& record : value) {
            pugi::xml_node item = node.append_child("TrapState");
            // The variant holds the exact kind, so the attribute is chosen at compile time for
            // each alternative. A plain TrapState gets no attribute, and the reader takes its
            // absence to mean just that.
            std::visit(
                [&](const auto& r) {
                    using R = std::decay_t<decltype(r)>;
                    if constexpr (std::is_same_v<R, PendulumState>)
                        item.append_attribute(typeAttribute).set_value(pendulumType);
                    else if constexpr (std::is_same_v<R, PortcullisState>)
                        item.append_attribute(typeAttribute).set_value(portcullisType);
                    WriteValue(item, r);
                },
                record);
        }
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        using Item = typename T::value_type;
        // ListItems compares against this same name when reading, so both directions change
        // together. The pointer is used as a C string, so the name must end in a null character.
        const char* itemName = RecordTypeName<Item>::name.data();
        for (const Item& item : value) WriteValue(node.append_child(itemName), item);
    } else {
        recordxml::Codec<T>::Write(node, value);
    }
}

// ---- reading

struct ReadContext {
    // Empty means success. Later failures are dropped, so the message names the original cause and
    // not something that followed from it.
    std::string error;  // the first failure, with the path to it
    bool Failed() const { return !error.empty(); }
    void Fail(const std::string& where, const std::string& why) {
        if (error.empty()) error = where + ": " + why;
    }
};

template <class T>
void ReadValue(pugi::xml_node node, T& value, ReadContext& context, const std::string& where);

// Visitor that fills a record from the children of one element. It never goes through the children
// itself, so elements with unknown names are ignored, and of two with the same name the first
// counts. The context is held by reference and must outlive the reader.
class Reader {
public:
    Reader(pugi::xml_node parent, ReadContext& context, std::string where)
        : parent(parent), context(context), where(std::move(where)) {}
    template <class T>
    void operator()(const char* name, T& value) {
        if (context.Failed()) return;
        pugi::xml_node node = parent.child(name);
        if (!node) return;  // a missing field keeps its default
        // The path grows by one name per level, so an error can point at something like
        // "run/position/x".
        const std::string at = where + "/" + name;
        if constexpr (IsOptional<T>::value) {
            // Read into a fresh item and then moved in, which makes the optional non-empty. This
            // happens even after a failed read, one reason to discard the result when the context
            // has failed.
            typename T::value_type item{};
            ReadValue(node, item, context, at);
            value = std::move(item);
        } else {
            ReadValue(node, value, context, at);
        }
    }

private:
    pugi::xml_node parent;
    ReadContext& context;
    std::string where;
};

// The element children of a list, refused when one is named otherwise or when there are
// too many.
inline std::vector<pugi::xml_node> ListItems(pugi::xml_node node, const char* itemName, ReadContext& context,
                                             const std::string& where) {
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node child : node.children()) {
        // Comments and stray text between items are passed over and do not count towards the
        // limit.
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) != itemName) {
            context.Fail(where, "unexpected <" + std::string(child.name()) + "> in a list of " + itemName);
            return {};
        }
        // Tested before adding: 2048 items pass and the next one fails the list.
        if (items.size() >= maxListItems) {
            context.Fail(where, "more than " + std::to_string(maxListItems) + " items");
            return {};
        }
        items.push_back(child);
    }
    return items;
}

// Makes file text fit for an error message. Text of 41 bytes or more keeps its first 40 and gains
// three dots, and control characters become question marks.
inline std::string Shown(const char* text) {
    std::string s(text);
    if (s.size() > 40) s = s.substr(0, 40) + "...";
    for (char& c : s)
        if ((unsigned char)c < 0x20) c = '?';
    return s;
}

template <class T>
void ReadValue(pugi::xml_node node, T& value, ReadContext& context, const std::string& where) {
    if (context.Failed()) return;
    if constexpr (Record<T>) {
        Reader reader(node, context, where);
        Fields<T>::Visit(value, reader);
    } else if constexpr (std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::quat>) {
        // A vector that is present needs all its parts. For a missing child pugixml gives a null
        // node, which ends up as "missing" under a path such as ".../z".
        ReadValue(node.child("x"), value.x, context, where + "/x");
        ReadValue(node.child("y"), value.y, context, where + "/y");
        ReadValue(node.child("z"), value.z, context, where + "/z");
        if constexpr (std::is_same_v<T, glm::quat>) ReadValue(node.child("w"), value.w, context, where + "/w");
    } else if constexpr (std::is_same_v<T, std::array<int32_t, 4>>) {
        std::vector<pugi::xml_node> items = ListItems(node, "int", context, where);
        if (context.Failed()) return;
        // The array has a fixed size, so exactly four items are required: three or five fail,
        // rather than leaving a side at its old value or dropping one.
        if (items.size() != 4) return context.Fail(where, "four sides expected, " + std::to_string(items.size()) + " found");
        for (size_t i = 0; i < 4; ++i) ReadValue(items[i], value[i], context, where);
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        value.clear();
        for (pugi::xml_node item : ListItems(node, "boolean", context, where)) {
            bool b = false;
            ReadValue(item, b, context, where);
            value.push_back(b);
        }
    } else if constexpr (std::is_same_v<T, std::vector<TrapRecord>>) {
        // A list in the file replaces the old content. An empty list element therefore gives an
        // empty list, while an absent one never gets here and keeps the default.
        value.clear();
        for (pugi::xml_node item : ListItems(node, "TrapState", context, where)) {
            // The kind must be known before reading, since it decides which record type is filled
            // and stored in the variant.
            const pugi::xml_attribute type = item.attribute(typeAttribute);
            const std::string_view kind = type ? type.value() : "";
            if (!type) {
                TrapState r;
                ReadValue(item, r, context, where);
                value.emplace_back(r);
            } else if (kind == pendulumType) {
                PendulumState r;
                ReadValue(item, r, context, where);
                value.emplace_back(r);
            } else if (kind == portcullisType) {
                PortcullisState r;
                ReadValue(item, r, context, where);
                value.emplace_back(r);
            } else {
                // An unknown kind fails the document rather than being read as a plain TrapState,
                // which would lose its own fields.
                return context.Fail(where, "unknown trap state type \"" + Shown(type.value()) + "\"");
            }
        }
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        using Item = typename T::value_type;
        value.clear();
        for (pugi::xml_node child : ListItems(node, RecordTypeName<Item>::name.data(), context, where)) {
            // Value-initialised, so fields missing from the item take their defaults and nothing
            // carries over from the item before.
            Item item{};
            ReadValue(child, item, context, where);
            // Stops before the broken item is added. The items already read stay in the list.
            if (context.Failed()) return;
            value.push_back(std::move(item));
        }
    } else {
        // Plain values end here. Reader filters out absent fields beforehand, so a null node means
        // a missing part of a vector or rotation.
        if (!node) return context.Fail(where, "missing");
        if constexpr (std::is_same_v<T, std::string>) {
            // Measured on the raw text, before the codec makes a string of it.
            if (std::string_view(node.text().get()).size() > maxTextLength)
                return context.Fail(where, "text longer than " + std::to_string(maxTextLength) + " bytes");
        }
        if (!recordxml::Codec<T>::Read(node, value))
            return context.Fail(where, "cannot read \"" + Shown(node.text().get()) + "\"");
        if constexpr (std::is_floating_point_v<T>) {
            // Both tests are needed: NaN compares false with everything, so the magnitude test
            // alone would let it through. Exactly 1.0e7 of either sign still passes.
            if (!std::isfinite(value) || std::fabs(double(value)) > maxMagnitude)
                return context.Fail(where, "number out of range");
        }
    }
}

}  // namespace snapshotxml
}  // namespace brv

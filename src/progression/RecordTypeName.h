#pragma once
// The element name of one list item of type T in a record file: <Collectibles><CollectibleType>...
// Records name themselves with a static RecordName; enumerations and plain values are named
// below or with BRV_RECORD_TYPE_NAME next to their declaration.
#include <cstdint>
#include <string>
#include <string_view>

namespace brv {

template <class T>
struct RecordTypeName {
    static constexpr std::string_view name = T::RecordName;
};

#define BRV_RECORD_TYPE_NAME(T, text)                        \
    template <>                                              \
    struct RecordTypeName<T> {                               \
        static constexpr std::string_view name = text;       \
    }

BRV_RECORD_TYPE_NAME(std::int32_t, "int");
BRV_RECORD_TYPE_NAME(std::int64_t, "long");
BRV_RECORD_TYPE_NAME(float, "float");
BRV_RECORD_TYPE_NAME(double, "double");
BRV_RECORD_TYPE_NAME(bool, "boolean");
BRV_RECORD_TYPE_NAME(std::string, "string");

}  // namespace brv

#pragma once
// The progress file's bytes: the record's XML in its writer's whole buffer (the text followed by
// zero bytes), scrambled and check-valued by Warble with the build's seed.
#include "progression/Progress.h"

#include <optional>
#include <string>
#include <string_view>

namespace brv::progressfile {

struct Encoded {
    std::string bytes;       // what goes to disk
    size_t xmlLength = 0;    // of the text inside
};
Encoded Encode(const Progress& progress);

enum class Failure { None, CheckValue, Xml };

struct Decoded {
    std::optional<Progress> progress;
    Failure failure = Failure::None;
    std::string error;  // for Failure::Xml, what the reader refused
};
Decoded Decode(std::string_view fileBytes);

// The unscrambled payload (XML and zero bytes) to a record.
std::optional<Progress> ReadPayload(std::string_view payload, std::string* error);

}  // namespace brv::progressfile

/*
 * Turns a progress record into file bytes and back. Encoding writes the XML, pads it and scrambles
 * the padded buffer, so the reported length is taken before padding. Decoding unscrambles first
 * and parses only a payload that passed that step, which is how a failed check and refused XML are
 * told apart.
 */
#include "progression/ProgressFile.h"

#include "progression/RecordXml.h"
#include "progression/Warble.h"

namespace brv::progressfile {

Encoded Encode(const Progress& progress) {
    Encoded encoded;
    const std::string xml = recordxml::WriteRecord(progress);
    encoded.xmlLength = xml.size();
    const std::string payload = recordxml::PadToBufferCapacity(xml);
    Warble warble;
    encoded.bytes = AsString(warble.BlabidyJibber(AsByteView(payload)));
    return encoded;
}

std::optional<Progress> ReadPayload(std::string_view payload, std::string* error) {
    return recordxml::ReadRecord<Progress>(payload, error);
}

Decoded Decode(std::string_view fileBytes) {
    Decoded decoded;
    Warble warble;
    std::optional<Warble::Bytes> payload = warble.BlopJabber(AsByteView(fileBytes));
    if (!payload) {
        decoded.failure = Failure::CheckValue;
        return decoded;
    }
    decoded.progress = ReadPayload(AsString(*payload), &decoded.error);
    if (!decoded.progress) decoded.failure = Failure::Xml;
    return decoded;
}

}  // namespace brv::progressfile

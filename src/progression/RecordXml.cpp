#include "progression/RecordXml.h"

#include <algorithm>
#include <bit>
#include <cctype>

namespace brv::recordxml {
namespace {

// `needle` starts with "<!" and is upper case; markup declarations are rare, so look for "<!"
// first and compare the rest without regard to case only there.
bool ContainsDeclaration(std::string_view text, std::string_view needle) {
    for (size_t at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 2)) {
        std::string_view rest = text.substr(at);
        if (rest.size() < needle.size()) return false;
        bool same = true;
        for (size_t i = 2; i < needle.size() && same; ++i)
            same = std::toupper((unsigned char)rest[i]) == (unsigned char)needle[i];
        if (same) return true;
    }
    return false;
}

}  // namespace

pugi::xml_node BeginDocument(pugi::xml_document& document, std::string_view rootName) {
    pugi::xml_node root = document.append_child(std::string(rootName).c_str());
    root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    return root;
}

bool ParseDocument(std::string_view text, std::string_view rootName, pugi::xml_document& document,
                   pugi::xml_node& root, std::string& error) {
    // Our writer's buffer leaves zero bytes after the root element; they carry nothing.
    const size_t end = text.find_last_not_of('\0');
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    // The parser would silently stop at one, and ignore everything after it.
    if (text.find('\0') != std::string_view::npos) {
        error = "zero byte inside the document";
        return false;
    }
    // We never write them; a file that has them was made elsewhere, and entities are how
    // such files blow up or reach outside.
    if (ContainsDeclaration(text, "<!DOCTYPE") || ContainsDeclaration(text, "<!ENTITY")) {
        error = "document type or entity declarations are not accepted";
        return false;
    }
    xml::ParsedXml parsed = xml::Parse(text);
    if (!parsed) {
        error = parsed.error;
        return false;
    }
    root = pugi::xml_node();
    int elements = 0;
    for (pugi::xml_node node : parsed.document->children()) {
        if (node.type() == pugi::node_doctype) {
            error = "document type declarations are not accepted";
            return false;
        }
        if (node.type() == pugi::node_element) {
            ++elements;
            root = node;
        }
    }
    if (elements == 0) {
        error = "no root element";
        return false;
    }
    if (elements > 1) {
        error = "more than one root element";
        return false;
    }
    if (std::string_view(root.name()) != rootName) {
        error = "root element is <" + std::string(root.name()) + ">, not <" + std::string(rootName) + ">";
        return false;
    }
    document = std::move(*parsed.document);
    // Moving the document keeps its nodes, but take the root again to be independent of that.
    root = document.document_element();
    return true;
}

std::string PadToBufferCapacity(std::string_view text) {
    const size_t capacity = std::max<size_t>(256, std::bit_ceil(text.size()));
    std::string padded(text);
    padded.resize(capacity, '\0');
    return padded;
}

}  // namespace brv::recordxml

#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Outcome of a parse, a file read or a query: on failure the reason and, for parses, the byte
// offset where it went wrong.
struct XmlStatus {
    bool ok = true;
    std::string message;
    std::ptrdiff_t offset = -1;

    explicit operator bool() const { return ok; }
};

// Helpers over pugixml documents.
class Xml {
public:
    // String variables of an XPath query, by name without the '$'.
    using Variables = std::vector<std::pair<std::string, std::string>>;

    struct Selection {
        XmlStatus status;
        std::vector<pugi::xpath_node> nodes;  // elements or attributes, in document order
    };

    // The game's XML files (binding overrides, options) are a few kilobytes; the bound keeps a
    // huge or hostile file from costing many times its size in DOM nodes.
    static constexpr std::uint64_t MaxDocumentBytes = 1024 * 1024;

    // A text longer than `maxBytes` is refused unparsed.
    [[nodiscard]] static XmlStatus Parse(std::string_view text, pugi::xml_document& doc,
                                         std::uint64_t maxBytes = MaxDocumentBytes);
    // Reads the file (a byte-order mark is dropped) and parses it; a missing file or one over
    // `maxBytes` is an error. Leftover temporaries of the file's interrupted writes are swept first.
    [[nodiscard]] static XmlStatus ParseFile(const std::filesystem::path& path, pugi::xml_document& doc,
                                             std::uint64_t maxBytes = MaxDocumentBytes);

    // The document as text: two-space indentation, LF line ends, no declaration, no byte-order
    // mark and no line break after the last element.
    static std::string Write(const pugi::xml_node& node);
    // Write() replaced atomically into `path`.
    [[nodiscard]] static XmlStatus WriteFile(const pugi::xml_node& node, const std::filesystem::path& path);

    // Runs `query` with `variables` bound as $name. Values always go through variables, never
    // into the query text, so quotes or brackets in data cannot change the query.
    static Selection Select(const pugi::xml_node& root, std::string_view query, const Variables& variables = {});
    // The first match, or an empty node when there is none or the query is invalid (logged).
    static pugi::xpath_node SelectOne(const pugi::xml_node& root, std::string_view query,
                                      const Variables& variables = {});
};

}  // namespace engine

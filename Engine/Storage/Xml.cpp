/*
 * Wraps pugixml for parsing, writing and XPath queries, and reports errors through status values.
 * ParseFile reads text and passes it to Parse, WriteFile sends the result of Write to an atomic
 * file write, and SelectOne takes the front of what Select finds. A status carries an offset only
 * for a syntax error; the other failures use -1.
 */
#include "Engine/Storage/Xml.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"

#include <sstream>

namespace engine {

// Text over the bound empties the document, so no earlier content survives. After a syntax error
// pugixml can leave the nodes read so far in doc, so check the status before using it. The buffer
// is copied, so text need not outlive the call.
XmlStatus Xml::Parse(std::string_view text, pugi::xml_document& doc, std::uint64_t maxBytes) {
    if (text.size() > maxBytes) {
        doc.reset();
        return {false, std::to_string(text.size()) + " bytes is over the " + std::to_string(maxBytes) + "-byte bound", -1};
    }
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (result) return {};
    return {false, std::string(result.description()) + " at offset " + std::to_string(result.offset), result.offset};
}

XmlStatus Xml::ParseFile(const std::filesystem::path& path, pugi::xml_document& doc, std::uint64_t maxBytes) {
    if (path.has_parent_path() && Files::DirectoryExists(path.parent_path()))
        Files::SweepTemporaries(path.parent_path(), path.filename().string());
    IoResult<std::string> text = Files::ReadText(path, maxBytes);
    if (!text.Ok()) {
        doc.reset();
        return {false, text.status.message, -1};
    }
    XmlStatus status = Parse(text.value, doc, maxBytes);
    // Parse knows no file name, so the path is added here; read errors above pass on their own
    // message.
    if (!status.ok) status.message = path.generic_string() + ": " + status.message;
    return status;
}

std::string Xml::Write(const pugi::xml_node& node) {
    std::ostringstream out;
    // Without the declaration flag, pugixml would put an XML declaration first when printing a
    // document.
    node.print(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text = out.str();
    // pugixml always ends with a line break; the file format has none.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

XmlStatus Xml::WriteFile(const pugi::xml_node& node, const std::filesystem::path& path) {
    IoStatus status = Files::WriteTextAtomic(path, Write(node));
    if (!status.Ok()) return {false, status.message, -1};
    return {};
}

Xml::Selection Xml::Select(const pugi::xml_node& root, std::string_view query, const Variables& variables) {
    Selection selection;
    try {
        // Variables are bound before compiling because pugixml resolves their names at that point.
        // Passing values this way means quotes in them need no escaping.
        pugi::xpath_variable_set set;
        for (const auto& [name, value] : variables) {
            if (!set.set(name.c_str(), value.c_str())) {
                selection.status = {false, "XPath variable name not usable: " + name, -1};
                return selection;
            }
        }
        const pugi::xpath_query compiled(std::string(query).c_str(), &set);
        // Throws for a query that does not yield nodes, such as count(//a), which ends up in the
        // status like a syntax error.
        const pugi::xpath_node_set found = compiled.evaluate_node_set(root);
        // The nodes are handles into the document and are valid only while it keeps them.
        selection.nodes.assign(found.begin(), found.end());
    } catch (const pugi::xpath_exception& e) {
        selection.status = {false, std::string("XPath '") + std::string(query) + "': " + e.what(), -1};
    } catch (const std::bad_alloc&) {
        selection.status = {false, "XPath '" + std::string(query) + "': out of memory", -1};
    }
    return selection;
}

// Both a failed query and one without matches return a null node, and only the failure is logged.
// Use Select where the caller must tell them apart.
pugi::xpath_node Xml::SelectOne(const pugi::xml_node& root, std::string_view query, const Variables& variables) {
    Selection selection = Select(root, query, variables);
    if (!selection.status.ok) {
        LogError("Xml", selection.status.message);
        return {};
    }
    return selection.nodes.empty() ? pugi::xpath_node() : selection.nodes.front();
}

}  // namespace engine

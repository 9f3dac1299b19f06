/*
 * Checks the XML helpers built on pugixml: exact output text, parse errors with positions, XPath
 * queries with bound variables, the size limit, and the sweep of leftover temporaries. Documents
 * are built in memory or written raw into a temporary folder, passed through the helper and
 * compared as text or nodes. Failures are expected as a status or an empty result, not as
 * exceptions.
 */
#include "Engine/Storage/Xml.h"

#include "tests/Engine/Storage/LogCapture.h"
#include "tests/Engine/Storage/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using engine::Xml;

pugi::xml_document BindingDocument() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("InputScheme");
    pugi::xml_node use = root.append_child("Action");
    use.append_attribute("Name") = "Use";
    pugi::xml_node b0 = use.append_child("Binding");
    b0.append_attribute("Index") = "0";
    b0.append_attribute("Bind") = "Keyboard.e";
    pugi::xml_node b1 = use.append_child("Binding");
    b1.append_attribute("Index") = "1";
    b1.append_attribute("Bind") = "null";
    pugi::xml_node look = root.append_child("Action");
    // Holds the characters that need escaping in an attribute; the expected text below has them as
    // &amp; and &quot;.
    look.append_attribute("Name") = "Look & \"see\"";
    return doc;
}

// Fixes two-space indentation and a space before the closing slash, with no XML declaration at the
// top and no line break at the end.
constexpr const char* ExpectedBindings =
    "<InputScheme>\n"
    "  <Action Name=\"Use\">\n"
    "    <Binding Index=\"0\" Bind=\"Keyboard.e\" />\n"
    "    <Binding Index=\"1\" Bind=\"null\" />\n"
    "  </Action>\n"
    "  <Action Name=\"Look &amp; &quot;see&quot;\" />\n"
    "</InputScheme>";

TEST(Xml, WriterFormatIsByteExactInTextAndFile) {
    const pugi::xml_document doc = BindingDocument();
    EXPECT_EQ(Xml::Write(doc), ExpectedBindings);

    TempFolder folder;
    ASSERT_TRUE(Xml::WriteFile(doc, folder / "UserInputs.xml"));
    EXPECT_EQ(TempFolder::ReadRaw(folder / "UserInputs.xml"), ExpectedBindings);

    pugi::xml_document back;
    ASSERT_TRUE(Xml::ParseFile(folder / "UserInputs.xml", back));
    // Writing the parsed file again gives the same bytes, so repeated load and save cycles do not
    // alter a document.
    EXPECT_EQ(Xml::Write(back), ExpectedBindings);
}

TEST(Xml, ParseFailuresReturnStatusWithOffset) {
    pugi::xml_document doc;
    const engine::XmlStatus broken = Xml::Parse("<a><b></a>", doc);
    EXPECT_FALSE(broken.ok);
    // Counted from 0, the tags <a> and <b> take 0 to 5 and the "</" takes 6 and 7. Offset 8 is the
    // letter a, where the open element b required its own name.
    EXPECT_EQ(broken.offset, 8);
    EXPECT_NE(broken.message.find("offset 8"), std::string::npos);

    TempFolder folder;
    // The file does not exist yet; this too comes back as a failed status.
    EXPECT_FALSE(Xml::ParseFile(folder / "Settings.xml", doc));
    // The first three bytes are the UTF-8 byte order mark, which must neither stop the parser nor
    // end up in the content.
    TempFolder::WriteRaw(folder / "Settings.xml", "\xEF\xBB\xBF<Settings><Option Name=\"A\" /></Settings>");
    ASSERT_TRUE(Xml::ParseFile(folder / "Settings.xml", doc));
    EXPECT_STREQ(doc.first_child().name(), "Settings");
}

TEST(Xml, XPathValuesGoThroughVariablesSoQuotesCannotBreakTheQuery) {
    pugi::xml_document doc;
    ASSERT_TRUE(Xml::Parse("<Settings>"
                           "<Option Name=\"It's &quot;quoted&quot;\" Value=\"1\" />"
                           "<Option Name=\"Plain\" Value=\"2\" />"
                           "</Settings>",
                           doc));
    const char* query = "/Settings/Option[@Name = $name]/@Value";

    // The value contains both kinds of quotes, which no single XPath 1.0 string literal can hold;
    // a variable needs no quoting.
    auto quoted = Xml::Select(doc, query, {{"name", "It's \"quoted\""}});
    ASSERT_TRUE(quoted.status.ok) << quoted.status.message;
    ASSERT_EQ(quoted.nodes.size(), 1u);
    EXPECT_STREQ(quoted.nodes[0].attribute().value(), "1");

    // What would be an injection if pasted into the query text matches nothing.
    auto injected = Xml::Select(doc, query, {{"name", "x' or '1'='1"}});
    ASSERT_TRUE(injected.status.ok);
    // Placed between single quotes in the query, this value would read 'x' or '1'='1' and select
    // both options. As a variable it is one string compared with the names.
    EXPECT_TRUE(injected.nodes.empty());

    EXPECT_STREQ(Xml::SelectOne(doc, query, {{"name", "Plain"}}).attribute().value(), "2");
}

TEST(Xml, InvalidQueriesReportInsteadOfThrowing) {
    pugi::xml_document doc;
    ASSERT_TRUE(Xml::Parse("<a/>", doc));
    auto bad = Xml::Select(doc, "//a[", {});
    EXPECT_FALSE(bad.status.ok);
    EXPECT_FALSE(bad.status.message.empty());
    // The query is valid, but $missing is given no value, which is reported like a syntax error.
    auto unbound = Xml::Select(doc, "//a[@n = $missing]", {});
    EXPECT_FALSE(unbound.status.ok);

    LogCapture logs;
    // SelectOne returns a node and has no status to carry the reason, so the failure goes to the
    // log and the node tests false.
    EXPECT_FALSE(Xml::SelectOne(doc, "//a[", {}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Xml"), 1);
}

TEST(Xml, DocumentsOverTheBoundAreRefusedUnparsed) {
    TempFolder folder;
    const auto file = folder / "UserInputs.xml";
    // Grown by whole elements until it passes the limit, then closed properly, so size is the only
    // reason to refuse it.
    std::string big = "<InputScheme>";
    while (big.size() <= Xml::MaxDocumentBytes) big += "<Action Name=\"Use\" />";
    big += "</InputScheme>";
    TempFolder::WriteRaw(file, big);

    pugi::xml_document doc;
    // Fills the document first, so the check after the refusal shows that old content is cleared
    // and not left for the caller to mistake for the new.
    ASSERT_TRUE(Xml::Parse("<kept/>", doc));
    const engine::XmlStatus fromFile = Xml::ParseFile(file, doc);
    EXPECT_FALSE(fromFile.ok);
    EXPECT_NE(fromFile.message.find("UserInputs.xml"), std::string::npos) << fromFile.message;
    EXPECT_NE(fromFile.message.find(std::to_string(Xml::MaxDocumentBytes)), std::string::npos) << fromFile.message;
    EXPECT_FALSE(doc.first_child());

    // Text read by the caller is held to the same bound.
    ASSERT_TRUE(Xml::Parse("<kept/>", doc));
    EXPECT_FALSE(Xml::Parse(big, doc));
    EXPECT_FALSE(doc.first_child());
    // The same text parses once the caller passes a larger bound.
    EXPECT_TRUE(Xml::Parse(big, doc, big.size()));
}

TEST(Xml, ReadingADocumentSweepsItsInterruptedWrites) {
    TempFolder folder;
    const auto file = folder / "Settings.xml";
    ASSERT_TRUE(Xml::WriteFile(BindingDocument(), file));
    TempFolder::WriteRaw(folder / ".Settings.xml.999999999-0.tmp", "<InputSch");
    TempFolder::WriteRaw(folder / ".UserInputs.xml.999999999-0.tmp", "<InputSch");
    pugi::xml_document doc;
    ASSERT_TRUE(Xml::ParseFile(file, doc));
    // The sweep goes by the temporary's name; the equally broken file of another document stays.
    EXPECT_FALSE(std::filesystem::exists(folder / ".Settings.xml.999999999-0.tmp"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".UserInputs.xml.999999999-0.tmp"));  // not this document's
}

}  // namespace

/*
 * Turns the members of a parsed JSON object into typed C++ values and words the error when one
 * does not fit. ReadDocument parses the text and insists on an object at the root; the member
 * readers then look a key up through Find, check kind and range, and write the result only once
 * both hold. Find gives the same answer for a missing and a null member, which is why most readers
 * succeed on either and keep the caller's default. The two property readers are stricter, since an
 * entry must have its name and value. No state is kept between calls.
 */
#include "Sdk/TiledMapEditor/TiledJsonReader.h"

#include "Engine/Storage/Json.h"
#include "Engine/Storage/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace Brisel::Sdk {

namespace {

// The pointer leads into `object` itself, so it is good only while the document lives unchanged. A
// node that is not an object also gives null, which the readers take for a missing member: callers
// check is_object() first when that must be an error.
const TiledJsonReader::Json* Find(const TiledJsonReader::Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// With an empty key the result is the quoted path alone, which is how ReadPropertyName names a
// whole entry.
std::string Quoted(std::string_view path, std::string_view key) {
    return "\"" + TiledJsonReader::Member(path, key) + "\"";
}

// Integers in the signed 64-bit range; unsigned ones above it are out of range.
bool ToInt64(const TiledJsonReader::Json& value, std::int64_t& out) {
    // The parser stores non-negative integers as unsigned, so this branch takes most input.
    // 9223372036854775808, one above the signed maximum, is refused here; a plain cast would turn
    // it negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    // A number written with a fraction or exponent is held as floating point and ends here, so 3.0
    // is refused although it is whole.
    return false;
}

}  // namespace

bool TiledJsonReader::ReadDocument(std::string_view text, Json& doc, std::string& error) {
    if (const engine::JsonStatus status = engine::Json::Parse(text, doc); !status)
        return Fail(error, "not valid JSON at line " + std::to_string(status.line) + ", column " +
                               std::to_string(status.column) + ": " + status.reason);
    if (!doc.is_object()) return Fail(error, "the document is not a JSON object");
    return true;
}

std::string TiledJsonReader::Member(std::string_view path, std::string_view key) {
    // Paths may carry the document's own member names: whoever logs a message keeps it short.
    if (path.empty()) return std::string(key);
    if (key.empty()) return std::string(path);
    return std::string(path) + "." + std::string(key);
}

// Returns false in every case, so that a reader can set the message and leave in one statement. An
// earlier message in `error` is replaced.
bool TiledJsonReader::Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// A null member counts as absent, so a required member set to null is reported as missing.
bool TiledJsonReader::Has(const Json& object, std::string_view key) { return Find(object, key) != nullptr; }

bool TiledJsonReader::ReadInt64(const Json& object, std::string_view key, std::string_view path, std::int64_t& out,
                                std::string& error) {
    const Json* value = Find(object, key);
    if (!value) return true;
    if (!ToInt64(*value, out)) return Fail(error, Quoted(path, key) + " is not a 64-bit integer");
    return true;
}

bool TiledJsonReader::ReadInt(const Json& object, std::string_view key, std::string_view path, int min, int max,
                              int& out, std::string& error) {
    const Json* value = Find(object, key);
    if (!value) return true;
    std::int64_t wide = 0;
    if (!ToInt64(*value, wide)) return Fail(error, Quoted(path, key) + " is not an integer");
    // The range is checked in 64 bits before narrowing: 4294967297 cast to a 32-bit int first
    // would become 1 and could pass.
    if (wide < min || wide > max)
        return Fail(error, Quoted(path, key) + " is " + engine::NumberText::Format(wide) + ", outside " +
                               std::to_string(min) + " to " + std::to_string(max));
    out = static_cast<int>(wide);
    return true;
}

bool TiledJsonReader::ReadUInt32(const Json& object, std::string_view key, std::string_view path, std::uint32_t& out,
                                 std::string& error) {
    const Json* value = Find(object, key);
    if (!value) return true;
    std::int64_t wide = 0;
    // 4294967295 is the largest value accepted; 4294967296 and -1 both fail. ToInt64 comes first
    // because `wide` means nothing until it succeeds.
    if (!ToInt64(*value, wide) || wide < 0 || wide > std::numeric_limits<std::uint32_t>::max())
        return Fail(error, Quoted(path, key) + " is not an unsigned 32-bit integer");
    out = static_cast<std::uint32_t>(wide);
    return true;
}

bool TiledJsonReader::ReadFloat(const Json& object, std::string_view key, std::string_view path, float& out,
                                std::string& error) {
    const Json* value = Find(object, key);
    if (!value) return true;
    if (!value->is_number()) return Fail(error, Quoted(path, key) + " is not a number");
    const auto f = static_cast<float>(value->get<double>());
    // A valid double can be too large for a float: 1e39 becomes infinity in the cast and is
    // refused here. Lost precision is accepted.
    if (!std::isfinite(f)) return Fail(error, Quoted(path, key) + " is out of the float range");
    out = f;
    return true;
}

bool TiledJsonReader::ReadBool(const Json& object, std::string_view key, std::string_view path, bool& out,
                               std::string& error) {
    const Json* value = Find(object, key);
    if (!value) return true;
    if (!value->is_boolean()) return Fail(error, Quoted(path, key) + " is not a boolean");
    out = value->get<bool>();
    return true;
}

bool TiledJsonReader::ReadString(const Json& object, std::string_view key, std::string_view path, std::string& out,
                                 std::string& error) {
    const Json* value = Find(object, key);
    if (!value) return true;
    if (!value->is_string()) return Fail(error, Quoted(path, key) + " is not a text");
    out = value->get<std::string>();
    return true;
}

bool TiledJsonReader::ReadArray(const Json& object, std::string_view key, std::string_view path, const Json*& out,
                                std::string& error) {
    // Unlike the other readers this one overwrites `out` every time, so a pointer left from an
    // earlier read cannot survive a missing member.
    out = Find(object, key);
    if (out && !out->is_array()) {
        // Cleared so that a caller cannot go on to iterate a value of the wrong kind.
        out = nullptr;
        return Fail(error, Quoted(path, key) + " is not an array");
    }
    return true;
}

bool TiledJsonReader::ReadPropertyName(const Json& property, std::string_view path, std::string& out,
                                       std::string& error) {
    if (!property.is_object()) return Fail(error, Quoted(path, "") + " is not an object");
    // ReadString alone would succeed on a missing name and leave `out` as it was, so presence is
    // tested first.
    if (!Has(property, "name")) return Fail(error, Quoted(path, "name") + " is missing");
    return ReadString(property, "name", path, out, error);
}

bool TiledJsonReader::ReadPropertyValue(const Json& property, std::string_view path, std::string& out,
                                        std::string& error) {
    // Looked up directly instead of through Find, because here null and missing differ: null is a
    // value that reads as empty text, a missing member is an error.
    const auto it = property.find("value");
    if (it == property.end()) return Fail(error, Quoted(path, "value") + " is missing");
    const Json& value = *it;
    // The order of the number tests matters. is_number_integer() is also true for unsigned values
    // and is_number() for every number, so unsigned goes first to keep values above the signed
    // range intact, and floating point goes last.
    if (value.is_string()) out = value.get<std::string>();
    else if (value.is_boolean()) out = value.get<bool>() ? "true" : "false";
    else if (value.is_number_unsigned()) out = std::to_string(value.get<std::uint64_t>());
    else if (value.is_number_integer()) out = engine::NumberText::Format(value.get<std::int64_t>());
    else if (value.is_number()) out = engine::NumberText::Format(value.get<double>());
    else if (value.is_null()) out.clear();
    else out = engine::Json::Dump(value, engine::Json::Style::Compact);
    return true;
}

}  // namespace Brisel::Sdk

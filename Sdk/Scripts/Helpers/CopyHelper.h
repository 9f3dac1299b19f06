#pragma once

#include <string>

namespace Brisel::Sdk {

// Puts a text on the system clipboard.
class CopyHelper {
public:
    static void CopyToBuffer(std::string value);
};

}  // namespace Brisel::Sdk

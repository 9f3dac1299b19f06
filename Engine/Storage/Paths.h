#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The folders the platform offers to game code. The app configuration sets them; the test host
// points them all under one temporary root. Folders are returned with '/' separators and no
// trailing '/'. Safe to read from workers.
class Paths {
public:
    static std::string DataFolder();
    static std::string DocumentsFolder();
    static std::string TemporaryFolder();
    static std::string ProductName();

    static void SetDataFolder(const std::filesystem::path& folder);
    static void SetDocumentsFolder(const std::filesystem::path& folder);
    static void SetTemporaryFolder(const std::filesystem::path& folder);
    static void SetProductName(std::string name);

    // Puts the data, documents and temporary folders at root/"Data", root/"Documents" and
    // root/"Temp" and creates them. False (and logged) when a folder cannot be created.
    [[nodiscard]] static bool UseRoot(const std::filesystem::path& root);
};

}  // namespace engine

#pragma once

namespace Kestrane::Helpers {

// The kinds of data folder. Stored as an int in settings assets: only ever append.
enum class SerializationPath {
    GamePath = 0,
    GameDataPath = 1,
    GameSavesPath = 2,
    DocumentsGamePath = 3,
    DocumentsDataPath = 4,
    DocumentsSavesPath = 5,
};

}  // namespace Kestrane::Helpers

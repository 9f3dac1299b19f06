#pragma once

#include "Engine/Core/Component.h"

namespace Brisel::Sdk::YandexGames {

// A web-portal start-up that has no behaviour on this system.
class YandexGamesInitController : public engine::Component {};

}  // namespace Brisel::Sdk::YandexGames

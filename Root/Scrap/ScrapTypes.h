#pragma once

// The game layer's scrap pickups, the recycler and its panel, engines and sockets.
void RegisterScrapTypes();

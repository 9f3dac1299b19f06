#pragma once

// Props' own components (impact sounds).
void RegisterMiscTypes();

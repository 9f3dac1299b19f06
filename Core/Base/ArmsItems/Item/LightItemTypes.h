#pragma once

// The held lights' types.
void RegisterLightItemTypes();

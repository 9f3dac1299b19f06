#pragma once

// The loading scene, level exits, tips and the save list.
void RegisterSceneManagmentTypes();

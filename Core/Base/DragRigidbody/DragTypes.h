#pragma once

// Draggable and floating props and water volumes.
void RegisterDragTypes();

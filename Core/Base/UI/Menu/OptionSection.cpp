/*
 * Registers a section's name and its list of options for reflection.
 */
#include "Core/Base/UI/Menu/OptionSection.h"

void OptionSection::Reflect(engine::TypeBuilder<OptionSection>& type) {
    type.Field("Section", &OptionSection::Section);
    type.Field("OptionObjects", &OptionSection::OptionObjects);
}

/*
 * Ties the blur's four settings to the text names under which the type registry knows them.
 */
#include "PostProcessingScript/Blur.h"

void Blur::Reflect(engine::TypeBuilder<Blur>& type) {
    type.Base<engine::PostProcessEffect>();
    type.Field("Mode", &Blur::Mode);
    type.Field("Downsample", &Blur::Downsample);
    type.Field("BlurIterations", &Blur::BlurIterations);
    type.Field("BlurSize", &Blur::BlurSize);
}
